// The report's typeface, DejaVu Sans, as the program ships it: Linux has it
// among the system's fonts (fonts-dejavu-core); Windows has no DejaVu, so its
// install carries the files in a fonts folder beside the program, and they
// become this process's own fonts, so that the page is the same on both.
#pragma once

namespace tamarek::manager {

// Loads the .ttf files of the fonts folder beside the program, unless DejaVu
// Sans is there already. Needs a QGuiApplication; without the folder it does
// nothing.
void loadShippedFonts();

}  // namespace tamarek::manager

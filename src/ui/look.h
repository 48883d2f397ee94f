// The look the desk's windows share: the one font family and the window
// backgrounds. The desk was laid out for "MS Sans Serif", which Linux does
// not have; every window asks for its fonts here so the substitute is
// chosen in one place (see deskFont).
#pragma once

#include <QFont>

class QWidget;

namespace tamarek::ui {

// The desk's font at a size in pixels (the layout states pixel sizes).
QFont deskFont(int pixelSize, bool bold = false);

// Fills the widget's background with the system's button-face colour, the
// background of the main window and the About box.
void useButtonFace(QWidget* widget);
// Fills the widget's background with white, the browse window's background.
void useWhite(QWidget* widget);

}  // namespace tamarek::ui

// The look the desk's windows share: the one font family, the window
// backgrounds, the dialogs' title bar and how a stored multi-line text is
// shown. The desk was laid out for "MS Sans Serif", which Linux does not
// have; every window asks for its fonts here so the substitute is chosen in
// one place (see deskFont).
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace tamarek::ui {

// The desk's font at a size in pixels (the layout states pixel sizes).
QFont deskFont(int pixelSize, bool bold = false);

// Fills the widget's background with the system's button-face colour, the
// background of the main window and the About box.
void useButtonFace(QWidget* widget);
// Fills the widget's background with white, the browse window's background.
void useWhite(QWidget* widget);

// The title bar of the desk's dialogs and of the browse window: the caption
// and the close box, with no minimize or maximize button.
inline constexpr Qt::WindowFlags kCloseBoxOnly = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A stored multi-line text, its lines broken by CR LF, a lone CR or a lone
// LF, with every line broken by LF, as Qt's text widgets expect.
QString shownLines(const QString& stored);

}  // namespace tamarek::ui

#include "ui/look.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace tamarek::ui {

QFont deskFont(int pixelSize, bool bold) {
    QFont font;
    // The layout was made for "MS Sans Serif", a narrow face: its labels end
    // a few pixels before their inputs. DejaVu Sans is too wide for that
    // ("Sorszám:" would run into its input); the condensed cut keeps every
    // label clear of its input. It comes with Debian's fonts-dejavu-extra,
    // not with fonts-dejavu-core (that has only DejaVu Sans upright, plain
    // and bold); the package's Depends and scripts/deps.sh bring it in.
    // DejaVu Sans stays second so that a machine without the condensed cut
    // still shows every text.
#ifdef Q_OS_WIN
    // On Windows the layout's own face, and where a system lacks it the two
    // that stand in for it on every Windows since XP (and in wine), of the
    // same narrow cut. Without any of them Windows would pick a face of its
    // own, which under wine is a mathematical one whose single-line inputs
    // draw no text at all.
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma")});
#else
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
#endif
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

namespace {
void fill(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
}  // namespace

void useButtonFace(QWidget* widget) { fill(widget, widget->palette().color(QPalette::Button)); }

void useWhite(QWidget* widget) { fill(widget, Qt::white); }

QString shownLines(const QString& stored) {
    QString lines = stored;
    return lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace tamarek::ui

// The receipt's layout depends on the fonts it finds; the tests load the
// DejaVu faces from Debian's fonts-dejavu-core so line breaks and page counts
// are the same on every machine.
#pragma once

#include <QFontDatabase>
#include <QString>

#include <cstdlib>

namespace tamarek::report::testing {

inline void installFixedFonts() {
    const QString dir = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    for (const char* face :
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"})
        if (QFontDatabase::addApplicationFont(dir + QLatin1String(face)) < 0) {
            // Without the font every layout check would be guesswork.
            qFatal("missing %s: install fonts-dejavu-core", face);
        }
}

}  // namespace tamarek::report::testing

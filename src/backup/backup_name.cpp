#include "backup/backup_name.h"

#include "store/case_file.h"
#include "store/path_text.h"

#include <QRegularExpression>

namespace tamarek {
namespace {

// "garanciális_ügyek" and ".gar", from the case file's own name.
QString stem() { return pathText(kCaseFileName.stem()); }
QString extension() { return pathText(kCaseFileName.extension()); }

}  // namespace

std::filesystem::path backupFileName(const QDateTime& takenAt) {
    return textPath(stem() + QLatin1Char('-') + takenAt.toString(QStringLiteral("yyyyMMdd-HHmmss")) + extension());
}

bool isBackupFileName(const std::filesystem::path& fileName) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(stem()) + QStringLiteral("-[0-9]{8}-[0-9]{6}") +
                                            QRegularExpression::escape(extension())));
    return pattern.match(pathText(fileName)).hasMatch();
}

}  // namespace tamarek

#include "backup/backup_name.h"

#include "store/case_file.h"
#include "store/path_text.h"

#include <QRegularExpression>

namespace tamarek {
namespace {

// "garanciális_ügyek" and ".gar", from the case file's own name.
QString stem(const std::filesystem::path& caseFile) { return pathText(caseFile.filename().stem()); }
QString extension(const std::filesystem::path& caseFile) { return pathText(caseFile.filename().extension()); }

}  // namespace

std::filesystem::path backupFileName(const QDateTime& takenAt, const std::filesystem::path& caseFile) {
    return textPath(stem(caseFile) + QLatin1Char('-') + takenAt.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                    extension(caseFile));
}

bool isBackupFileName(const std::filesystem::path& fileName, const std::filesystem::path& caseFile) {
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(stem(caseFile)) +
        QStringLiteral("-([0-9]{4})([0-9]{2})([0-9]{2})-([0-9]{2})([0-9]{2})([0-9]{2})") +
        QRegularExpression::escape(extension(caseFile))));
    const QRegularExpressionMatch m = pattern.match(pathText(fileName));
    if (!m.hasMatch()) return false;
    const auto part = [&](int i) { return m.capturedView(i).toInt(); };
    // A time that never was (month 13, 30 February, 24:00) is no time this
    // program took a backup at; such a file is someone else's. The date and
    // the time apart, as the name holds them: a local time that a clock
    // change skipped is still a name a backup may have.
    return QDate::isValid(part(1), part(2), part(3)) && QTime::isValid(part(4), part(5), part(6));
}

}  // namespace tamarek

/*
 * Turns what a read found into the kind of trouble and the banner's text. In each function the
 * first cause that fits decides, so the order of the checks matters. journalTrouble can find
 * nothing wrong and return the default; refusedJournal and caseFileTrouble return a trouble
 * whatever they are given, so they are for a read that has already failed.
 */
#include "board/journal_trouble.h"

#include "caselife/journal.h"
#include "store/path_text.h"

namespace tamarek::board {
namespace {

QString fileName(const std::filesystem::path& p) { return pathText(p.filename()); }

const QString kWhatToDo = QStringLiteral(
    "Ellenőrizze a naplót a munkamappában a „tamarek-cases check” paranccsal, és ha kell, tegye vissza a legutóbbi "
    "mentésből. Amíg a napló nincs rendben, a tábla nem rögzít lépést.");

}  // namespace

JournalTrouble journalTrouble(const std::filesystem::path& caseFile, const caselife::JournalScan& scan, bool wasThere) {
    const QString name = fileName(caselife::journalPathFor(caseFile));
    using Kind = JournalTrouble::Kind;
    if (!scan.exists) {
        // A journal not seen earlier in the session is no trouble, and steps stay allowed.
        if (!wasThere) return {};
        return {
            Kind::JournalMissing,
            QStringLiteral("Az ügyek naplója (%1) eltűnt a munkamappából, ezért az ügyek állapota nem ismert. "
                           "Tegye vissza a naplót a legutóbbi mentésből. Amíg nincs meg, a tábla nem rögzít lépést, "
                           "hogy ne kezdjen új naplót.")
                .arg(name)};
    }
    // Tested before damage, because an emptied journal makes the states unknown while a damaged
    // one leaves them on show. An empty journal that was not there before goes on to the damage
    // report.
    if (scan.end == 0 && wasThere)
        return {Kind::JournalEmptied,
                QStringLiteral("Az ügyek naplója (%1) kiürült, ezért az ügyek állapota nem ismert. %2")
                    .arg(name, kWhatToDo)};
    // Where the damage is, in the journal library's own words (Hungarian,
    // as the board loads the translation), as every reader of the journal
    // says it.
    const std::optional<QString> where = caselife::damageReport(scan, caselife::journalPathFor(caseFile));
    if (!where) return {};
    // Both texts go into one arg call, which fills the places in a single pass: a "%2" inside the
    // report would stay as it is.
    return {Kind::JournalDamaged,
            QStringLiteral("%1 Ezért egyes ügyek állapota téves lehet. %2").arg(*where, kWhatToDo)};
}

JournalTrouble refusedJournal(const std::filesystem::path& caseFile, const QString& readerText) {
    return {JournalTrouble::Kind::JournalRefused,
            QStringLiteral("Az ügyek naplója (%1) nem használható, ezért az ügyek állapota nem ismert: %2 %3")
                .arg(fileName(caselife::journalPathFor(caseFile)), readerText, kWhatToDo)};
}

JournalTrouble caseFileTrouble(const std::filesystem::path& caseFile, const QString& readerText) {
    using Kind = JournalTrouble::Kind;
    std::error_code error;
    const std::filesystem::path folder = caseFile.parent_path().empty() ? std::filesystem::path(".")
                                                                        : caseFile.parent_path();
    // The folder comes first, since without it the case file is missing too and the banner would
    // name the wrong cause. With the error code given, a folder that cannot be queried counts as
    // missing instead of throwing.
    if (!std::filesystem::is_directory(folder, error))
        return {
            Kind::FolderMissing,
            QStringLiteral("A munkamappa (%1) nem érhető el: áthelyezték, átnevezték, vagy a hálózati meghajtó nincs "
                           "csatlakoztatva. Tegye vissza a helyére, vagy csatlakoztassa a meghajtót; a tábla "
                           "magától újra beolvassa.")
                .arg(pathText(folder))};
    // An empty reader text stands for a case file that is not there; the file itself is not looked
    // at here.
    if (readerText.isEmpty())
        return {
            Kind::CaseFileMissing,
            QStringLiteral("Az ügyfájl (%1) nincs a munkamappában (%2). Ha törölték vagy áthelyezték, tegye vissza a "
                           "legutóbbi mentésből; a tábla magától újra beolvassa.")
                .arg(fileName(caseFile), pathText(folder))};
    return {Kind::CaseFileUnreadable,
            QStringLiteral("Az ügyfájl (%1) nem olvasható: %2").arg(fileName(caseFile), readerText)};
}

QString hungarianError(const Error& error) {
    const auto* io = dynamic_cast<const IoError*>(&error);
    // Only an IoError that still carries the standard text of its code is translated. One with a
    // text of its own, or another kind of Error, for which the cast gives null, keeps its words.
    if (!io || io->text() != IoError::textFor(io->code())) return error.text();
    switch (io->code()) {
    case IoErrorCodes::FileNotFound: return QStringLiteral("A fájl nem található.");
    case IoErrorCodes::InvalidFilename: return QStringLiteral("A fájl neve érvénytelen.");
    case IoErrorCodes::TooManyOpenFiles: return QStringLiteral("Túl sok a megnyitott fájl.");
    case IoErrorCodes::AccessDenied:
        return QStringLiteral("A fájlhoz nincs hozzáférés (csak olvasható, vagy más zárolja).");
    case IoErrorCodes::ReadBeyondEnd: return QStringLiteral("A fájl rövidebb a vártnál.");
    case IoErrorCodes::DiskFull: return QStringLiteral("Megtelt a lemez.");
    case IoErrorCodes::InvalidNumericInput: return QStringLiteral("Érvénytelen szám.");
    default: return QStringLiteral("Olvasási vagy írási hiba (%1).").arg(io->code());
    }
}

}  // namespace tamarek::board

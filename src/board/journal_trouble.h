// What is wrong with the working folder, its case file or its journal, in
// the words of the banner above the table: what happened and what to do.
// While the journal that was there is missing, emptied or damaged, or the
// case file cannot be read, no step is taken: an entry written then would
// start a new journal, or be lost when the backup is put back.
#pragma once

#include "caselife/journal_reader.h"
#include "store/errors.h"

#include <QString>

#include <filesystem>

namespace tamarek::board {

struct JournalTrouble {
    enum class Kind {
        None,
        FolderMissing,       // the working folder is not there (moved, a share not connected)
        CaseFileMissing,     // the folder is there, the case file is not
        CaseFileUnreadable,  // the case file cannot be read
        JournalMissing,      // the journal was there and is gone
        JournalEmptied,      // the journal was there and holds nothing now
        JournalDamaged,      // entries were skipped or could not be followed
        JournalRefused,      // another case file's journal, or its header is damaged
    };
    Kind kind = Kind::None;
    QString text;  // the banner's words; empty for None

    explicit operator bool() const { return kind != Kind::None; }
    // No step is taken while this holds.
    bool refusesSteps() const { return kind != Kind::None; }
    // The states cannot be known: every case is shown as unknown.
    bool statesUnknown() const {
        return kind == Kind::JournalMissing || kind == Kind::JournalEmptied || kind == Kind::JournalRefused;
    }
};

// The trouble of a journal as a read found it; `wasThere`: the journal was
// seen at an earlier read in this session.
JournalTrouble journalTrouble(const std::filesystem::path& caseFile, const caselife::JournalScan& scan, bool wasThere);
// A journal the reader refused, with the reader's own words.
JournalTrouble refusedJournal(const std::filesystem::path& caseFile, const QString& readerText);
// The case file is not there or cannot be read.
JournalTrouble caseFileTrouble(const std::filesystem::path& caseFile, const QString& readerText = {});

// The words of an error for a clerk: the case file's "File not found" and
// the rest in Hungarian, by their code; any other text as it is.
QString hungarianError(const Error& error);

}  // namespace tamarek::board

// The codes of the case file's error table (docs/case-file.md), apart from
// their texts, so that code which cannot use Qt (the Windows file layer's own
// test build) names the same numbers as the desk.
#pragma once

namespace tamarek {

// IoError takes these names as its own (IoError::DiskFull) by deriving from
// this.
struct IoErrorCodes {
    enum Code : int {
        FileNotFound = 2,
        InvalidFilename = 3,
        TooManyOpenFiles = 4,
        AccessDenied = 5,
        ReadBeyondEnd = 100,
        DiskFull = 101,
        // A step on a handle that is not open. The program never takes one;
        // the run-time library's number for it, with the text for a code the
        // table does not name ("I/O error 103").
        FileNotOpen = 103,
        InvalidNumericInput = 106,
        // A seek to before the first record: the system's number for it
        // ("I/O error 131").
        NegativeSeek = 131,
    };
};

}  // namespace tamarek

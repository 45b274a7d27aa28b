// The program's built-in English texts by string number; language packs override them.
#pragma once

#include <QString>

namespace strings {

enum : unsigned {
    kDocumentTemplate = 130,
    kEditMenu = 306,
    kUntitled = 33912,
    kEncrypted = 33978,
    kSaving = 34073,
    kSaveBeforeClosing = 34134,
    kProtectedDocument = 34135,
    kSaveFolderNotWritable = 36001,
    kSaveWriteFailed = 36002,
    kSaveReplaceFailed = 36003,
    kOpenFailed = 36004,
    kSignedEditNotUndone = 36005,
    kEditSignedDocument = 36006,
    kFileNotFound = 36007,
    kNoReadablePage = 36008,
    kPasswordNeeded = 36009,
    kWrongPassword = 36010,
    kAppTitle = 57344,
};

}  // namespace strings

// The built-in text of a string number; empty when there is none.
QString ResourceString(unsigned id);

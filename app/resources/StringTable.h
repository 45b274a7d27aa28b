// The program's built-in English texts by string number; language packs override them.
#pragma once

#include <QString>

namespace strings {

// Numbers the built-in interface texts, so that code asks for a text by name and passes the number
// to ResourceString. The underlying type is unsigned, the same as that function's parameter, so an
// entry converts to it without a cast. The number is the key to the text, and language packs
// replace texts by the same key. Changing a value therefore points the name at another text or at
// none, in which case ResourceString returns an empty string. Values are written out one by one
// and have gaps, so adding or removing an entry shifts no other number.
enum : unsigned {
    kDocumentTemplate = 130,
    kInches = 159,
    kEditMenu = 306,
    kMinimize = 33082,
    kMaximize = 33083,
    kClose = 33084,
    kUntitled = 33912,
    kTransparency = 33937,
    kOtherColor = 33938,
    kEncrypted = 33978,
    kSaving = 34073,
    kAllowed = 34090,
    kNotAllowed = 34091,
    kPasswordProtection = 34092,
    kNoProtection = 34093,
    kSaveBeforeClosing = 34134,
    kProtectedDocument = 34135,
    kCloudEmptyTitle = 34271,
    kCloudEmptyHint = 34272,
    kMoreSettings = 34361,
    kSampleAddress = 34415,
    kCloudNoFilesYet = 34441,
    kCloudNoFilesHint = 34442,
    kRecentFileMissing = 34446,
    kSmartCommand = 34707,
    kAttention = 34744,
    kCloudOperationFailed = 35201,
    kCloudNetworkFailed = 35202,
    kCloudSessionExpired = 35204,
    kCloudServiceUnavailable = 35205,
    kCloudFileTooLarge = 35206,
    kCloudConversionUnsupported = 35208,
    kAiServiceUnavailable = 35210,
    kModelCallFailed = 35211,
    kCloudSlowServer = 35233,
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
    kRenameBadName = 36101,
    kRenameExists = 36102,
    kRenameFailed = 36103,
    kUpdateNone = 36201,
    kUpdateCheckFailed = 36202,
    kUpdateDownloadFailed = 36203,
    kUpdateDigestMismatch = 36204,
    kUpdateDownloaded = 36205,
    kGoToPageTitle = 36301,
    kGoToPageLabel = 36302,
    kDefaultReaderFailed = 36303,
    kShowInFolderFailed = 36304,
    kAppTitle = 57344,
};

}  // namespace strings

// The built-in text of a string number; empty when there is none.
QString ResourceString(unsigned id);

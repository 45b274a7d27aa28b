// What a document compare works with and produces: the options, the characters of one page
// side, the changes of a page and its revision stream, and the two files to compare (with
// the password that opens each, kept in memory only).
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

struct CompareOptions {
    bool ignoreCase = false;
    bool ignoreSpaces = false;
    bool ignorePunctuation = false;
    bool ignoreHeaderFooter = true;
    float headerRatio = 0.08f;
    float footerRatio = 0.06f;
    float positionTolerance = 2.0f;
    float sizeTolerance = 1.5f;
};

// One character of one page, in page space (points, y upwards).
struct CompareChar {
    uint16_t code = 0;
    uint16_t key = 0;  // the value matched: code, lower-cased when case is ignored
    float originX = 0;
    float originY = 0;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    float fontSize = 0;
    // A space the page text put in a gap between glyphs: the page draws no space there.
    bool invented = false;
    bool matched = false;
    int partner = -1;  // new side: index of the matched old character
};

enum ChangeKind : int { kChangeDeleted = 0, kChangeAdded = 1, kChangeModified = 2 };

struct CompareChange {
    int pageIndex = 0;
    int kind = kChangeDeleted;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    QString text;
};

struct ComparePageResult {
    int pageIndex = 0;
    int deletedCount = 0;
    int addedCount = 0;
    int modifiedCount = 0;
    std::vector<CompareChange> changes;
};

enum RevisionKind : int { kRevisionSame = 0, kRevisionDeleted = 1, kRevisionInserted = 2 };

struct RevisionChar {
    uint16_t code = 0;
    float baselineY = 0;
    float fontSize = 0;
    int kind = kRevisionSame;
};

using RevisionStream = std::vector<RevisionChar>;

// A file to compare; the password (UTF-8) is the one the unlock prompt accepted, if any.
struct CompareSource {
    QString path;
    std::string password;
};

// The outcome of CompareEngine::Run.
enum CompareStatus : int {
    kCompareDone = 0,
    kCompareNoPath = 1,
    kCompareCancelled = 2,
    kCompareOldCannotRead = 10,
    kCompareOldNotPdf = 11,
    kCompareOldPassword = 12,
    kCompareOldFailed = 13,
    kCompareNewCannotRead = 20,
    kCompareNewNotPdf = 21,
    kCompareNewPassword = 22,
    kCompareNewFailed = 23,
};

// The colour of a change kind (0xAARRGGBB, opaque) and as the annotations take it (0x00BBGGRR).
uint32_t ChangeKindColor(int kind);
uint32_t ChangeKindColorRef(int kind);
// Whether the kind filter (0 all, 1 Deleted, 2 Added, 3 Modified) shows a change of that kind.
bool KindFilterShows(int filter, int kind);

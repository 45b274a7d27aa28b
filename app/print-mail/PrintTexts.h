// The texts of the print and mail windows by string number: the language pack's text, else
// the English default given here.
#pragma once

#include <QString>

namespace print_texts {

enum : unsigned {
    kReallyPrintCopies = 152,
    kEnterValidRange = 154,
    kPrintingSheet = 160,
    kTurnTheStack = 162,
    kLongEdge = 34303,
    kShortEdge = 34304,
    kPdfFilter = 34104,
    kProtectedDocument = 34135,
    kBatchPrintTitle = 34470,
    kBatchPrinted = 34471,
    kCannotCreateDocument = 34473,
    kNeedPassword = 34474,
    kCannotOpen = 34475,
    kNoPage = 34476,
    kPrintingNotAllowed = 34477,
    kPrintFailed = 34478,
    kRemainingSkipped = 34479,
};

QString LoadTextWithDefault(unsigned id, const char* englishDefault);

}  // namespace print_texts

// The texts of the password windows by string number: the language pack's text, else the
// English default of the table in SecurityTexts.cpp.
#pragma once

#include <QString>

#include "base/resources/FeatureTexts.h"

namespace security_texts {

enum : unsigned {
    kPrintNone = 34035,
    kPrintLow = 34036,
    kPrintHigh = 34037,
    kChangesAssemble = 34038,
    kChangesFillSign = 34039,
    kChangesCommentFillSign = 34040,
    kChangesAnyButExtract = 34041,
    kFileNeedsPassword = 34050,
    kChangesNone = 34089,
    kDocumentOpen = 34310,
    kDocumentOpenHint = 34311,
    kPermission = 34312,
    kPermissionHint = 34313,
    kSecurityProperties = 34314,
    kSecurityPropertiesHint = 34315,
    kMoreOptions = 34316,
    kRc4 = 34317,
    kAes128 = 34318,
    kAes256 = 34319,
    kPasswordMismatch = 34320,
    kEnterPermissionPassword = 34321,
    kSecurityRemoved = 34322,
    kProtectedFromOpening = 34463,
    kDocumentKeepsItsPages = 34738,
    kAttention = 34744,
    kPagesNeedPermissionPassword = 34745,
    kPagesLeftOut = 34746,
    kIncorrectPassword = 34747,
    kKeepOpenPassword = 34748,
    kPasswordProtectionTitle = 34750,
    kProtectedByBoth = 37932,
};

QString SecurityText(unsigned id);
// The headline of the hint after new security is set: which passwords now protect the
// document; empty (the hint's own headline) when no open password was set.
QString ProtectionHeadline(bool openPassword, bool permissionPassword);
// The English defaults of the table.
std::span<const EnglishText> SecurityEnglishTexts();

}  // namespace security_texts

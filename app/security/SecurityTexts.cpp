/*
 * Turns string numbers into the texts of the password windows by handing the number and a table of
 * English defaults to the shared text lookup. The headline choice goes through the same lookup, so
 * it is translated like any other text. The table is also given out whole as a view.
 */
#include "security/SecurityTexts.h"

#include "base/resources/FeatureTexts.h"

namespace security_texts {

namespace {

// The rows are not in numeric order (kDocumentKeepsItsPages, 34738, stands after 34746), so a
// lookup must not rely on sorting. The caller fills %1 with QString::arg, as the unlock prompt
// does with the file name, so a reworded row must keep it.
constexpr EnglishText kTexts[] = {
    {kPrintNone, "None"},
    {kPrintLow, "Low Resolution (150dpi)"},
    {kPrintHigh, "High Resolution"},
    {kChangesAssemble, "Inserting, deleting and rotating pages"},
    {kChangesFillSign, "Filling in form fields and signing existing signature fields"},
    {kChangesCommentFillSign, "Commenting, filling in form fields, and signing existing signature fields"},
    {kChangesAnyButExtract, "Any except extracting pages"},
    {kFileNeedsPassword,
     "This file \u201C%1\u201D is password protected.\r\nPlease enter a password to open this document."},
    {kChangesNone, "None"},
    {kDocumentOpen, "Document Open"},
    {kDocumentOpenHint, "Require a password to open the document"},
    {kPermission, "Permission"},
    {kPermissionHint, "Restrict editing and printing of the document"},
    {kSecurityProperties, "Security Properties"},
    {kSecurityPropertiesHint, "Show security detail of the document"},
    {kMoreOptions, "More Options"},
    {kRc4, "128-bit RC4"},
    {kAes128, "128-bit AES"},
    {kAes256, "256-bit AES"},
    {kPasswordMismatch, "%1 does not match. Please start over and enter the password again."},
    {kEnterPermissionPassword, "Current document is protected.\r\nPlease enter a Permission Password."},
    {kSecurityRemoved, "The security was successfully removed from the current document."},
    {kProtectedFromOpening, "This document is successfully protected by an open password."},
    {kAttention, "Attention"},
    {kPagesNeedPermissionPassword,
     "\u201C%1\u201D does not allow its pages to be put into another document.\r\nPlease enter its Permission "
     "Password to use its pages."},
    {kPagesLeftOut,
     "The pages of \u201C%1\u201D were left out: the file does not allow its pages to be put into another "
     "document without its permission password."},
    {kDocumentKeepsItsPages,
     "This document does not allow its pages to be put into another document. Please enter its permission "
     "password, or reopen it with the permission password, to use its pages."},
    {kIncorrectPassword, "Incorrect password"},
    {kKeepOpenPassword,
     "This document has an open password that it was not opened with. Enter it on the Document Open page so "
     "that the document stays protected, or remove the security first."},
    {kPasswordProtectionTitle, "Password Protection"},
    {kProtectedByBoth, "This document is successfully protected by an open password and a permission password."},
};

}  // namespace

QString SecurityText(unsigned id) {
    // The pack's texts use the program's "%s" and "%d"; the defaults above are Qt's numbered ones.
    return FeatureText(id, kTexts, true);
}

QString ProtectionHeadline(bool openPassword, bool permissionPassword) {
    // The permission flag counts only beside an open password: (true, true) gives the text for
    // both, (true, false) the one for the open password, and (false, true) an empty string just as
    // (false, false) does.
    if (!openPassword)
        return {};
    return SecurityText(permissionPassword ? kProtectedByBoth : kProtectedFromOpening);
}

// The span views a constant array with static lifetime, so it stays valid for as long as the
// program runs.
std::span<const EnglishText> SecurityEnglishTexts() { return kTexts; }

}  // namespace security_texts

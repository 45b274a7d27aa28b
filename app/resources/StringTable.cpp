/*
 * Answers a string number with its built-in English text. Numbers and texts sit in one constant
 * table, ResourceString finds a number in it by binary search, and a number the table lacks is
 * passed on to the toolbar's table. The order of the rows therefore carries meaning: one out of
 * place can hide itself or others from the search. Texts found here come back as stored, with
 * placeholders and line breaks left for the caller to deal with.
 */
#include "resources/StringTable.h"
#include "resources/ToolbarStringTable.h"

#include <algorithm>
#include <iterator>

namespace {

// Holds just a number and a pointer to a literal, so the whole table can be constexpr: it needs no
// construction at startup and can be read from any thread, or while another static object is being
// initialised.
struct StringEntry {
    // The key of the search. Numbers have to rise from row to row, and of two rows with the same
    // number only the first would be found, so a new text goes in at the place of its number and
    // not simply at the end.
    unsigned id;
    const char* text;  // UTF-8
};

// Sorted by number.
constexpr StringEntry kStrings[] = {
    {strings::kDocumentTemplate, "\nPDF\nPDF\nPDF Files(*.pdf)\n.pdf\nPelcaro.Document\nPelcaro Document"},
    {strings::kInches, "Inches"},
    {strings::kEditMenu, "Edit"},
    {strings::kPageNavPrevious, "Previous Page"},
    {strings::kPageNavNext, "Next Page"},
    {strings::kPageNavGoTo, "Go to page"},
    {strings::kMinimize, "Minimize"},
    {strings::kMaximize, "Maximize"},
    {strings::kClose, "Close"},
    {strings::kNavThumbnailsTip, "View page thumbnails and re-order pages.\nPress F4 to open left navigation panel."},
    {strings::kNavBookmarksTip, "Bookmark\nPress F4 to open left navigation panel."},
    {strings::kNavCommentsTip, "Annotation List\nPress F4 to open left navigation panel."},
    {strings::kNavLayersTip, "Layer\nPress F4 to open left navigation panel."},
    {strings::kNavAttachments, "Attachment"},
    {strings::kNavSearch, "Search"},
    {strings::kThumbnailsTitle, "Thumbnails"},
    {strings::kBookmarksTitle, "Bookmark"},
    {strings::kCommentsTitle, "Comments"},
    {strings::kUntitled, "Untitled"},
    {strings::kTransparency, "Transparency"},
    {strings::kOtherColor, "Other Color..."},
    {strings::kEncrypted, "Encrypted"},
    {strings::kSaving, "Saving..."},
    {strings::kAllowed, "Allowed"},
    {strings::kNotAllowed, "Not Allowed"},
    {strings::kPasswordProtection, "Password Protection"},
    {strings::kNoProtection, "No Protection"},
    {strings::kSaveBeforeClosing, "This file '%s' is changed, do you want to save it before closing?"},
    {strings::kProtectedDocument,
     "This document is protected. Please reopen it with the permission password to enable editing."},
    {strings::kNoLayer, "No Layer"},
    {strings::kCloudEmptyTitle, "No Files in Document Cloud"},
    {strings::kCloudEmptyHint, "Select, add, and upload files to Document Cloud In Recent Files, and you can work with then across the web, desktop, and mobile."},
    {strings::kPanelOptions, "Options"},
    {strings::kEnlargeThumbnails, "Enlarge page thumbnails"},
    {strings::kReduceThumbnails, "Reduce page thumbnails"},
    {strings::kDeletePage, "Delete page"},
    {strings::kRotatePagesLeft, "Rotate left"},
    {strings::kRotatePagesRight, "Rotate right"},
    {strings::kDeleteBookmark, "Delete bookmark"},
    {strings::kAddBookmark, "Add bookmark"},
    {strings::kRenameBookmark, "Rename bookmark"},
    {strings::kNormalSearch, "Normal search"},
    {strings::kSearchAndReplace, "Search && Replace"},
    {strings::kAdvancedSearch, "Advanced search"},
    {strings::kStopSearch, "Stop"},
    {strings::kMoreSettings, "More Settings"},
    {strings::kSampleAddress, "name@example.com"},
    {strings::kCloudNoFilesYet, "No cloud files yet."},
    {strings::kCloudNoFilesHint, "Files you upload to Pelcaro Cloud will appear here. You can work with or share files across web, desktop and mobile"},
    {strings::kRecentFileMissing, "This file is moved or deleted.\r\nDo you want to remove form recent list?"},
    {strings::kLayersTitle, "Layer"},
    {strings::kPageNavFirst, "First Page"},
    {strings::kPageNavLast, "Last Page"},
    {strings::kPageNavShowBar, "Click to show bottom view-bar"},
    {strings::kSmartCommand, "Smart Command"},
    {strings::kPageNavExpandShrink, "Expand/Shrink"},
    {strings::kAttention, "Attention"},
    {strings::kCloudOperationFailed, "The operation failed. Please try again."},
    {strings::kCloudNetworkFailed, "The network request failed. Check your connection and try again."},
    {strings::kCloudSessionExpired, "Your session has expired. Please sign in again."},
    {strings::kCloudServiceUnavailable, "The service is temporarily unavailable. Please try again later."},
    {strings::kCloudFileTooLarge, "The file is too large — the server refused the upload."},
    {strings::kCloudConversionUnsupported, "This kind of conversion is not supported yet."},
    {strings::kAiServiceUnavailable, "The AI service is temporarily unavailable. Please try again later."},
    {strings::kModelCallFailed, "The model call failed. Please try again later."},
    {strings::kCloudSlowServer, "The server is taking too long to respond. A document is indexed the first time it is used, so this can be slow — please try again shortly."},
    {strings::kSaveFolderNotWritable,
     "The document was not saved: no file can be written in the folder \"%1\" (%2). The original file is unchanged."},
    {strings::kSaveWriteFailed, "The document could not be written to \"%1\". The original file is unchanged."},
    {strings::kSaveReplaceFailed,
     "The saved document could not replace \"%1\" (%2). The original file is unchanged."},
    {strings::kOpenFailed,
     "Can not open this file. Maybe the file is not a supported PDF format or it has been damaged!"},
    {strings::kSignedEditNotUndone, "The last change could not be undone automatically. Please undo it by hand."},
    {strings::kEditSignedDocument,
     "This document is digitally signed. Editing it invalidates its signatures. Continue editing?"},
    {strings::kFileNotFound, "The file \"%1\" does not exist."},
    {strings::kNoReadablePage, "No page of \"%1\" could be read: the file is damaged or is not a PDF document."},
    {strings::kPasswordNeeded, "\"%1\" is protected by a password. Enter the password to open it."},
    {strings::kWrongPassword, "The password is wrong. Please try again."},
    {strings::kRenameBadName, "A file name cannot contain \"/\", and cannot be \".\" or \"..\"."},
    {strings::kRenameExists, "A file named \"%1\" already exists in this folder. Choose another name."},
    {strings::kRenameFailed, "The file could not be renamed (%1). It keeps its old name."},
    {strings::kUpdateNone, "Pelcaro is up to date."},
    {strings::kUpdateCheckFailed, "The update information could not be read or is not signed by Pelcaro. Please try again later."},
    {strings::kUpdateDownloadFailed, "The update could not be downloaded. Please try again later."},
    {strings::kUpdateDigestMismatch, "The downloaded update does not match its signed description and was removed."},
    {strings::kUpdateDownloaded, "The update was saved as \"%1\". Pelcaro does not install it itself: close Pelcaro, then run the installer from the folder that opens now."},
    {strings::kGoToPageTitle, "Go to Page"},
    {strings::kGoToPageLabel, "Page number (1 to %1):"},
    {strings::kDefaultReaderFailed, "Pelcaro could not be made the default program for PDF files."},
    {strings::kShowInFolderFailed, "The folder of this document could not be shown."},
    {strings::kKeepOnePage, "A document keeps at least one page. Leave at least one page unselected to delete the others."},
    {strings::kReplaceUnavailable,
     "Replacing text is not available yet: this version cannot edit the paragraphs of a page. The document is unchanged."},
    {strings::kAppTitle, "Pelcaro"},
};

}  // namespace

// Hands out a string of the caller's own on each call, so filling in or changing it does not touch
// the table. The price is a conversion from UTF-8 each time a row is found.
QString ResourceString(unsigned id) {
    // lower_bound yields the first row whose number is not below id. With rows 10, 20 and 30,
    // asking for 20 gives row 20, asking for 25 gives row 30 and asking for 40 gives the end. The
    // comparison takes a row on the left and a bare number on the right, so no StringEntry has to
    // be made up for the search.
    const auto found = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                        [](const StringEntry& entry, unsigned key) { return entry.id < key; });
    // The end is tested first because it has no id to read. A row with a different number is
    // merely the next higher one, like 30 for 25, and counts as not found. The toolbar's table is
    // asked only here, so a number present in both tables gets its text from this one.
    if (found == std::end(kStrings) || found->id != id)
        return ToolbarResourceString(id);
    // The conversion matters for texts outside ASCII, such as the dash in the message about a file
    // that is too large. Nothing is filled in: %1 and %2 are marks for QString::arg, %s is not one
    // that arg knows, and the doubled ampersand in the search and replace text is how Qt writes a
    // literal one in menu and button labels.
    return QString::fromUtf8(found->text);
}

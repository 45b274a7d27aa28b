/*
 * Supplies the texts of the hand signature windows by string number, through the shared text
 * lookup with a table of English defaults.
 */
#include "security/hand-sign/HandSignTexts.h"

#include "base/resources/FeatureTexts.h"

namespace hand_sign_texts {

namespace {

// A reworded or translated row must keep its %1. The file filter must keep its form too: patterns
// in parentheses, separated by spaces, and entries divided by two semicolons, which is how Qt's
// file dialogs split it. The reasons for a failed save begin in lower case because they read on
// after the colon in kStoreFailed.
constexpr EnglishText kTexts[] = {
    {kCopy, "Copy"},
    {kDelete, "Delete"},
    {kPickerHint,
     "Select a signature, then click on the page to place it. Or click [Create] to design a new "
     "signature."},
    {kNewSignatureTitle, "New Signature"},
    {kTypeTab, "Type"},
    {kDrawTab, "Draw"},
    {kImageTab, "Image"},
    {kClear, "Clear"},
    {kApply, "Apply"},
    {kCancel, "Cancel"},
    {kPickerTitle, "Sign"},
    {kCreate, "Create"},
    {kNoSignatures, "No signature yet. You can keep up to 5 signatures."},
    {kRemove, "Remove"},
    {kStoreFailed, "The signature could not be saved: %1"},
    {kEmptyPicture, "there is nothing to save."},
    {kNoFolder, "the folder %1 cannot be made."},
    {kCannotWrite, "the signature file cannot be written."},
    {kCannotRename, "%1 cannot be renamed. The stored signatures are as they were."},
    {kTypeHint, "Type your name"},
    {kImageFilter,
     "All Supported Formats (*.bmp *.png *.jpg *.jpeg *.tiff *.gif);;BMP Files (*.bmp);;PNG Files "
     "(*.png);;JPG Files (*.jpg *.jpeg);;TIFF Files (*.tiff *.tif);;GIF Files (*.gif)"},
    {kChooseImage, "Choose a Signature Image"},
    {kCopyHint, "Put a copy of this signature beside it, to be dragged where it belongs."},
    {kPlaceSignatureStep, "Place Signature"},
    {kCopySignatureStep, "Copy Signature"},
};

}  // namespace

QString HandSignText(unsigned id) { return FeatureText(id, kTexts); }

// Views the constant table itself without copying, so the span stays valid throughout the program.
std::span<const EnglishText> HandSignEnglishTexts() { return kTexts; }

}  // namespace hand_sign_texts

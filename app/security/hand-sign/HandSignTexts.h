// The texts of hand signatures by string number: the language pack's text, else the English
// default of the table in HandSignTexts.cpp. Numbered arguments are Qt's %1, %2.
#pragma once

#include <QString>

#include "base/resources/FeatureTexts.h"

namespace hand_sign_texts {

enum : unsigned {
    kCopy = 34281,
    kDelete = 34282,
    kPickerHint = 35634,
    kNewSignatureTitle = 37300,
    kTypeTab = 37301,
    kDrawTab = 37302,
    kImageTab = 37303,
    kClear = 37304,
    kApply = 37305,
    kCancel = 37306,
    kPickerTitle = 37307,
    kCreate = 37308,
    kNoSignatures = 37309,
    kRemove = 37310,
    kStoreFailed = 37311,
    kEmptyPicture = 37312,
    kNoFolder = 37313,
    kCannotWrite = 37314,
    kCannotRename = 37315,
    kTypeHint = 37316,
    kImageFilter = 37317,
    kChooseImage = 37318,
    kCopyHint = 37319,
    kPlaceSignatureStep = 37376,
    kCopySignatureStep = 37377,
};

QString HandSignText(unsigned id);
// The English defaults of the table.
std::span<const EnglishText> HandSignEnglishTexts();

}  // namespace hand_sign_texts

using hand_sign_texts::HandSignText;

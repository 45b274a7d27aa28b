// The texts of the Plugin Center and of plugin installs by string number: the language
// pack's text, else the English default of this table.
#pragma once

#include <QString>

#include "base/resources/FeatureTexts.h"

namespace plugin_install_texts {

enum : unsigned {
    kCenterLoading = 35167,
    kCenterEmpty = 35168,
    kCenterInstall = 35169,
    kCenterRefresh = 35170,
    kCenterSearch = 35171,
    kCenterNotInstallable = 35172,
    kCenterLoadFailed = 35173,
    kCenterColumnPlugin = 35174,
    kCenterColumnVersion = 35175,
    kCenterColumnType = 35176,
    kCenterColumnPermissions = 35177,
    kCenterPortableQuestion = 35178,
    kCenterInstalled = 35179,
    kCenterPublic = 35180,
    kCenterPrivate = 35181,
    kCenterTeam = 35182,
    kCenterInstalling = 36719,
    kInstallFailed = 36728,
    kPromptNotNow = 36731,
    kCenterInstallFailed = 36732,
};

QString Text(unsigned id);
// The English defaults of the table.
std::span<const EnglishText> EnglishTexts();

}  // namespace plugin_install_texts

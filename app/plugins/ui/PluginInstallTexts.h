// The texts of the Plugin Center and of plugin installs by string number: the language
// pack's text, else the English default of this table.
#pragma once

#include <QString>

namespace plugin_install_texts {

enum : unsigned {
    kInstallFailed = 35169,
    kCenterPublic = 36712,
    kCenterPrivate = 36713,
    kCenterTeam = 36714,
    kCenterSearch = 36715,
    kCenterInstall = 36716,
    kCenterLoading = 36717,
    kCenterEmpty = 36718,
    kCenterInstalling = 36719,
    kCenterInstalled = 36720,
    kCenterPackReady = 36721,
};

QString Text(unsigned id);

}  // namespace plugin_install_texts

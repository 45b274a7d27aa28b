// The id of the signed-in account, a setting stored with the sign-in beside the session token;
// empty when none is known. The assistant names its AI Chat history file after it.
#pragma once

#include "base/settings/SettingsTable.h"

namespace setting {

inline constexpr TextSetting kCloudAccountId{u"Cloud", u"AccountId", u"", 0, 256};

}  // namespace setting

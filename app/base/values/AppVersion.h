// The program's version as the About dialog shows it and the web service is told it.
#pragma once

#include <QString>

// "major.minor.patch.build" with the build written with at least four digits
// ("1.0.0.0912"), or "major.minor.patch".
QString GetAppVersionString(bool withBuild);

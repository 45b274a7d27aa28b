// Program versions compared as numbers, component by component ("1.10" is newer than "1.9").
#pragma once

#include <QString>

#include <optional>

// -1 when a is older than b, 0 when equal, 1 when newer; a missing component counts as 0
// ("1.2" equals "1.2.0"). Empty when either is not a dotted list of decimal numbers.
std::optional<int> CompareVersions(const QString& a, const QString& b);

// True only when offered parses and is newer than current.
bool IsNewerVersion(const QString& offered, const QString& current);

// The user's scan choices kept between runs, in the "Scanner" settings group. Loading puts
// the default in place of any value out of its range; saving writes every value.
#pragma once

#include "platform/scanner/ScannerTypes.h"

namespace ScanSettingsStore {

ScanSettings Load();
void Save(const ScanSettings& settings);

}  // namespace ScanSettingsStore

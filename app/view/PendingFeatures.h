// Document-window commands whose feature lives in a part of the program that this build does
// not have yet: they stay disabled, and say why.
#pragma once

// Why the command is unavailable; null for commands that are not waiting for a feature.
const char* PendingFeatureReason(int id);

// Document-window commands whose feature lives in a part of the program that this build does
// not have yet: they stay disabled, and say why.
#pragma once

// The string number of why the command is unavailable; 0 for commands that are not waiting
// for a feature.
unsigned PendingFeatureReason(int id);

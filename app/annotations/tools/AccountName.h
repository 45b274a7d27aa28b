// The name the user's annotations are signed with by default.
#pragma once

#include <QString>

// The account's full name from the user database (the part before the first comma of its
// comment field), else its login name; empty when neither is known.
QString AccountDisplayName();

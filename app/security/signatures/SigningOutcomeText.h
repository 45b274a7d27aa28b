// What the user reads when signing ended otherwise than signed.
#pragma once

#include <QString>

#include "security/signatures/DocumentSigning.h"

QString SigningOutcomeText(SigningOutcome outcome);

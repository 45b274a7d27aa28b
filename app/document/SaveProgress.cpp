/*
 * Hands the engine's range and position, cut to whole numbers, to the session if there is one.
 */
#include "document/SaveProgress.h"

#include "document/DocumentServices.h"

void SaveProgress::SetRange(float minimum, float maximum) {
    if (session_)
        session_->SetRange(static_cast<int>(minimum), static_cast<int>(maximum));
}

void SaveProgress::SetPos(float position) {
    // A cancel sticks: no later position clears it.
    if (session_ && session_->SetPos(static_cast<int>(position)))
        cancelled_ = true;
}

// The button row of a skinned dialog's layout: the secondary choice, then the primary one at
// the right edge, each coloured as such.
#pragma once

#include <QHBoxLayout>

#include "ui/kit/PushButton.h"

inline QHBoxLayout* DialogButtonRow(PushButton* primary, PushButton* secondary) {
    ApplyDialogButtonColors(primary, secondary);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(secondary);
    row->addWidget(primary);
    return row;
}

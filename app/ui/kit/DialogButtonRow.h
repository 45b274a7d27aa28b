// The button row of a skinned dialog's layout: the secondary choice, then the primary one at
// the right edge, each coloured as such.
#pragma once

#include <QHBoxLayout>

#include "ui/kit/CVktEdt_PushButton.h"

inline QHBoxLayout* DialogButtonRow(CVktEdt_PushButton* primary, CVktEdt_PushButton* secondary) {
    ApplyDialogButtonColors(primary, secondary);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(secondary);
    row->addWidget(primary);
    return row;
}

// LayerPanelHeader: the header of the Layer panel: its title and an Options button that stays
// disabled (layers offer no options).
#pragma once

#include "panels/navpanel/NavPanelContainer.h"

class LayerPanelHeader : public NavPanelContainer {
    Q_OBJECT
public:
    static constexpr int kOptions = 34324;

    LayerPanelHeader(const QString& title, QWidget* parent);
};

// MeasurePanelSlot: the measurement style panel of one measuring tool ("Distance",
// "Perimeter" or "Area"), made on the tool's first activation and kept as long as the tool,
// so that there is one panel of each kind. Each activation loads it for its kind and hangs
// it on the measuring tools' group button in every view.
#pragma once

#include <memory>

class MeasureToolStylePanel;
class AppHost;

class MeasurePanelSlot {
public:
    explicit MeasurePanelSlot(int kind);
    ~MeasurePanelSlot();
    MeasurePanelSlot(const MeasurePanelSlot&) = delete;
    MeasurePanelSlot& operator=(const MeasurePanelSlot&) = delete;

    void Attach(AppHost& host);
    void Hide();
    MeasureToolStylePanel* Panel() const { return panel_.get(); }

private:
    int kind_;
    std::unique_ptr<MeasureToolStylePanel> panel_;
};

// DimOverlay: a translucent black veil. The owner makes it a child of the window
// to dim, covers that window with it while a modal dialog is up, and deletes it afterwards.
// Being a child, it needs no compositor.
#pragma once

#include <QWidget>

class DimOverlay : public QWidget {
public:
    // The veil's opacity out of 255.
    static constexpr int kVeilAlpha = 100;

    explicit DimOverlay(QWidget* parent = nullptr);

    // Lays the veil over the whole parent, shows it on top, and keeps it the parent's size.
    void CoverParent();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

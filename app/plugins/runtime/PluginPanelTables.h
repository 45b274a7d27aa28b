// The two tables through which a plugin builds and draws its panel without linking Qt: the
// kit controls it may place on a panel the host made, and the theme's drawing operations
// for its paint callback. Handles that the host did not make (or that are gone) are
// ignored, so a stale handle from a plugin is never taken for a widget.
#pragma once

#include <QImage>
#include <QWidget>

#include "plugins/sdk/pelcaro_plugin.h"

class QPainter;

namespace plugins {

// A panel the host makes for a plugin: the parent of its controls, painted through the
// plugin's paint callback.
class PluginPanelWidget : public QWidget {
    Q_OBJECT
public:
    explicit PluginPanelWidget(QWidget* parent = nullptr);
    ~PluginPanelWidget() override;
    PluginWindow* Handle() { return reinterpret_cast<PluginWindow*>(static_cast<QWidget*>(this)); }
    void SetPainter(PluginPaintFn paint, void* userData);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PluginPaintFn paint_ = nullptr;
    void* paintUserData_ = nullptr;
};

// Fill the table when its size field holds the table's size; return it.
PluginPanelUiApi* FillPluginPanelUiApi(PluginPanelUiApi* table);
PluginDrawApi* FillPluginDrawApi(PluginDrawApi* table);
void SetPluginPanelPainter(PluginWindow* window, PluginPaintFn paint, void* userData);

// A copy of a plugin's image; a null image for a malformed record.
QImage PluginImageToQImage(const PluginImage* image);

// The widget of a handle the host made and that still exists; null otherwise.
QWidget* PluginWidget(PluginWindow* window);

}  // namespace plugins

// AddImageTool ("AddImage"): the user picks an image file, its preview follows the
// pointer over the page, and a click places it there as a new image object (one undo step),
// after which the paragraph and object tool takes over.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>

#include "pdsdk_types.h"
#include "base/host/ToolInterface.h"

class AddImageTool final : public ToolInterface {
public:
    static constexpr char kName[] = "AddImage";
    // The largest side of a preview and of a placed image, in pixels and in points.
    static constexpr int kPreviewSide = 100;
    static constexpr float kPlacedSide = 200;

    // The size an image of the pixel size is placed at: a pixel a point, the longer side at
    // most 200 points, the proportions kept.
    static QSizeF PlacedSize(int width, int height);
    // The preview of an image of the pixel size: each side at most 100 pixels on its own.
    static QSize PreviewSize(int width, int height);

    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override { Disarm(); }
    const char* GetName() override { return kName; }
    void Activate(int argument) override;
    void Deactivate(ToolInterface*) override { Disarm(); }
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int DrawOverlay(PageViewItem* item, QPainter* painter) override;

    // What picks the image file when the tool becomes current; the open-file dialog unless
    // replaced. An empty answer is a cancel.
    void SetFileChooser(std::function<QString()> choose) { choose_ = std::move(choose); }
    // Arms the tool with the image file; false when it cannot be read.
    bool Arm(const QString& path);
    bool IsArmed() const { return !preview_.isNull(); }

private:
    void Disarm();
    static QString ChooseImageFile();

    AppHost* host_ = nullptr;
    std::function<QString()> choose_ = ChooseImageFile;
    QString path_;
    QImage preview_;
    QSize imageSize_;
    IntPoint mouse_{0, 0};
};

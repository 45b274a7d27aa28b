/*
 * Keeps one check box per layer, where a box's position in boxes_ is also the layer's index in the
 * engine. Reload rebuilds the boxes from the document; a click carries its index to the engine and
 * then has the host refresh the pages. The boxes paint themselves as child widgets, so the view's
 * own painting adds only the background and, when there are no boxes, the empty state.
 */
#include "panels/layers/LayersPanel.h"

#include <QPainter>

#include <algorithm>

#include "IPDF_Document.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "panels/layers/LayerList.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/icons/IconResources.h"
#include "ui/kit/CheckBox.h"

namespace {

constexpr int kBackgroundSlot = 366;
constexpr int kTextSlot = 206;
constexpr float kTextPoints = 10.5f;

}  // namespace

LayersPanel::LayersPanel(DocumentInterface* document, AppHostCore& host, QWidget* parent)
    : QWidget(parent), document_(document), host_(host) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Reload();
}

void LayersPanel::Reload() {
    // Deleting a box also drops its click connection, so no old index can arrive after the list is
    // rebuilt.
    for (CheckBox* box : boxes_)
        delete box;
    boxes_.clear();
    const std::vector<LayerEntry> layers = ReadLayers(document_ ? document_->GetPDFDocument() : nullptr);
    for (size_t index = 0; index < layers.size(); ++index) {
        auto* box = new CheckBox(layers[index].name, this);
        box->SetBackgroundColor(ThemeManager::GetInstance()->Color(kBackgroundSlot));
        box->SetCheck(layers[index].visible ? 1 : 0);
        box->show();
        // The index is captured by value and stays right because boxes_ is only ever replaced as a
        // whole.
        connect(box, &QAbstractButton::clicked, this, [this, index] { OnLayerClicked(static_cast<int>(index)); });
        boxes_.push_back(box);
    }
    PlaceBoxes();
    update();
}

void LayersPanel::OnLayerClicked(int index) {
    IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr;
    CheckBox* box = boxes_.at(static_cast<size_t>(index));
    // Without an engine document this is false, so engine is not null in the calls below.
    if (!SetLayerVisible(engine, index, box->GetCheck() == 1))
        return;
    // The views record their pages again with the group shown or hidden.
    host_.FireRebuildAndRelayout(document_, 0, 0);
    host_.FirePagesChanged(document_, PageIndexRun(0, engine->GetPageCount()));
}

void LayersPanel::PlaceBoxes() {
    // The margin is taken off both sides: a 20-wide panel would give 20 - 24 = -4, which is raised
    // to 0. The box at index 2 starts at 12 + 2 * 28 = 68.
    const int width = std::max(this->width() - 2 * kRowMargin, 0);
    for (size_t index = 0; index < boxes_.size(); ++index)
        boxes_[index]->setGeometry(kRowMargin, kRowTop + static_cast<int>(index) * kRowHeight, width, kRowHeight);
}

void LayersPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceBoxes();
}

QRect LayersPanel::PictureRect() const {
    const int side = ThemeManager::GetInstance()->GetNavPanelEmptyPictureSize();
    return QRect(std::max((width() - side) / 2, 0), kPictureTop, side, side);
}

QRect LayersPanel::TextRect() const { return QRect(0, PictureRect().bottom() + 1 + kTextGap, width(), kTextHeight); }

void LayersPanel::paintEvent(QPaintEvent*) {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme.Color(kBackgroundSlot)));
    if (!boxes_.empty())
        return;
    const QRect box = PictureRect();
    // Rendered only when the empty state is first needed, and tried again at a later paint if that
    // failed.
    if (picture_.isNull())
        picture_ = theme.RenderPdfResourcePage(icon_resource::kLayersEmpty, 0, box.width(), box.height());
    if (picture_.isNull())
        return;
    painter.drawImage(box, picture_);
    TextBoxFormat format;
    format.centre = true;
    format.singleLine = true;
    DrawTextInRect(painter, LoadLangString(strings::kNoLayer), TextRect(), format, theme.Color(kTextSlot),
                   theme.FaceName(), kTextPoints, 0);
}

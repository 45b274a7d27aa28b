/*
 * Paints a fixed empty state: the theme's background, a centred square picture and one line of
 * text under it. The text's place is derived from the picture's, and both are worked out from the
 * current width at each paint. The picture is rendered once and then kept.
 */
#include "panels/layers/CVktEdt_LayerView.h"

#include <QPainter>

#include <algorithm>

#include "resources/StringTable.h"
#include "shell/lang/LanguageLayer.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/icons/IconResources.h"

namespace {

constexpr int kBackgroundSlot = 366;
constexpr int kTextSlot = 206;
constexpr float kTextPoints = 10.5f;

}  // namespace

CVktEdt_LayerView::CVktEdt_LayerView(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background with this attribute, so paintEvent must fill the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect CVktEdt_LayerView::PictureRect() const {
    const int side = CVktEdt_ThemeManager::GetInstance()->GetNavPanelEmptyPictureSize();
    return QRect(std::max((width() - side) / 2, 0), kPictureTop, side, side);
}

QRect CVktEdt_LayerView::TextRect() const {
    return QRect(0, PictureRect().bottom() + 1 + kTextGap, width(), kTextHeight);
}

void CVktEdt_LayerView::paintEvent(QPaintEvent*) {
    const CVktEdt_ThemeManager& theme = *CVktEdt_ThemeManager::GetInstance();
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(theme.Color(kBackgroundSlot)));
    const QRect box = PictureRect();
    // A failed rendering leaves picture_ null, so the next paint tries again; until then only the
    // background shows.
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

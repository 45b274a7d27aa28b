/*
 * Draws and measures one row from fields its holder has set beforehand, above all the rectangle
 * and the state flags. Draw turns them into a fill, a text colour and, if there are sub-rows, a
 * chevron; Measure uses the same face and size as Draw. A row owns its sub-rows, which are freed
 * with it.
 */
#include "ui/kit/DropDownItem.h"

#include <QPainter>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

constexpr uint32_t kChevronColor = 0xFF808080;
constexpr uint32_t kSubRowNormal = 0x00FFFFFF;
constexpr uint32_t kSubRowHighlighted = 0x00E0E0E0;
constexpr uint32_t kSubRowChecked = 0xFFF0F0F0;

const QString& Face() { return ThemeManager::GetInstance()->FaceName(); }

}  // namespace

DropDownItem::DropDownItem(QString itemText) : text(std::move(itemText)) {}

DropDownItem::~DropDownItem() = default;

void DropDownItem::Draw(QPainter& painter, int offset) const {
    const QRect row = rect.translated(0, offset);
    // A separator ignores the state flags, the text and any sub-rows: it gets the normal fill and
    // a line across its middle.
    if (separator) {
        FillSolidRect(painter, row, rowNormal, false);
        const int middle = row.top() + row.height() / 2;
        DrawRoundCapLine(painter, separatorColor, 1.0f, row.left(), middle, row.right() + 1, middle);
        return;
    }
    const uint32_t background = highlighted ? rowHighlighted : checked ? rowChecked : rowNormal;
    DrawRoundRect(painter, row, 6.0f, 1.0f, background, true, background);
    // The text goes with the fill drawn under it: a checked row under the pointer takes the
    // highlighted fill, and with it the highlighted text.
    const uint32_t color = !enabled ? textDisabled : highlighted ? textHighlighted : checked ? textChecked : textNormal;
    DrawTextInRect(painter, text, QRectF(row.left() + 12, row.top(), row.width() - 12, row.height()), {}, color, Face(),
                   textSize, kFontRegular);
    if (HasSubItems()) {
        const int right = row.right() + 1;
        // Centres a chevron 12 high and 8 wide. In a row 30 high with its top at 0, the strokes
        // run from y 9 to the tip at 15 and back to 21.
        const int y0 = row.top() + (row.height() - 12) / 2;
        DrawRoundCapLine(painter, kChevronColor, 2.0f, right - 22, y0, right - 14, y0 + 6);
        DrawRoundCapLine(painter, kChevronColor, 2.0f, right - 14, y0 + 6, right - 22, y0 + 12);
    }
}

QSize DropDownItem::Measure() const { return MeasureText(text, Face(), textSize, kFontRegular); }

// Sets only the id and the three backgrounds; text colours and size start at the class defaults,
// not at this row's values. The returned pointer stays valid as more sub-rows are added.
DropDownItem* DropDownItem::AddSubItem(const QString& subText, int id) {
    auto item = std::make_unique<DropDownItem>(subText);
    item->commandId = id;
    item->rowNormal = kSubRowNormal;
    item->rowHighlighted = kSubRowHighlighted;
    item->rowChecked = kSubRowChecked;
    subItems.push_back(std::move(item));
    return subItems.back().get();
}

/*
 * Gives the translation windows their language choice, their hand-painted parts and their
 * clipboard access. The painting functions take colours through ThemeSlot at each call, so they
 * follow the current theme, and they save and restore the painter so that the caller's pen, brush
 * and font survive. Languages are passed around as keys, not as list positions.
 */
#include "translate-compare/translate/TranslationWindowParts.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "cloud/TranslateLanguages.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupList.h"

namespace translate {

namespace {

constexpr int kEnglishKey = 10;
constexpr int kListRowHeight = 40;
constexpr int kFieldRadius = 3;
constexpr int kCloseSide = 24;
constexpr int kCloseInset = 12;

}  // namespace

QColor ThemeSlot(int slot) {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    return QColor::fromRgba(theme ? theme->Color(slot) : 0xFF808080u);
}

// The texts come back in the order of the list given, one for each entry. The dialog owns the
// labels, and each call adds a new set, so one call per dialog is enough.
std::vector<QString> PaintedTexts(QWidget* dialog, int dialogId, const std::vector<DialogText>& english) {
    std::vector<QLabel*> labels;
    for (const auto& [id, text] : english) {
        auto* label = new QLabel(QString::fromUtf8(text), dialog);
        // The id must be set before LocalizeDialog runs, since the label's text is looked up by
        // it.
        SetControlId(label, id);
        label->hide();
        labels.push_back(label);
    }
    LocalizeDialog(dialog, dialogId);
    std::vector<QString> texts;
    for (const QLabel* label : labels)
        texts.push_back(label->text());
    return texts;
}

int StartLanguageKey() {
    const int id = LanguageLayer::GetLanguageId();
    // A language that is set but has no name in the translation list also falls back to English.
    return id != 0 && !cloud::GetTranslateLanguageName(id).isEmpty() ? id : kEnglishKey;
}

// Choosing the current language again gives -1 as well, so callers can read -1 as "no change".
int PickLanguage(QWidget* owner, const QRect& field, int currentKey) {
    PopupList list(owner);
    list.SetRowHeight(kListRowHeight);
    list.SetRequestedWidth(field.width());
    for (int row = 1; row < cloud::GetTranslateLanguageCount(); ++row) {
        int key = 0;
        int stringId = 0;
        if (!cloud::GetTranslateLanguageAt(static_cast<unsigned>(row), key, stringId))
            continue;
        // The key travels with the item because skipped rows would shift list positions against
        // table rows.
        list.AddItem(LoadLangString(static_cast<unsigned>(stringId)))->SetData(key);
    }
    list.SetAnchor(owner->mapToGlobal(field.bottomLeft() + QPoint(0, 2)));
    if (list.DoModal() != PopupList::kOk)
        return -1;
    const DropDownItem* chosen = list.GetChosenItem();
    return chosen && chosen->GetData() != currentKey ? chosen->GetData() : -1;
}

void DrawComboField(QPainter& painter, const QRect& field, const QString& text, bool hovered) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ThemeSlot(hovered ? 557 : 556));
    painter.setBrush(ThemeSlot(hovered ? 555 : 554));
    // The half-pixel inset centres the one-pixel outline on whole pixels; without it smoothing
    // would spread it over two.
    painter.drawRoundedRect(QRectF(field).adjusted(0.5, 0.5, -0.5, -0.5), kFieldRadius, kFieldRadius);
    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    painter.setPen(ThemeSlot(206));
    // The mark spans right - 18 to right - 10, so text ending 26 short of the edge stays clear of
    // it.
    painter.drawText(field.adjusted(10, 0, -26, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    // The drop-down mark.
    const QPoint c(field.right() - 14, field.center().y());
    QPainterPath mark;
    mark.moveTo(c + QPoint(-4, -2));
    mark.lineTo(c + QPoint(0, 2));
    mark.lineTo(c + QPoint(4, -2));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ThemeSlot(206), 1.5));
    painter.drawPath(mark);
    painter.restore();
}

QRect CloseBoxRect(int clientWidth) {
    return QRect(clientWidth - kCloseInset - kCloseSide, kCloseInset, kCloseSide, kCloseSide);
}

void DrawCloseBox(QPainter& painter, const QRect& box, bool hovered) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeSlot(hovered ? 128 : 31));
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(QPen(ThemeSlot(hovered ? 132 : 131), 2));
    const QRect cross = box.adjusted(6, 6, -6, -6);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    painter.restore();
}

void DrawSpinner(QPainter& painter, const QRect& box, int angle) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ThemeSlot(547), 2));
    painter.drawEllipse(box);
    painter.setPen(QPen(ThemeSlot(548), 2));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. The minus sign
    // makes a growing angle turn clockwise: 90 gives -1440, which starts at the bottom.
    painter.drawArc(box, -angle * 16, 180 * 16);
    painter.restore();
}

void PutTextOnClipboard(const QString& text) {
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

}  // namespace translate

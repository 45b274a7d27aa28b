/*
 * Wraps a text into lines with QTextLayout and answers drawing, hit testing and selection from
 * that stored layout. Setting the text or the rectangle only stores it; Layout has to run before
 * the other methods see the change. Layout positions start at the box's top left, so drawing and
 * the highlight add the rectangle's origin and subtract the scroll offset, while HitTest does the
 * reverse. The selection is a pair of character indices, anchor and caret, and is empty when they
 * are equal.
 */
#include "translate-compare/translate/TextBoxModel.h"

#include <QColor>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include "ui/ThemeManager.h"

namespace {

constexpr qreal kPointSize = 10.5;

// Falls back to a generic face when no theme manager exists yet or its face name is empty.
QFont BoxFont() {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    QFont font(theme && !theme->FaceName().isEmpty() ? theme->FaceName() : QStringLiteral("Sans Serif"));
    font.setPointSizeF(kPointSize);
    return font;
}

}  // namespace

TextBoxModel::TextBoxModel() : TextBoxModel(BoxFont()) {}

TextBoxModel::TextBoxModel(const QFont& font) : font_(font) {}

TextBoxModel::~TextBoxModel() = default;

void TextBoxModel::Layout() {
    // The old layout goes first, so an empty text or a box without width ends with no layout and a
    // content height of 0.
    layout_.reset();
    contentHeight_ = 0;
    if (text_.isEmpty() || rect_.width() <= 0)
        return;
    // Line feeds break lines as the text asks.
    QString shown = text_;
    // QTextLayout does not break at a plain line feed, but it does at a line separator. Both
    // replacements swap one character for one, so indices in the layout stay valid in text_.
    shown.replace(u'\n', QChar::LineSeparator);
    shown.replace(u'\r', QChar::Nbsp);
    layout_ = std::make_unique<QTextLayout>(shown, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_->setTextOption(option);
    layout_->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        // The width must be set before the height is read, since setting it is what fills the line
        // with text.
        line.setLineWidth(rect_.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout_->endLayout();
    // Rounded up, so that a height of 40.2 counts as 41 and the last line can be scrolled fully
    // into sight.
    contentHeight_ = std::ceil(y);
    // The new height may be smaller than before, so the old offset is brought back into range.
    SetScrollOffset(scrollOffset_);
}

void TextBoxModel::SetScrollOffset(qreal offset) {
    // Content of 300 in a box of 100 allows 0 to 200. Content of 80 would give -20, which the
    // inner maximum raises to 0 to keep the clamp's bounds in order.
    scrollOffset_ = std::clamp(offset, qreal(0), std::max(qreal(0), contentHeight_ - rect_.height()));
}

void TextBoxModel::Draw(QPainter& painter, const QColor& textColor, const QColor& selectionColor) const {
    if (!layout_ || rect_.width() <= 0 || rect_.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(rect_);
    // The highlight is filled before the text is drawn, so the characters stay on top of it.
    if (const QRectF selection = SelectionRect(); !selection.isEmpty())
        painter.fillRect(selection, selectionColor);
    painter.setPen(textColor);
    layout_->draw(&painter, QPointF(rect_.x(), rect_.y() - scrollOffset_));
    painter.restore();
}

QRectF TextBoxModel::SelectionRect() const {
    if (!layout_ || !HasSelection())
        return {};
    const int from = std::min(anchor_, caret_);
    const int to = std::max(anchor_, caret_);
    const QTextLine first = layout_->lineForTextPosition(from);
    // The selection can outlast a change of text, so its end is limited to the current length.
    const QTextLine last = layout_->lineForTextPosition(std::min(to, static_cast<int>(text_.size())));
    if (!first.isValid() || !last.isValid())
        return {};
    // With the box at y 50, an offset of 20 and a line at y 30, the highlight starts at 60.
    const qreal top = rect_.y() - scrollOffset_ + first.y();
    const qreal bottom = rect_.y() - scrollOffset_ + last.y() + last.height();
    if (first.lineNumber() != last.lineNumber())
        return QRectF(rect_.x(), top, rect_.width(), bottom - top);
    const qreal left = first.cursorToX(from);
    const qreal right = first.cursorToX(to);
    return QRectF(rect_.x() + left, top, right - left, bottom - top);
}

int TextBoxModel::HitTest(QPoint point) const {
    if (!layout_)
        return static_cast<int>(text_.size());
    const qreal x = point.x() - rect_.x();
    const qreal y = point.y() - rect_.y() + std::floor(scrollOffset_);
    for (int i = 0; i < layout_->lineCount(); ++i) {
        const QTextLine line = layout_->lineAt(i);
        // A line owns its top edge but not its bottom one, so a point on the border belongs to the
        // lower line.
        if (y < line.y() || y >= line.y() + line.height())
            continue;
        // A point beside a line's text matches no other line either, so it ends at the text's
        // length.
        if (x < 0 || x >= line.naturalTextWidth())
            continue;
        const int index = line.xToCursor(x, QTextLine::CursorOnCharacter);
        return std::clamp(index, 0, static_cast<int>(text_.size()));
    }
    return static_cast<int>(text_.size());
}

QString TextBoxModel::GetSelectedText() const {
    if (!HasSelection())
        return {};
    // The character at the higher index is not included: anchor 5 and caret 2 give the characters
    // 2 to 4.
    return text_.mid(std::min(anchor_, caret_), std::abs(anchor_ - caret_));
}

void TextBoxModel::ClearSelection() {
    dragging_ = false;
    anchor_ = caret_ = 0;
}

// Anchor and caret start together, so a click without movement selects nothing.
void TextBoxModel::BeginDrag(int index) {
    dragging_ = true;
    anchor_ = caret_ = index;
}

void TextBoxModel::DragTo(int index) {
    if (dragging_)
        caret_ = index;
}

void TextBoxModel::EndDrag() {
    if (!dragging_)
        return;
    dragging_ = false;
    // After a drag the anchor is the lower index, whichever way the pointer moved. During a drag,
    // and after SetSelection, the pair may be in either order, which is why the readers sort it
    // themselves.
    if (anchor_ > caret_)
        std::swap(anchor_, caret_);
}

void TextBoxModel::SetSelection(int anchor, int caret) {
    anchor_ = anchor;
    caret_ = caret;
}

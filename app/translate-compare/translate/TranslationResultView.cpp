/*
 * Stacks the command buttons over a label with the source text and paints the header and close box
 * itself. Button clicks and the undo and redo keys all end in OnCommand, which does the work or
 * quietly accepts the id. The source page is kept as an index and looked up again at each use, so
 * copying reads the selection of that moment and not the text stored by SetSourceText. Painting,
 * hit testing and partial repaints all take the close box from CloseBox(), so they agree at every
 * width.
 */
#include "translate-compare/translate/TranslationResultView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

#include "IPDF_PageText.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "commands/ToolbarCommandTarget.h"
#include "document/UndoManager.h"
#include "translate-compare/translate/TranslateTexts.h"
#include "translate-compare/translate/TranslationWindowParts.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PushButton.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/PageViewItem.h"

namespace {

constexpr int kBackgroundSlot = 31;
constexpr int kTitleSlot = 200;
constexpr int kTextSlot = 206;
constexpr int kLineSlot = 364;
constexpr int kCloseHotSlot = 368;
constexpr float kTitlePoints = 12.0f;
constexpr int kBold = 1;
constexpr int kCloseInset = 7;

// The command id doubles as the id of the button's caption in the constructor.
struct CommandRow {
    int command;
    bool available;
};

// In the order the page shows them; the unavailable ones are greyed with the reason.
constexpr CommandRow kCommands[] = {
    {TranslationResultView::kCopySourceText, true},     {TranslationResultView::kCopyTranslatedText, false},
    {TranslationResultView::kCopyBothTexts, false},     {TranslationResultView::kLockTranslatedText, true},
    {TranslationResultView::kResultShowingMode, false}, {TranslationResultView::kZoom, false},
};

}  // namespace

TranslationResultView::TranslationResultView(PdfView* pageView, QWidget* parent)
    : QWidget(parent), pageView_(pageView) {
    setObjectName(QStringLiteral("TranslationResultView"));
    // Without tracking, moves arrive only while a button is held, and the close box could not
    // light up on hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the background, so paintEvent must fill the whole rectangle before it
    // draws anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QString missing = translate_texts::TranslateText(translate_texts::kResultCommandMissing);
    for (const CommandRow& row : kCommands) {
        auto* button = new PushButton(translate_texts::TranslateText(static_cast<unsigned>(row.command)), this);
        button->SetLook(PushButton::Look::kSecondary);
        button->setEnabled(row.available);
        if (!row.available)
            button->setToolTip(missing);
        const int command = row.command;
        connect(button, &PushButton::clicked, this, [this, command] { OnCommand(command); });
        buttons_.push_back({row.command, button});
    }
    sourceLabel_ = new QLabel(this);
    sourceLabel_->setObjectName(QStringLiteral("TranslationSourceText"));
    sourceLabel_->setWordWrap(true);
    sourceLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Text from a document may contain something like "<b>"; as plain text it is shown literally
    // and not read as markup.
    sourceLabel_->setTextFormat(Qt::PlainText);
    sourceLabel_->setStyleSheet(QStringLiteral("color: %1").arg(QColor::fromRgba(ThemeSlotColor(kTextSlot)).name()));
}

void TranslationResultView::SetSourceText(PageViewItem* item, const QString& text) {
    // Without an item or a page view the index becomes -1. The text is still shown, but
    // SourceItem() then gives null and CopySourceText does nothing.
    sourcePage_ = item && pageView_ ? pageView_->IndexOfPageItem(item) : -1;
    sourceText_ = text;
    sourceLabel_->setText(text);
}

PageViewItem* TranslationResultView::SourceItem() const {
    return pageView_ && sourcePage_ >= 0 ? pageView_->PeekPageItem(sourcePage_) : nullptr;
}

// The result says whether the id belongs to the page, not whether anything happened: undo without
// a document and the greyed commands also return true.
bool TranslationResultView::OnCommand(int command) {
    switch (command) {
    case kCopySourceText: CopySourceText(); return true;
    case kLockTranslatedText: ToggleLockTranslation(); return true;
    case kUndo:
    case kRedo: {
        DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
        UndoManager* undo = document ? document->GetUndoManager() : nullptr;
        // A manager that is not null implies that pageView_ is not null either, which the Repaint
        // call below relies on.
        if (!undo)
            return true;
        if (command == kUndo && undo->CanUndo())
            undo->Undo();
        else if (command == kRedo && undo->CanRedo())
            undo->Redo();
        pageView_->Repaint();
        return true;
    }
    case kCopyTranslatedText:
    case kCopyBothTexts:
    case kResultShowingMode:
    case kZoom: return true;
    default: return false;
    }
}

void TranslationResultView::CopySourceText() {
    PageViewItem* item = SourceItem();
    IPDF_PageText* text = item ? item->GetPageText() : nullptr;
    if (!text)
        return;
    int start = -1;
    int end = -1;
    // Both ends start at -1, so a selection that is not filled in counts as none. Equal ends, such
    // as 5 and 5, count as empty.
    item->GetTextSelection(&start, &end);
    if (start < 0 || end < 0 || start == end)
        return;
    const char16_t* range = text->GetRangeText(start, end);
    // No length is passed, so the range is read up to its terminating zero.
    const QString copied = range ? QString::fromUtf16(range) : QString();
    if (!copied.isEmpty())
        translate::PutTextOnClipboard(copied);
}

void TranslationResultView::ToggleLockTranslation() {
    // Here the lock is just a flag and a button look; other code learns of it through IsLocked().
    locked_ = !locked_;
    // The lock shows in the button's look: the primary look while it holds.
    if (PushButton* button = CommandButton(kLockTranslatedText))
        button->SetLook(locked_ ? PushButton::Look::kPrimary : PushButton::Look::kSecondary);
}

QRect TranslationResultView::CloseBox() const {
    // At a width of 300 the box starts at x = 300 - 16 - 24 = 260 and y = (48 - 24) / 2 = 12.
    return QRect(width() - kMargin - kCloseSide, (kHeaderHeight - kCloseSide) / 2, kCloseSide, kCloseSide);
}

PushButton* TranslationResultView::CommandButton(int command) const {
    const auto row = std::find_if(buttons_.begin(), buttons_.end(),
                                  [command](const CommandButtonRow& r) { return r.command == command; });
    // Ids without a button, such as kUndo, give null, so callers must check.
    return row != buttons_.end() ? row->button : nullptr;
}

void TranslationResultView::Place() {
    const int width = std::max(this->width() - 2 * kMargin, 0);
    // The buttons start at 48 + 16 = 64 and take 40 each with the gap. Six of them bring top to
    // 304, so the label starts at 320 and ends one margin above the bottom edge. Sizes are held at
    // 0 when the page is too small.
    int top = kHeaderHeight + kMargin;
    for (const CommandButtonRow& row : buttons_) {
        row.button->setGeometry(kMargin, top, width, kButtonHeight);
        top += kButtonHeight + kButtonGap;
    }
    sourceLabel_->setGeometry(kMargin, top + kMargin, width, std::max(height() - top - 2 * kMargin, 0));
}

void TranslationResultView::paintEvent(QPaintEvent*) {
    const QString face = ThemeManager::GetInstance()->FaceName();
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(ThemeSlotColor(kBackgroundSlot)));
    TextBoxFormat title;
    title.singleLine = true;
    title.ellipsis = true;
    // At a width of 300 the title gets 260 - 32 = 228 pixels, from 16 up to 244, which leaves one
    // margin free before the close box.
    const QRect titleBox(kMargin, 0, std::max(CloseBox().left() - 2 * kMargin, 0), kHeaderHeight);
    DrawTextInRect(painter, LoadLangString(strings::kTranslationPageTitle), titleBox, title, ThemeSlotColor(kTitleSlot),
                   face, kTitlePoints, kBold);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor box = QColor::fromRgba(ThemeSlotColor(closeBox_.Hot() ? kCloseHotSlot : kBackgroundSlot));
    PaintCloseBox(painter, CloseBox(), box, QColor::fromRgba(ThemeSlotColor(kTitleSlot)), kCloseInset);
    // Smoothing serves the close box alone; the line below it is a plain one-pixel fill on the
    // header's last row.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, kHeaderHeight - 1, width(), 1), QColor::fromRgba(ThemeSlotColor(kLineSlot)));
}

void TranslationResultView::resizeEvent(QResizeEvent*) { Place(); }

void TranslationResultView::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Without a page view Ctrl+P is not consumed here and falls through to the base class.
    if (control && event->key() == Qt::Key_P && pageView_) {
        SendToolbarCommand(pageView_, view_commands::kPrint);
        return;
    }
    if (control && event->key() == Qt::Key_Z) {
        OnCommand(kUndo);
        return;
    }
    if (control && event->key() == Qt::Key_Y) {
        OnCommand(kRedo);
        return;
    }
    // F11 and Esc go on to the panel, which hands them to the page view.
    QWidget::keyPressEvent(event);
}

// Accepting the event keeps the wheel from passing on to the parent widget.
void TranslationResultView::wheelEvent(QWheelEvent* event) { event->accept(); }

void TranslationResultView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        closeBox_.Press(CloseBox(), event->position().toPoint());
}

void TranslationResultView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !closeBox_.Release(CloseBox(), event->position().toPoint()))
        return;
    // The page does not hide itself: the page view owns the panel's state and is asked to close
    // it.
    if (pageView_)
        pageView_->ShowRightPanel(false, right_panel::kTranslation);
}

void TranslationResultView::mouseMoveEvent(QMouseEvent* event) {
    setCursor(Qt::ArrowCursor);
    // Move reports when a repaint is due, so ordinary mouse movement does not redraw the page.
    if (closeBox_.Move(CloseBox(), event->position().toPoint()))
        update(CloseBox());
}

void TranslationResultView::leaveEvent(QEvent*) {
    // The box starts at y = 12, so (-1, -1) is outside it at any width and ends the hover.
    if (closeBox_.Move(CloseBox(), QPoint(-1, -1)))
        update(CloseBox());
}

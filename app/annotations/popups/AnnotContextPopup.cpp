/*
 * Runs four buttons against an annotation held as a reference, not as a pointer. Each action hides
 * the bar, then resolves the reference again, because the annotation may have gone since the bar
 * was shown; if so, the action does nothing. ButtonAt turns mouse points into button indexes, and
 * a press and release on the same index reach Run, which calls the action. Property hands over to
 * one of three popups owned here, each made on first use and given a fresh target at every
 * opening.
 */
#include "annotations/popups/AnnotContextPopup.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "IPDF_Annot.h"
#include "IPDF_PageText.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/popups/AnnotColorPopup.h"
#include "annotations/popups/ShapePropertyPopup.h"
#include "annotations/popups/StrokePropertyPopup.h"
#include "annotations/popups/PopupPlacement.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"

namespace {

constexpr QSize kSize(214, 44);
constexpr int kButtonTop = 8;
constexpr int kButtonWidth = 35;
constexpr int kButtonHeight = 28;
// With a width of 35 the first three buttons are 14 apart (14 + 35 = 49, the next at 63), while
// the last is 19 away (147 to 166) to make room for the separator.
constexpr std::array<int, AnnotContextPopup::kButtonCount> kButtonLefts = {14, 63, 112, 166};

// Icons of the annotation property set.
constexpr int kColorIcon = 1;
constexpr int kDeleteIcon = 2;
constexpr int kCopyIcon = 3;
constexpr int kCommentIcon = 4;
constexpr int kStyleIcon = 5;

constexpr int kBackgroundSlot = 496;
constexpr int kOutlineSlot = 497;
constexpr int kFaceSlot = 452;
constexpr int kHoverSlot = 450;
constexpr uint32_t kSeparatorColor = 0x69C6C6C6;
constexpr float kCorner = 8.0f;

// A marked character is looked for this far around a corner of the marked area.
constexpr float kCharTolerance = 20.0f;

// This is a range test on the type numbers, so a type numbered between highlight and caret is
// included too. Renumbering them would change the tooltip and the icon.
bool IsTextMarkupType(int type) { return type >= kAnnotHighlight && type <= kAnnotCaret; }
// The markup types whose marked text Copy puts on the clipboard.
bool MarksText(int type) { return type >= kAnnotHighlight && type <= kAnnotStrikeOut; }

// The text the markup covers, from the character at its first corner to the one at its
// last; empty when a corner has no character.
QString MarkedText(PageViewItem* item, IPDF_Annot* annotation) {
    IPDF_PageText* text = item->GetPageText();
    if (!text)
        return {};
    // The character lookups below need the page's text, so it is loaded here if it has not been
    // yet.
    if (!text->IsLoaded())
        text->Load();
    FloatPoint first{0, 0};
    FloatPoint last{0, 0};
    annotation->GetCorners(&first, &last);
    const int from = text->GetCharIndexAtPos(first.x, first.y, kCharTolerance, kCharTolerance);
    const int to = text->GetCharIndexAtPos(last.x, last.y, kCharTolerance, kCharTolerance);
    if (from < 0 || to < 0)
        return {};
    const char16_t* range = text->GetRangeText(from, to);
    return range ? QString::fromUtf16(range) : QString();
}

}  // namespace

// The type is read once, here, and a null annotation counts as no text markup. Mouse tracking lets
// the hover follow the pointer with no button held, and strong focus lets the popup receive keys.
AnnotContextPopup::AnnotContextPopup(AnnotWorkspace& workspace, PageViewItem* item, IPDF_Annot* annotation,
                                     QWidget* view)
    : QWidget(view, Qt::Tool | Qt::FramelessWindowHint), workspace_(workspace), ref_(AnnotRef::Of(item, annotation)),
      textMarkup_(annotation && IsTextMarkupType(annotation->GetType())), view_(view) {
    setFixedSize(kSize);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < kButtonCount; ++i)
        buttons_[static_cast<size_t>(i)] =
            QRect(kButtonLefts[static_cast<size_t>(i)], kButtonTop, kButtonWidth, kButtonHeight);
}

// Defined here because the header only forward-declares AnnotPopupWindow, and the unique_ptr
// members need the complete type to destroy their popups.
AnnotContextPopup::~AnnotContextPopup() = default;

QString AnnotContextPopup::ToolTipText(int button) const {
    switch (button) {
    case kCopy: return LoadLangString(textMarkup_ ? strings::kAnnotCopyTextTip : strings::kAnnotCopyTip);
    case kDelete: return LoadLangString(strings::kAnnotDeleteTip);
    case kComment: return LoadLangString(strings::kAnnotAddCommentTip);
    case kProperty: return LoadLangString(strings::kAnnotPropertyTip);
    default: return {};
    }
}

int AnnotContextPopup::IconNumber(int button) const {
    switch (button) {
    case kCopy: return kCopyIcon;
    case kDelete: return kDeleteIcon;
    case kComment: return kCommentIcon;
    case kProperty: return textMarkup_ ? kColorIcon : kStyleIcon;
    default: return 0;
    }
}

// Converts the annotation's page rectangle to view pixels, has PlacePopupNear choose a spot, and
// maps that to the screen, because a tool window is positioned in global coordinates. Nothing is
// shown when the annotation no longer resolves.
void AnnotContextPopup::ShowNear(IntPoint point) {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = ref_.Resolve(&item);
    if (!annotation || !view_)
        return;
    const PageRect r = annotation->GetRect();
    const IntRect anchor = item->PageToDeviceRect(FloatRect{r.left, r.bottom, r.right, r.top});
    const IntRect bounds{0, 0, view_->width(), view_->height()};
    const IntRect placed = PlacePopupNear(anchor, point, width(), height(), bounds, kInset);
    move(view_->mapToGlobal(QPoint(placed.left, placed.top)));
    show();
    raise();
    activateWindow();
}

void AnnotContextPopup::CopyAnnot() {
    hide();
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = ref_.Resolve(&item);
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (!annotation || !document)
        return;
    if (MarksText(annotation->GetType())) {
        const QString text = MarkedText(item, annotation);
        // The copy right is asked for only once there is text, so markup without characters raises
        // no request. A refusal leaves the clipboard as it was.
        if (!text.isEmpty() && EnsureDocumentRight(document, DocumentRight::Copy, view_))
            QApplication::clipboard()->setText(text);
        return;
    }
    // The workspace clipboard is given the document, not the annotation, so the check keeps a bar
    // whose annotation was deselected from copying something else.
    if (document->IsSelected(annotation))
        workspace_.Clipboard().Copy(document);
}

// The deletion is told the document but not the annotation. Without the selection check, a bar
// left over from an earlier selection could remove other annotations.
void AnnotContextPopup::DeleteAnnot() {
    hide();
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = ref_.Resolve(&item);
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    if (annotation && document && document->IsSelected(annotation))
        DeleteSelectedAnnotations(workspace_.Host(), document, view_);
}

void AnnotContextPopup::AddComment() {
    hide();
    PageViewItem* item = nullptr;
    if (IPDF_Annot* annotation = ref_.Resolve(&item))
        workspace_.Popups().OpenNote(item, annotation, IntPoint{0, 0});
}

// Chooses the slot by annotation type and fills it if it is empty. A null result comes with the
// bar already hidden; a popup that is returned stays owned by this object.
AnnotPopupWindow* AnnotContextPopup::ShowPropertyPopup() {
    const QPoint corner = pos();
    hide();
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = ref_.Resolve(&item);
    if (!annotation)
        return nullptr;
    const AnnotPopupTarget target = AnnotPopupTarget::ForAnnotation(workspace_.Host(), item, annotation);
    std::unique_ptr<AnnotPopupWindow>* slot = nullptr;
    switch (annotation->GetType()) {
    case kAnnotText:
    case kAnnotHighlight:
    case kAnnotUnderline:
    case kAnnotSquiggly:
    case kAnnotStrikeOut:
    case kAnnotCaret:
        slot = &colorPopup_;
        if (!*slot)
            *slot = std::make_unique<AnnotColorPopup>(target, view_);
        break;
    case kAnnotLine:
    case kAnnotPolyLine:
    case kAnnotInk:
        slot = &strokePopup_;
        if (!*slot)
            *slot = std::make_unique<StrokePropertyPopup>(target, view_);
        break;
    case kAnnotSquare:
    case kAnnotCircle:
    case kAnnotPolygon:
        slot = &shapePopup_;
        if (!*slot)
            *slot = std::make_unique<ShapePropertyPopup>(target, view_);
        break;
    default: return nullptr;
    }
    shown_ = slot->get();
    // A popup kept from an earlier click still has its old target, so the new one is set at every
    // opening, before the window is shown.
    shown_->SetTarget(target);
    shown_->move(corner);
    shown_->show();
    shown_->raise();
    shown_->activateWindow();
    return shown_;
}

// The popup opened last, which may no longer be visible; null until one has been opened.
AnnotPopupWindow* AnnotContextPopup::PropertyPopup() const { return shown_; }

// The first button covers x 14 to 48 and y 8 to 35, so a point at x = 50 lies in the gap before 63
// and gives kNone.
int AnnotContextPopup::ButtonAt(QPoint point) const {
    for (int i = 0; i < kButtonCount; ++i) {
        if (buttons_[static_cast<size_t>(i)].contains(point))
            return i;
    }
    return kNone;
}

void AnnotContextPopup::Run(int button) {
    switch (button) {
    case kCopy: CopyAnnot(); break;
    case kDelete: DeleteAnnot(); break;
    case kComment: AddComment(); break;
    case kProperty: ShowPropertyPopup(); break;
    default: break;
    }
}

// Theme changes and tooltips are finished here, while a deactivation hides the popup and still
// goes on to QWidget.
bool AnnotContextPopup::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType()) {
        update();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int button = ButtonAt(help->pos());
        // Passing the button's rectangle makes Qt drop the tip once the pointer leaves that
        // button, so it cannot linger over its neighbour.
        if (button == kNone)
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), ToolTipText(button), this, ButtonRect(button));
        return true;
    }
    if (event->type() == QEvent::WindowDeactivate)
        hide();
    return QWidget::event(event);
}

void AnnotContextPopup::paintEvent(QPaintEvent*) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    FillSolidRect(painter, rect(), theme->Color(kBackgroundSlot), false);
    DrawRoundRect(painter, rect().adjusted(1, 1, -2, -2), kCorner, 1.0f, theme->Color(kOutlineSlot), true,
                  theme->Color(kFaceSlot));
    for (int i = 0; i < kButtonCount; ++i) {
        const QRect& r = buttons_[static_cast<size_t>(i)];
        if (i == hover_)
            DrawRoundRect(painter, r, kCorner, 2.0f, theme->Color(kHoverSlot), true, theme->Color(kHoverSlot));
        if (const QImage* icon = theme->GetAnnotationPropertyIcon(IconNumber(i))) {
            // The size is in logical pixels, so an icon 48 pixels wide with a ratio of 2 is
            // centred as 24 wide.
            const QSizeF size = icon->deviceIndependentSize();
            painter.drawImage(
                QPointF(r.left() + (r.width() - size.width()) / 2, r.top() + (r.height() - size.height()) / 2), *icon);
        }
    }
    const QRect& comment = buttons_[kComment];
    const QRect& property = buttons_[kProperty];
    // Centres the line in the gap. QRect's right() is the last pixel inside, here 146, so the gap
    // starts at 147 and x = 147 + (166 - 146 - 1) / 2 = 156.
    const int x = comment.right() + 1 + (property.left() - comment.right() - 1) / 2;
    DrawRoundCapLine(painter, kSeparatorColor, 1.0f, x, comment.top(), x, comment.bottom());
}

void AnnotContextPopup::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const int button = ButtonAt(event->position().toPoint()); button != kNone)
            pressed_ = button;
    }
    QWidget::mousePressEvent(event);
}

void AnnotContextPopup::mouseReleaseEvent(QMouseEvent* event) {
    const int button = ButtonAt(event->position().toPoint());
    // The press is copied and cleared first, so a release anywhere, on a button or not, leaves no
    // old press behind to match a later one.
    const int pressed = pressed_;
    pressed_ = kNone;
    if (event->button() == Qt::LeftButton && button != kNone && button == pressed) {
        Run(button);
        // The popup is still used after the action returns, so an action may hide it but must not
        // destroy it.
        update();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void AnnotContextPopup::mouseMoveEvent(QMouseEvent* event) {
    const int hover = ButtonAt(event->position().toPoint());
    if (hover != hover_) {
        hover_ = hover;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void AnnotContextPopup::leaveEvent(QEvent* event) {
    if (hover_ != kNone) {
        hover_ = kNone;
        update();
    }
    QWidget::leaveEvent(event);
}

void AnnotContextPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    // Alt pressed alone is not forwarded and leaves the popup open.
    if (event->key() == Qt::Key_Alt || !view_)
        return;
    // The view's keys act on the selection; a key it used ends the popup.
    event->setAccepted(false);
    // Key events start out accepted. With the flag cleared beforehand, finding it set afterwards
    // means that a handler took the key; otherwise unused keys would close the popup too.
    QCoreApplication::sendEvent(view_, event);
    if (event->isAccepted())
        hide();
}

/*
 * Paints and hit-tests a small bar of icon buttons, a divider, a labelled button and a menu arrow
 * over a view. Layout fills rects_, and the index into it is what painting, hit testing, tooltips
 * and commands share. A press and release on one button, or a choice from the arrow's menu, hands
 * a command number to run_. While shown, the bar filters the whole application's events so that a
 * press elsewhere hides it; Escape and losing the focus hide it as well.
 */
#include "toolbars/floating/FloatingViewToolbar.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <QPointer>

#include <algorithm>

#include "base/lang/LanguageLayer.h"
#include "base/host/AppHostCore.h"
#include "toolbars/floating/SelectionCommands.h"
#include "translate-compare/translate/TranslateTexts.h"
#include "ui/DrawingHelpers.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/OverlayShadows.h"
#include "view/PdfView.h"

namespace {

// Numbers ending in Slot are looked up in the theme: kLabelSizeSlot gives a font size, the others
// colours.
constexpr int kBackgroundSlot = 496;
constexpr int kBorderSlot = 497;
constexpr int kLabelSizeSlot = 498;
constexpr int kHotSlot = 501;
constexpr int kDividerSlot = 22;
constexpr int kLabelSlot = 207;
constexpr int kEdge = 10;  // the first button's left and top
constexpr int kLabelImageSide = 24;
// Room in the labelled button besides its text and the image gap: 4 on the left, 24 for the image
// and 4 on the right.
constexpr int kLabelPadding = 32;
constexpr int kMenuArrowWidth = 18;
constexpr int kChevronHalfWidth = 4;
constexpr int kChevronHeight = 3;
constexpr qreal kUnavailableOpacity = 0.4;

// Tooltip string ids of the icon buttons.
constexpr unsigned kTooltips[FloatingViewToolbar::kIconButtons] = {12850, 12851, 12852, 12849, 12787, 34331, 57634};

// True only for a PdfView whose host has a translateSelection function; any other parent widget
// gives false.
bool CanTranslate(QWidget* view) {
    const auto* pageView = qobject_cast<PdfView*>(view);
    return pageView && pageView->Host().GetTranslationWorkflows().translateSelection;
}

// The words of an entry of the labelled button's menu.
QString MenuLabel(int command) {
    // Two commands have words of their own. For the rest the command number is also the string id,
    // so a new menu command needs a string under its number or a case here.
    switch (command) {
    case selection_command::kExplain: return translate_texts::TranslateText(translate_texts::kExplainTitle);
    case selection_command::kSummarize: return translate_texts::TranslateText(translate_texts::kSummaryTitle);
    default: return LoadLangString(static_cast<unsigned>(command));
    }
}

}  // namespace

// Both reasons are worked out once, here, so a bar already made does not notice translation
// becoming available later. The reason for kExplain stands for the whole menu.
FloatingViewToolbar::FloatingViewToolbar(QWidget* view, CommandSink run, int labelledCommand)
    : QWidget(view), run_(std::move(run)), labelledCommand_(labelledCommand),
      labelledReason_(selection_command::UnavailableReason(labelledCommand, CanTranslate(view))),
      menuReason_(selection_command::UnavailableReason(selection_command::kExplain, CanTranslate(view))) {
    // Needed for the hover highlight: otherwise moves arrive only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The box is painted inside these margins, while the button positions count from the widget's
    // own corner.
    setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    hide();
    LoadImages();
    Layout();
}

FloatingViewToolbar::~FloatingViewToolbar() {
    // Needed besides hideEvent: once this destructor has run, hiding in the base class no longer
    // reaches this class's hideEvent.
    qApp->removeEventFilter(this);
    UnregisterShadowOwner(this);
}

void FloatingViewToolbar::LoadImages() {
    ThemeManager* theme = ThemeManager::GetInstance();
    images_.clear();
    theme->LoadTextSelectionBarIconsInto(images_);
    labelImage_ = theme->RenderAiAssistantIcon(kLabelImageSide, kLabelImageSide);
}

QString FloatingViewToolbar::Label() const { return LoadLangString(static_cast<unsigned>(labelledCommand_)); }

// Appends the rectangles in the order of the index constants: icons, divider, labelled button,
// arrow. A change of order must be made in both. With a side of 32 and a gap of 4 the icons start
// at x 10, 46, 82 and so on.
void FloatingViewToolbar::Layout() {
    ThemeManager* theme = ThemeManager::GetInstance();
    const int side = theme->GetViewToolbarButtonSize();
    const int gap = theme->GetViewToolbarButtonGap();
    const int divider = theme->GetViewToolbarDividerWidth();
    const int textGap = theme->GetViewToolbarImageTextGap();
    rects_.clear();
    int x = kEdge;
    for (int i = 0; i < kIconButtons; ++i) {
        rects_.emplace_back(x, kEdge, side, side);
        x += side + gap;
    }
    const QRect last = rects_.back();
    // Starts at the last icon's right edge, not at x, which already has another gap added.
    rects_.emplace_back(last.x() + last.width(), kEdge, divider, side);
    const int labelWidth = MeasureText(Label(), theme->FaceName(), theme->FontSize(kLabelSizeSlot), 0).width();
    // This reference, like the one after it, is read only for the arguments of the next
    // emplace_back. Those are computed before the vector grows; afterwards the reference may
    // dangle.
    const QRect& div = rects_.back();
    rects_.emplace_back(div.x() + div.width() + 1, kEdge, labelWidth + textGap + kLabelPadding, side);
    const QRect& labelled = rects_.back();
    rects_.emplace_back(labelled.x() + labelled.width(), kEdge, kMenuArrowWidth, side);
}

// Lays out again first, so the current label and theme sizes count. With a side of 32 the height
// is 10 + 32 + 10 = 52.
QSize FloatingViewToolbar::GetIdealSize() {
    Layout();
    const QRect& last = rects_.back();
    return {last.x() + last.width() + kEdge, last.y() + last.height() + kEdge};
}

// An index out of range gives an empty rectangle, so hot_ may be passed even when it is -1.
QRect FloatingViewToolbar::ButtonRect(int index) const {
    return index >= 0 && index < static_cast<int>(rects_.size()) ? rects_[static_cast<size_t>(index)] : QRect();
}

// 0 for the divider, the arrow and no button; the arrow opens the menu instead of running a
// command.
int FloatingViewToolbar::CommandOf(int index) const {
    if (index >= 0 && index < kIconButtons)
        return kCommands[index];
    return index == kLabelled ? labelledCommand_ : 0;
}

// Returns a reference, so buttons without a reason share one static empty string.
const QString& FloatingViewToolbar::ReasonOf(int index) const {
    static const QString none;
    return index == kLabelled ? labelledReason_ : index == kMenuArrow ? menuReason_ : none;
}

// An empty reason means available. That also holds for -1 and the divider, so callers check the
// index themselves.
bool FloatingViewToolbar::IsCommandAvailable(int index) const { return ReasonOf(index).isEmpty(); }

int FloatingViewToolbar::IndexAt(QPoint point) const {
    for (int i = 0; i < static_cast<int>(rects_.size()); ++i)
        if (i != kDivider && rects_[static_cast<size_t>(i)].contains(point))
            return i;
    return -1;
}

// Works on the visible box, the size less its margins, and adds the margins back at the end.
// Example: a 320 x 72 bar with margin 10 has a 300 x 52 box. For a selection at (100, 100) of 200
// x 20, the pointer at (290, 118) and bounds of 800 x 600 from the origin, the box goes below at y
// 128 and is centred on x 200, so its left is 50 and the result is at (40, 118).
QRect FloatingViewToolbar::PlaceNear(const QRect& anchor, QPoint pointer, QSize size, const QRect& bounds, int margin) {
    margin = std::max(margin, 0);
    constexpr int kGap = 8;
    const int w = size.width() - 2 * margin;
    const int h = size.height() - 2 * margin;
    if (w <= 0 || h <= 0)
        return {anchor.topLeft(), size};
    const int boundsRight = bounds.x() + bounds.width();
    const int boundsBottom = bounds.y() + bounds.height();
    const int anchorBottom = anchor.y() + anchor.height();
    const auto fits = [&](int top) { return top >= bounds.y() + kGap && top + h <= boundsBottom - kGap; };
    const auto clampX = [&](int left) {
        // The right limit is applied last, so it wins when the box is wider than the bounds.
        left = std::max(left, bounds.x() + kGap);
        if (left + w > boundsRight - kGap)
            left = boundsRight - kGap - w;
        return left;
    };
    // The side of the selection nearer the pointer is tried first; a tie goes above.
    const bool nearerBottom = std::abs(pointer.y() - anchorBottom) < std::abs(pointer.y() - anchor.y());
    const int below = anchorBottom + kGap;
    const int above = anchor.y() - h - kGap;
    int top = nearerBottom ? below : above;
    bool placed = fits(top);
    if (!placed) {
        top = nearerBottom ? above : below;
        placed = fits(top);
    }
    int left = 0;
    if (placed) {
        // A selection at least twice as wide as the box is centred on the pointer instead, as its
        // middle may be far from where the user is.
        const int centre = anchor.width() < 2 * w ? anchor.x() + anchor.width() / 2 : pointer.x();
        left = clampX(centre - w / 2);
    } else {
        // Reached when the box fits neither below nor above, as with a tall selection. It goes to
        // the right, else to the left, else over the selection at the pointer, and its height
        // follows the pointer within the bounds.
        left = anchor.x() + anchor.width() + kGap;
        if (left + w > boundsRight - kGap)
            left = anchor.x() - w - kGap;
        if (left < bounds.x() + kGap)
            left = clampX(pointer.x() - w / 2);
        top = std::max(pointer.y() - h / 2, bounds.y() + kGap);
        if (top + h > boundsBottom - kGap)
            top = boundsBottom - kGap - h;
    }
    return {QPoint(left - margin, top - margin), size};
}

bool FloatingViewToolbar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = IndexAt(help->pos());
        // Icon buttons show their name. The labelled button and the arrow show a tip only when
        // unavailable, giving the reason.
        if (index >= 0 && index < kIconButtons)
            QToolTip::showText(help->globalPos(), LoadLangString(kTooltips[index]), this, ButtonRect(index));
        else if (index >= kLabelled && !ReasonOf(index).isEmpty())
            QToolTip::showText(help->globalPos(), ReasonOf(index), this, ButtonRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == ThemeChangedEventType() || event->type() == QEvent::ApplicationPaletteChange) {
        LoadImages();
        update();
    }
    return QWidget::event(event);
}

void FloatingViewToolbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void FloatingViewToolbar::paintEvent(QPaintEvent*) {
    ThemeManager* theme = ThemeManager::GetInstance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect inner = contentsRect();
    // The alpha bits are forced on, so the page never shows through the box.
    DrawRoundRect(painter, inner, 6, 1, theme->Color(kBorderSlot), true, theme->Color(kBackgroundSlot) | 0xFF000000u);
    for (int i = 0; i < kIconButtons; ++i) {
        const QRect& r = rects_[static_cast<size_t>(i)];
        if (i == hot_)
            DrawRoundRect(painter, r, 8, 1, theme->Color(kHotSlot), true, theme->Color(kHotSlot));
        // With an icon missing or null the button stays blank but still works.
        if (i < static_cast<int>(images_.size()) && !images_[static_cast<size_t>(i)].isNull()) {
            const QImage& image = images_[static_cast<size_t>(i)];
            // Logical size, so high-resolution icons centre properly: 48 pixels at ratio 2 count
            // as 24, which leaves 4 on each side of a 32 button.
            const QSize size = image.deviceIndependentSize().toSize();
            painter.drawImage(QPoint(r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2),
                              image);
        }
    }
    const QRect& divider = rects_[kDivider];
    const int x = divider.x() + divider.width() / 2;
    DrawRoundCapLine(painter, theme->Color(kDividerSlot), 1.0f, x, divider.y(), x, divider.y() + divider.height());
    const QRect& labelled = rects_[kLabelled];
    if (hot_ == kLabelled && IsCommandAvailable(kLabelled))
        DrawRoundRect(painter, labelled, 8, 1, theme->Color(kHotSlot), true, theme->Color(kHotSlot));
    // A command this version cannot run is shown faded.
    if (!IsCommandAvailable(kLabelled))
        painter.setOpacity(kUnavailableOpacity);
    int textLeft = labelled.x() + 4;
    if (!labelImage_.isNull()) {
        const QSize size = labelImage_.deviceIndependentSize().toSize();
        painter.drawImage(QPoint(textLeft, labelled.y() + (labelled.height() - size.height()) / 2), labelImage_);
        textLeft += size.width() + theme->GetViewToolbarImageTextGap();
    }
    TextBoxFormat format;
    DrawTextInRect(painter, Label(),
                   QRectF(textLeft, labelled.y(), labelled.x() + labelled.width() - textLeft, labelled.height()),
                   format, theme->Color(kLabelSlot), theme->FaceName(), theme->FontSize(kLabelSizeSlot), 0);
    // Opacity stays set on the painter, so it is put back before the arrow, whose availability is
    // judged separately.
    painter.setOpacity(1.0);

    // The arrow of the labelled button's menu: a chevron pointing down.
    const QRect& arrow = rects_[kMenuArrow];
    if (hot_ == kMenuArrow && IsCommandAvailable(kMenuArrow))
        DrawRoundRect(painter, arrow, 8, 1, theme->Color(kHotSlot), true, theme->Color(kHotSlot));
    if (!IsCommandAvailable(kMenuArrow))
        painter.setOpacity(kUnavailableOpacity);
    // The tip lies 3 / 2 + 1 = 2 below the centre and the arms start 3 higher, so the chevron
    // spans from 1 above to 2 below.
    const QPoint tip = arrow.center() + QPoint(0, kChevronHeight / 2 + 1);
    DrawRoundCapLine(painter, theme->Color(kLabelSlot), 1.5f, tip.x() - kChevronHalfWidth, tip.y() - kChevronHeight,
                     tip.x(), tip.y());
    DrawRoundCapLine(painter, theme->Color(kLabelSlot), 1.5f, tip.x(), tip.y(), tip.x() + kChevronHalfWidth,
                     tip.y() - kChevronHeight);
    painter.setOpacity(1.0);
}

void FloatingViewToolbar::mouseMoveEvent(QMouseEvent* event) {
    const int index = IndexAt(event->position().toPoint());
    if (index != hot_) {
        const QRect old = ButtonRect(hot_);
        hot_ = index;
        // Repaints just the old and new buttons, 2 pixels wider for the smoothed outline.
        update(old.united(ButtonRect(hot_)).adjusted(-2, -2, 2, 2));
    }
    QWidget::mouseMoveEvent(event);
}

void FloatingViewToolbar::leaveEvent(QEvent* event) {
    hot_ = -1;
    update();
    QWidget::leaveEvent(event);
}

void FloatingViewToolbar::mousePressEvent(QMouseEvent* event) {
    // Taken here: the page view under the toolbar sees none of its presses.
    pressPoint_ = event->position().toPoint();
    event->accept();
}

void FloatingViewToolbar::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint release = event->position().toPoint();
    const int index = IndexAt(release);
    // Dragging off a button before letting go cancels the click.
    const bool samePress = index >= 0 && rects_[static_cast<size_t>(index)].contains(pressPoint_);
    // Lies outside every button, so a release without a press of its own matches none.
    pressPoint_ = QPoint(-1, -1);
    event->accept();
    if (!samePress || !IsCommandAvailable(index))
        return;
    // Nothing may use the bar's members after this, since it can be gone once the menu closes.
    if (index == kMenuArrow)
        ShowMenu();
    else if (run_)
        run_(CommandOf(index));
}

void FloatingViewToolbar::ShowMenu() {
    PopupMenu menu(this);
    for (int command : kMenuCommands)
        menu.AppendItem(MenuLabel(command), command);
    const QRect labelled = rects_[kLabelled];
    const QPoint below = mapToGlobal(QPoint(labelled.x(), labelled.y() + labelled.height()));
    // The menu takes the focus from the toolbar, which hides; it may go meanwhile.
    const QPointer<FloatingViewToolbar> alive = this;
    const int chosen = menu.TrackPopup(0, below.x(), below.y());
    // alive is tested first because run_ is a member; a result of 0 or less runs nothing.
    if (alive && chosen > 0 && run_)
        run_(chosen);
}

void FloatingViewToolbar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FloatingViewToolbar::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    hide();
}

void FloatingViewToolbar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Presses on windows that take no focus (the tool pane's buttons) reach the filter too.
    qApp->installEventFilter(this);
    // Only a view registered as an overlay owner gets the shadow drawn for the bar.
    if (QWidget* view = parentWidget(); IsRegisteredOverlayOwner(view))
        UpdateOwnerShadow(view, this, kShadowKind, kShadowRadius);
}

void FloatingViewToolbar::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool FloatingViewToolbar::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends a press to window objects as well as widgets; only the widget's copy is looked at.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // The press may belong to any widget, so its global position is mapped into the bar.
        const QPoint at = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        if (!rect().contains(at))
            hide();
    }
    // The press is not swallowed, so the click that hides the bar still does its work where it
    // landed.
    return QWidget::eventFilter(watched, event);
}

/*
 * Runs the page choice panel around choice_, which the control handlers update as the user goes
 * along and accept() rebuilds from the controls. SetRange fills choice_ and keeps a copy in
 * saved_, which reject() puts back. SetPageCount comes before SetRange, because the stored range
 * is read against the page count. Each change of run or subset is tested with SubsetFitsRange; one
 * that fails is undone or reset, and the reason goes into the problem label. DoModal places the
 * panel and captures the screen under it, which paintEvent then draws round the panel.
 */
#include "pages/PageRangeDialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QScreen>

#include <algorithm>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "ui/DrawingHelpers.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DropDownItem.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/ImageButton.h"

namespace {

// Theme slots of the panel.
constexpr int kFrameFillSlot = 31;
constexpr int kOutlineSlot = 102;
constexpr int kEditFillSlot = 106;
constexpr int kStepHoverSlot = 128;
constexpr int kStepPressedSlot = 130;
constexpr int kTextSlot = 199;

// Layout, in pixels.
constexpr int kWidth = 250;
constexpr int kHeight = 170;
constexpr int kPanelInset = 4;
constexpr int kShadowInset = 6;
constexpr int kCorner = 6;
constexpr int kLeft = 18;
constexpr int kRowHeight = 28;
constexpr int kRangeTop = 18;
constexpr int kPagesTop = 56;
constexpr int kSubsetTop = 94;
constexpr int kProblemTop = 128;
constexpr int kProblemHeight = 34;
constexpr int kEditWidth = 72;
constexpr int kStepWidth = 14;
// How far the plate drawn behind an edit and its step buttons reaches beyond them on each side.
constexpr int kFrameGrowth = 2;
constexpr float kTextPoints = 9.0f;
// The chevrons of the step buttons: pages of the drop-arrow icons.
constexpr int kDownArrowPage = 0;
constexpr int kUpArrowPage = 1;
constexpr int kArrowWidth = 10;
constexpr int kArrowHeight = 6;

const ThemeManager& Theme() { return *ThemeManager::GetInstance(); }
QColor Slot(int slot) { return QColor::fromRgba(Theme().Color(slot)); }

// Why the subset leaves no page of a run that is the single page `page`.
QString NoPageOfSubset(int subset, int page) {
    const bool even = subset == PagerangeChoice::kEvenOnly;
    return LoadLangString(even ? strings::kNoEvenPageInRange : strings::kNoOddPageInRange).arg(page);
}

// kCorner is the width of the whole corner arc, so the radius is half of it: 3 pixels.
QPainterPath Rounded(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, kCorner / 2.0, kCorner / 2.0);
    return path;
}

SkinnedEdit* NewPageEdit(int id, QWidget* parent, const QRect& place) {
    auto* edit = new SkinnedEdit(parent);
    SetControlId(edit, id);
    edit->SetEdgeFrame(false);
    edit->SetCentredText(true, true);
    // At most six digits can be typed, which fits an int. An empty text is valid too, so the user
    // can clear the edit and start again.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), edit));
    edit->setGeometry(place);
    return edit;
}

ComboBox* NewSelector(int id, QWidget* parent, int top, std::initializer_list<unsigned> rows) {
    auto* selector = new ComboBox(parent);
    selector->SetControlId(id);
    SetControlId(selector, id);
    selector->setGeometry(kLeft, top, kWidth - 2 * kLeft, kRowHeight);
    // Each row carries the id of its text as data, by which OnRangeSelected tells the rows apart.
    for (const unsigned textId : rows)
        selector->AddString(LoadLangString(textId))->SetData(static_cast<int>(textId));
    return selector;
}

}  // namespace

PageRangeDialog::PageRangeDialog(QWidget* parent) : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint) {
    // The click outside that closes the panel goes no further.
    setAttribute(Qt::WA_NoMouseReplay);
    setFixedSize(kWidth, kHeight);
    setFont(MakeUiFont(Theme().FaceName(), kTextPoints, kFontRegular));

    range_ = NewSelector(kRangeSelectorId, this, kRangeTop, {strings::kAllPages, strings::kCustomizeRange});
    // Counted from the right edge: 250 - 18 - 14 - 72 = 146, so the last page's step buttons end
    // at the right margin.
    const int lastLeft = kWidth - kLeft - kStepWidth - kEditWidth;
    firstEdit_ = NewPageEdit(kFirstPageEditId, this, QRect(kLeft, kPagesTop, kEditWidth, kRowHeight));
    lastEdit_ = NewPageEdit(kLastPageEditId, this, QRect(lastLeft, kPagesTop, kEditWidth, kRowHeight));
    firstUp_ = NewStepButton(kFirstPageUpId);
    firstDown_ = NewStepButton(kFirstPageDownId);
    lastUp_ = NewStepButton(kLastPageUpId);
    lastDown_ = NewStepButton(kLastPageDownId);
    // The two step buttons share the height of the row, 14 pixels each.
    const int half = kRowHeight / 2;
    firstUp_->setGeometry(kLeft + kEditWidth, kPagesTop, kStepWidth, half);
    firstDown_->setGeometry(kLeft + kEditWidth, kPagesTop + half, kStepWidth, half);
    lastUp_->setGeometry(lastLeft + kEditWidth, kPagesTop, kStepWidth, half);
    lastDown_->setGeometry(lastLeft + kEditWidth, kPagesTop + half, kStepWidth, half);
    ApplyStepButtonLook();
    subset_ = NewSelector(kSubsetSelectorId, this, kSubsetTop,
                          {strings::kAllPagesInRange, strings::kEvenPagesOnly, strings::kOddPagesOnly});

    // Made before any handler can run, since the handlers write to this label through ShowProblem.
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    problem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    problem_->setGeometry(kLeft, kProblemTop, kWidth - 2 * kLeft, kProblemHeight);

    connect(range_, &ComboBox::SelectionChanged, this, &PageRangeDialog::OnRangeSelected);
    connect(subset_, &ComboBox::SelectionChanged, this, &PageRangeDialog::OnSubsetSelected);
    // textChanged also reports a setText from code, so stepping passes through OnFirstPageTyped as
    // well. The last page's edit uses textEdited, which reports the user's typing alone; its
    // number is read from the edit when needed.
    connect(firstEdit_, &QLineEdit::textChanged, this, &PageRangeDialog::OnFirstPageTyped);
    connect(lastEdit_, &QLineEdit::textEdited, this, [this] { ShowProblem({}); });
    connect(firstUp_, &QAbstractButton::clicked, this, [this] { StepFirstPage(1); });
    connect(firstDown_, &QAbstractButton::clicked, this, [this] { StepFirstPage(-1); });
    connect(lastUp_, &QAbstractButton::clicked, this, [this] { StepLastPage(1); });
    connect(lastDown_, &QAbstractButton::clicked, this, [this] { StepLastPage(-1); });
    LocalizeDialog(this, kDialogId);
    RefreshControls();
}

ImageButton* PageRangeDialog::NewStepButton(int id) {
    auto* button = new ImageButton(this);
    SetControlId(button, id);
    // Without focus of their own, the buttons leave the keyboard focus where it was when they are
    // clicked.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void PageRangeDialog::ApplyStepButtonLook() {
    auto chevron = [](int page) {
        QImage image = Theme().RenderPdfResourcePage(icon_resource::kDropArrows, page, kArrowWidth, kArrowHeight);
        Theme().InvertGreyBitmapIfDark(image);
        return image;
    };
    const QImage up = chevron(kUpArrowPage);
    const QImage down = chevron(kDownArrowPage);
    // The same picture serves all four states; hovering and pressing show in the fill colours set
    // below.
    for (ImageButton* button : {firstUp_, lastUp_})
        button->SetImages(up, up, up, up);
    for (ImageButton* button : {firstDown_, lastDown_})
        button->SetImages(down, down, down, down);

    ImageButton::Colors colors;
    colors.background = Theme().Color(kEditFillSlot);
    colors.fill[ImageButton::kNormal] = Theme().Color(kEditFillSlot);
    colors.fill[ImageButton::kHover] = Theme().Color(kStepHoverSlot);
    colors.fill[ImageButton::kChecked] = Theme().Color(kStepPressedSlot);
    for (ImageButton* button : {firstUp_, firstDown_, lastUp_, lastDown_})
        button->SetColors(colors);
}

ImageButton* PageRangeDialog::StepButton(int id) const {
    switch (id) {
    case kFirstPageUpId: return firstUp_;
    case kFirstPageDownId: return firstDown_;
    case kLastPageUpId: return lastUp_;
    case kLastPageDownId: return lastDown_;
    default: return nullptr;
    }
}

// A new count resets the edits to the whole document, 1 and 10 for ten pages. The same count again
// leaves what they hold alone.
void PageRangeDialog::SetPageCount(int count) {
    if (count == pageCount_)
        return;
    pageCount_ = count;
    lastEdit_->setText(QString::number(count));
    firstEdit_->setText(QStringLiteral("1"));
}

void PageRangeDialog::SetRange(int first, int last, bool odd, bool even) {
    choice_ = ChoiceFromStoredRange({first, last, odd, even}, pageCount_, choice_.subset);
    // Copied before RefreshControls, which may reset a subset that does not fit the run; Cancel
    // thus returns the range as it was set.
    saved_ = choice_;
    RefreshControls();
}

void PageRangeDialog::RefreshControls() {
    // Without a valid run the edits keep their text. The order below matters when going from 2-3
    // to 8-9: with the first page set first, OnFirstPageTyped would cut 8 down to the old last
    // page, 3.
    if (choice_.firstPage > 0 && choice_.lastPage >= choice_.firstPage) {
        // The last page first, so that the first page is never held below an older last page.
        lastEdit_->setText(QString::number(choice_.lastPage));
        firstEdit_->setText(QString::number(choice_.firstPage));
    }
    subset_->SetCurSel(choice_.subset);
    // Runs after the edits are filled, because it reads the run from them to test the subset.
    OnSubsetSelected();
    SetCustomEnabled(!choice_.allPages);
    range_->SetCurSel(choice_.allPages ? kAllPagesRow : kCustomizeRow);
}

void PageRangeDialog::SetCustomEnabled(bool enabled) {
    const std::initializer_list<QWidget*> custom = {firstEdit_, lastEdit_, firstUp_, firstDown_, lastUp_, lastDown_};
    for (QWidget* control : custom)
        control->setEnabled(enabled);
    update();
}

// Switches choice_.allPages at once, since OnSubsetSelected depends on it. A missing or unknown
// row changes nothing.
void PageRangeDialog::OnRangeSelected() {
    const DropDownItem* item = range_->GetSelectedItem();
    if (!item)
        return;
    if (item->GetData() == static_cast<int>(strings::kAllPages))
        choice_.allPages = true;
    else if (item->GetData() == static_cast<int>(strings::kCustomizeRange))
        choice_.allPages = false;
    else
        return;
    ShowProblem({});
    SetCustomEnabled(!choice_.allPages);
}

// Gives 0 for an empty edit, which no real page has, as pages count from 1.
int PageRangeDialog::EditNumber(const SkinnedEdit* edit) const {
    bool ok = false;
    const int number = edit->text().toInt(&ok);
    return ok ? number : 0;
}

void PageRangeDialog::OnSubsetSelected() {
    const int subset = subset_->GetCurSel();
    if (subset < 0)
        return;
    choice_.subset = subset;
    // Every page of the document is checked as a range of its own.
    const int first = choice_.allPages ? 1 : EditNumber(firstEdit_);
    const int last = choice_.allPages ? pageCount_ : EditNumber(lastEdit_);
    // A subset that fits is kept and clears an older message. Otherwise, as with odd pages in the
    // run 4-4, the selector goes back to all pages in the range.
    if (SubsetFitsRange(subset, first, last))
        return ShowProblem({});
    choice_.subset = PagerangeChoice::kAllInRange;
    subset_->SetCurSel(PagerangeChoice::kAllInRange);
    // Shown after the selector is reset: if SetCurSel raises SelectionChanged, this handler runs
    // again and could clear the message. The last page stands for the run, which is a single page
    // here.
    ShowProblem(NoPageOfSubset(subset, last));
}

void PageRangeDialog::OnFirstPageTyped() {
    // An empty edit is let through so that the user can delete the number before typing another.
    if (range_->GetCurSel() != kCustomizeRow || firstEdit_->text().isEmpty())
        return;
    ShowProblem({});
    const int last = EditNumber(lastEdit_);
    // Held between 1 and the last page, or the page count while the last edit is empty: with last
    // page 7, 12 becomes 7 and 0 becomes 1. The outer max keeps the upper bound at 1 or more, as
    // std::clamp needs bounds in order.
    const int number = std::clamp(EditNumber(firstEdit_), 1, std::max(last > 0 ? last : pageCount_, 1));
    // Compared as text, so "007" is rewritten as "7" too. setText calls this handler again, and
    // that second pass finds the texts equal and stores the number.
    if (QString::number(number) != firstEdit_->text())
        return firstEdit_->setText(QString::number(number));
    choice_.firstPage = number;
}

// Moves the first page within 1 and the last page, and takes the step back if the subset then has
// no page. With even pages of 2-3, a step up would leave 3-3, so the edit returns to 2 and the
// message names page 3.
void PageRangeDialog::StepFirstPage(int step) {
    const int before = EditNumber(firstEdit_);
    const int last = EditNumber(lastEdit_);
    const int number = std::min(std::max(before + step, 1), std::max(last, 1));
    if (number == before)
        return;
    firstEdit_->setText(QString::number(number));
    if (SubsetFitsRange(choice_.subset, number, last))
        return;
    firstEdit_->setText(QString::number(before));
    // Comes last, because each setText above runs OnFirstPageTyped, which clears the label.
    ShowProblem(NoPageOfSubset(choice_.subset, last));
}

void PageRangeDialog::StepLastPage(int step) {
    const int before = EditNumber(lastEdit_);
    const int first = EditNumber(firstEdit_);
    // Kept between the first page and the page count: on page 10 of 10 a step up gives min(11, 10)
    // = 10, which is no change.
    const int number = std::max(std::min(before + step, pageCount_), first);
    if (number == before)
        return;
    // Cleared and stored by hand in this method, since setText raises no textEdited for the last
    // page's edit.
    ShowProblem({});
    lastEdit_->setText(QString::number(number));
    if (SubsetFitsRange(choice_.subset, first, number)) {
        choice_.lastPage = number;
        return;
    }
    lastEdit_->setText(QString::number(before));
    // Names the refused page: with odd pages of 4-5, a step down would leave 4-4, so the edit
    // returns to 5 and the message speaks of page 4.
    ShowProblem(NoPageOfSubset(choice_.subset, number));
}

QString PageRangeDialog::ProblemText() const { return problem_->text(); }

void PageRangeDialog::ShowProblem(const QString& text) { problem_->setText(text); }

// Reads the controls afresh, so a last page that was typed and not stepped is taken in here.
// Returning without QDialog::accept keeps the panel open.
void PageRangeDialog::accept() {
    const bool all = range_->GetCurSel() == kAllPagesRow;
    const int first = EditNumber(firstEdit_);
    const int last = EditNumber(lastEdit_);
    if (!all && !IsPageRunOfDocument(first, last, pageCount_)) {
        ShowProblem(LoadLangString(strings::kPagesOutOfRun).arg(pageCount_));
        return;
    }
    // All pages are tested as the run 1 to the page count, so even pages of a one-page document
    // are refused as well.
    const int checkedFirst = all ? 1 : first;
    const int checkedLast = all ? pageCount_ : last;
    if (!SubsetFitsRange(subset_->GetCurSel(), checkedFirst, checkedLast)) {
        // Resets the subset to all pages and shows the reason, so a second OK can succeed.
        OnSubsetSelected();
        return;
    }
    // The numbers in the edits are kept even when all pages are chosen. A selector without a
    // selected row counts as row 0.
    choice_ = {all, std::max(subset_->GetCurSel(), 0), first, last};
    QDialog::accept();
}

void PageRangeDialog::reject() {
    choice_ = saved_;
    QDialog::reject();
}

QPoint PageRangeDialog::Placement(const QRect& anchor, QSize size, bool above, const QRect& screen) {
    // Computed from position and height because QRect::bottom() is one pixel less than this edge.
    const int anchorBottom = anchor.y() + anchor.height();
    const int screenBottom = screen.y() + screen.height();
    int y = anchorBottom;
    // With a panel 170 high, an anchor at y 100 and a screen starting at 0, above gives -70, so
    // the check below moves the panel under the anchor. Opening downwards from an anchor at 900,
    // 20 high, on a screen ending at 1000, 920 + 170 is too far and the panel goes to 900 - 2 -
    // 170 = 728.
    if (above)
        y = anchor.y() - size.height();
    else if (y + size.height() > screenBottom)
        y = anchor.y() - 2 - size.height();
    if (y < screen.y())
        y = anchorBottom;
    // Shifted left until the right edge fits: an anchor at 1900 on a screen 1920 wide gives 1670
    // for a width of 250. The left edge of the screen wins if the panel is wider than the screen.
    const int x = std::max(std::min(anchor.x(), screen.x() + screen.width() - size.width()), screen.x());
    return {x, y};
}

int PageRangeDialog::DoModal() {
    QScreen* screen = QGuiApplication::screenAt(anchor_.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, a very large area stands in, so Placement still has bounds to work
    // with.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 15, 1 << 15);
    const QPoint place = Placement(anchor_, size(), placeAbove_, area);
    move(place);
    if (screen) {
        // grabWindow counts from the screen's own corner, while place is in coordinates of the
        // whole desktop. The picture is taken before exec() shows the panel, which would otherwise
        // be in it.
        const QPoint onScreen = place - area.topLeft();
        behind_ = screen->grabWindow(0, onScreen.x(), onScreen.y(), width(), height());
    }
    return exec();
}

bool PageRangeDialog::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType()) {
        // The buttons hold finished images and colours, so they are made again; the panel's other
        // colours are read from the theme on repaint.
        ApplyStepButtonLook();
        update();
    }
    return QDialog::event(event);
}

QRect PageRangeDialog::EditFrame(const SkinnedEdit* edit, const ImageButton* upButton) const {
    QRect frame = edit->geometry();
    // Stretches the edit's rectangle over its step buttons: the first one runs from x 18 to 103,
    // and 16 to 105 once grown.
    frame.setRight(upButton->geometry().right());
    return frame.adjusted(-kFrameGrowth, -kFrameGrowth, kFrameGrowth, kFrameGrowth);
}

void PageRangeDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(ThemeManager::GetWindowBkColor()));
    // Drawn under the panel so that the margin and the rounded corners show the screen behind.
    if (!behind_.isNull())
        painter.drawPixmap(0, 0, behind_);

    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(kPanelInset, kPanelInset, -kPanelInset, -kPanelInset);
    painter.fillPath(Rounded(panel), QColor::fromRgba(ThemeManager::GetWindowBkColor()));
    painter.setPen(QPen(Slot(kOutlineSlot), 1));
    // Half a pixel inwards puts the one-pixel line on whole pixels, which keeps it sharp with
    // antialiasing.
    painter.drawPath(Rounded(panel.adjusted(0.5, 0.5, -0.5, -0.5)));
    DrawRectShadow(painter, rect(), rect().adjusted(kShadowInset, kShadowInset, -kShadowInset, -kShadowInset));

    const QRect firstFrame = EditFrame(firstEdit_, firstUp_);
    const QRect lastFrame = EditFrame(lastEdit_, lastUp_);
    for (const QRect& frame : {firstFrame, lastFrame}) {
        // The square fill goes first and remains visible at the corners that the rounded plate
        // leaves free.
        painter.fillRect(frame, Slot(kFrameFillSlot));
        painter.fillPath(Rounded(frame), Slot(kEditFillSlot));
        painter.setPen(QPen(Slot(kOutlineSlot), 1));
        painter.drawPath(Rounded(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5)));
    }
    // The gap between the two plates, for the dash. QRect::right() is the last pixel inside, hence
    // the ones: from 105 and 144 the gap starts at 106 and is 38 wide.
    const QRect between(firstFrame.right() + 1, firstFrame.top(), lastFrame.left() - firstFrame.right() - 1,
                        firstFrame.height());
    DrawTextInRect(painter, QStringLiteral("\u2013"), between, TextBoxFormat{.centre = true}, Theme().Color(kTextSlot),
                   Theme().FaceName(), kTextPoints, kFontRegular);
}

// As a popup, the panel also receives presses outside itself. Those are kept from the base class,
// whose handling would close the popup without asking accept(), which may refuse the choice.
void PageRangeDialog::mousePressEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint()))
        return QDialog::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        accept();
}

void PageRangeDialog::closeEvent(QCloseEvent* event) {
    // The application loses the focus for a moment when a selector's list closes over the
    // panel, and popups are closed then; the panel stays until it is answered.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return event->ignore();
    QDialog::closeEvent(event);
}

void PageRangeDialog::keyPressEvent(QKeyEvent* event) {
    // Enter goes straight to accept() instead of through a default button. Other keys reach
    // QDialog, where Escape calls reject().
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return accept();
    QDialog::keyPressEvent(event);
}

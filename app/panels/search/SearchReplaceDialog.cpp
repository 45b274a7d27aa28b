/*
 * Finds and replaces text by searching the current page's text afresh at each step and counting to
 * a match ordinal, so no search position is held between steps. The page, the ordinal and the
 * first and last rectangles of the match shown are the state that the finding and replacing
 * methods share. A replacement turns those rectangles into a paragraph range, edits it through an
 * undo step and commits that step. The find text is copied from its box when a search starts, so
 * TakeFindText has to run before the page texts are searched.
 */
#include "panels/search/SearchReplaceDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <vector>

#include "IPDF_PageText.h"
#include "panels/search/MatchArea.h"
#include "panels/search/PanelPaint.h"
#include "panels/search/SearchPanelIds.h"
#include "panels/search/TextReplacement.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "ui/ThemeManager.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"
#include "document/UndoManager.h"

using namespace search_panel;

namespace {

constexpr int kMargin = 12;
constexpr int kRightGap = 8;
constexpr int kLabelHeight = 20;
constexpr int kBoxHeight = 30;
constexpr int kCheckHeight = 24;
constexpr int kButtonHeight = 28;
constexpr int kButtonWidth = 90;
constexpr int kButtonGap = 8;
constexpr int kRowGap = 8;
// The frame drawn round an edit box reaches this far beyond it on each side; resizeEvent insets
// the boxes by the same amount to leave room.
constexpr int kFrameGrow = 4;
constexpr int kResultLines = 5;
constexpr char kReplaceStepName[] = "Replace Text";
constexpr char kReplaceAllStepName[] = "Replace All";

template <typename T>
T* Control(T* widget, int id) {
    SetControlId(widget, id);
    widget->setFont(PageFont(false));
    return widget;
}

}  // namespace

SearchReplaceDialog::SearchReplaceDialog(DocumentInterface* document, QWidget* parent)
    : QWidget(parent), document_(document) {
    searchLabel_ = Control(new QLabel(QStringLiteral("Search"), this), kCtlSearchLabel);
    findBox_ = Control(new SkinnedEdit(this), kCtlFindText);
    findBox_->SetEdgeFrame(false);
    matchCaseBox_ = Control(new CheckBox(QStringLiteral("Match case"), this), kCtlMatchCase);
    wholeWordBox_ = Control(new CheckBox(QStringLiteral("Whole word only"), this), kCtlWholeWord);
    previous_ = Control(new PushButton(QStringLiteral("Previous"), this), kCtlPrevious);
    next_ = Control(new PushButton(QStringLiteral("Next"), this), kCtlNext);
    replaceLabel_ = Control(new QLabel(QStringLiteral("Replace with"), this), kCtlReplaceLabel);
    replaceBox_ = Control(new SkinnedEdit(this), kCtlReplaceText);
    replaceBox_->SetEdgeFrame(false);
    replace_ = Control(new PushButton(QStringLiteral("Replace"), this), kCtlReplace);
    replaceAll_ = Control(new PushButton(QStringLiteral("Replace all"), this), kCtlReplaceAll);
    resultLine_ = Control(new QLabel(this), kCtlResultLine);
    resultLine_->setWordWrap(true);
    LocalizeDialog(this, kSearchReplaceDialog);

    const uint32_t page = ThemeManager::GetInstance()->Color(kSlotPage);
    matchCaseBox_->SetBackgroundColor(page);
    wholeWordBox_->SetBackgroundColor(page);
    // Both boxes start empty, so there is nothing to find or replace yet; the textChanged handlers
    // enable the buttons.
    for (PushButton* button : {previous_, next_, replace_, replaceAll_}) {
        button->SetLook(PushButton::Look::kSecondary);
        button->setEnabled(false);
    }
    connect(findBox_, &QLineEdit::textChanged, this, [this] { OnFindTextChanged(); });
    connect(replaceBox_, &QLineEdit::textChanged, this, [this] { OnReplaceTextChanged(); });
    connect(replace_, &QAbstractButton::clicked, this, [this] { ReplaceCurrent(); });
    connect(replaceAll_, &QAbstractButton::clicked, this, [this] { ReplaceAll(); });
    connect(matchCaseBox_, &QAbstractButton::clicked, this, [this] { matchCase_ = matchCaseBox_->GetCheck() != 0; });
    connect(wholeWordBox_, &QAbstractButton::clicked, this, [this] { wholeWord_ = wholeWordBox_->GetCheck() != 0; });
    connect(next_, &QAbstractButton::clicked, this, [this] { FindNext(); });
    connect(previous_, &QAbstractButton::clicked, this, [this] { FindPrevious(); });
    findBox_->installEventFilter(this);
    replaceBox_->installEventFilter(this);
    resize(sizeHint());
}

// The rows add up to 364 pixels, 100 of them for the result line, whose wrapped text can hold the
// totals and a reason below them.
QSize SearchReplaceDialog::sizeHint() const {
    const int height = kMargin + kLabelHeight + kBoxHeight + kRowGap + 2 * kCheckHeight + kRowGap + kButtonHeight +
                       2 * kRowGap + kLabelHeight + kBoxHeight + kRowGap + kButtonHeight + kRowGap +
                       kResultLines * kLabelHeight;
    return {240, height};
}

QString SearchReplaceDialog::ResultLine() const { return resultLine_->text(); }

// Sets the boxes and the members together, because Flags() reads only the members and the boxes
// pass their state on only when clicked.
void SearchReplaceDialog::SetOptions(bool matchCase, bool wholeWord) {
    matchCaseBox_->SetCheck(matchCase ? 1 : 0);
    wholeWordBox_->SetCheck(wholeWord ? 1 : 0);
    matchCase_ = matchCase;
    wholeWord_ = wholeWord;
}

int SearchReplaceDialog::Flags() const { return (matchCase_ ? kFindMatchCase : 0) | (wholeWord_ ? kFindWholeWord : 0); }

IPDF_PageText* SearchReplaceDialog::PageText(int page) const {
    PageViewItem* item = pageView_ ? pageView_->GetPageItem(page) : nullptr;
    return item ? item->GetPageText() : nullptr;
}

void SearchReplaceDialog::ForgetPageText(int page) {
    if (PageViewItem* item = pageView_ ? pageView_->PeekPageItem(page) : nullptr)
        item->ReloadPageText();
}

// A zero rectangle has right <= left, which is the test ReplaceCurrent uses for "no match shown".
void SearchReplaceDialog::ClearSelection() { first_ = last_ = PageRect{0, 0, 0, 0}; }

void SearchReplaceDialog::TakeFindText() {
    const QString previous = findText_;
    findText_ = findBox_->text();
    // An unchanged text keeps its ordinal, so the next step goes on from the match shown. A new
    // one sets it to -1, which makes FindNext look for ordinal 0 of the same page.
    if (findText_ != previous) {
        matchState_ = 0;
        matchIndex_ = -1;
    }
}

void SearchReplaceDialog::ShowMatch(IPDF_PageText& text) {
    // A negative count is raised to 0 first, since as a size_t it would ask for a huge vector. The
    // rectangles are read before CountMatches runs below, because that starts another search on
    // the same page text and loses the current match.
    std::vector<PageRect> rects(static_cast<size_t>(std::max(text.CountMatchRects(), 0)), PageRect{0, 0, 0, 0});
    for (size_t i = 0; i < rects.size(); ++i)
        text.GetMatchRect(static_cast<int>(i), &rects[i]);
    if (rects.empty())
        return;
    // A match that wraps over lines has several rectangles; its two ends are enough for
    // LocateMatch to find it in a paragraph. The numbers shown count from 1: ordinal 2 of 7
    // matches on page index 4 gives 3, 7 and 5.
    first_ = rects.front();
    last_ = rects.back();
    if (pageView_) {
        // The page view reports the page it moves to; that is where the search already is.
        showingMatch_ = true;
        pageView_->ShowSearchHit(currentPage_, FirstLineArea(rects));
        showingMatch_ = false;
    }
    // Where the match stands among its page's; the next step selects its match afresh.
    resultLine_->setText(
        LoadLangString(strings::kFindPosition).arg(matchIndex_ + 1).arg(CountMatches(text)).arg(currentPage_ + 1));
}

// Leaves the page text's search past its last match, so a caller that needs a current match has to
// select it again.
int SearchReplaceDialog::CountMatches(IPDF_PageText& text) const {
    const std::u16string needle = findText_.toStdU16String();
    int count = 0;
    if (text.FindStart(needle.c_str(), Flags(), 0) > 0) {
        while (text.FindNext() > 0)
            ++count;
    }
    return count;
}

bool SearchReplaceDialog::SelectMatch(IPDF_PageText& text, int ordinal) const {
    const std::u16string needle = findText_.toStdU16String();
    if (ordinal < 0 || text.FindStart(needle.c_str(), Flags(), 0) <= 0)
        return false;
    // Ordinal 0 needs one FindNext, ordinal 2 needs three. A negative ordinal was refused above,
    // which is what sends FindPrevious on to the page before.
    for (int i = 0; i <= ordinal; ++i) {
        if (text.FindNext() <= 0)
            return false;
    }
    return true;
}

// Looks for the ordinal after the one shown and moves to the next page when there is none. With
// ordinal 1 shown on a page of two matches, ordinal 2 fails, the ordinal drops to -1 and the next
// page is asked for ordinal 0.
void SearchReplaceDialog::FindNext() {
    ClearSelection();
    if (!document_)
        return;
    const int count = document_->GetPageCount();
    TakeFindText();
    if (currentPage_ < 0)
        currentPage_ = 0;
    while (currentPage_ < count) {
        IPDF_PageText* text = PageText(currentPage_);
        if (text && SelectMatch(*text, matchIndex_ + 1)) {
            ++matchIndex_;
            matchState_ = 1;
            ShowMatch(*text);
            previous_->setEnabled(true);
            return;
        }
        // Has to follow the last use of text, as the item reloads its page text here.
        ForgetPageText(currentPage_);
        ++currentPage_;
        matchIndex_ = -1;
        matchState_ = 0;
    }
    // The search does not wrap round. The page index now equals the page count, which FindPrevious
    // brings back into range; Next is enabled again by a match found backwards or by an edit of
    // the find text.
    next_->setEnabled(false);
}

void SearchReplaceDialog::FindPrevious() {
    ClearSelection();
    // With no page set and no match shown there is nothing to go back from.
    if (!document_ || (matchState_ <= 0 && currentPage_ < 0))
        return;
    const int count = document_->GetPageCount();
    TakeFindText();
    if (currentPage_ < 0)
        currentPage_ = 0;
    // After Next ran past the end the search comes back from the last page.
    if (currentPage_ >= count)
        currentPage_ = count - 1;
    while (currentPage_ >= 0) {
        IPDF_PageText* text = PageText(currentPage_);
        // Without a match shown on the page, its last match comes first.
        const int target = !text ? -1 : matchIndex_ >= 0 ? matchIndex_ - 1 : CountMatches(*text) - 1;
        // On a page just entered with three matches the target is 2. When ordinal 0 was the one
        // shown the target is -1, so SelectMatch fails and the search moves to the page before.
        if (text && SelectMatch(*text, target)) {
            matchIndex_ = target;
            matchState_ = 1;
            ShowMatch(*text);
            next_->setEnabled(true);
            return;
        }
        ForgetPageText(currentPage_);
        matchIndex_ = -1;
        matchState_ = 0;
        --currentPage_;
    }
    // Running out at the front leaves page 0 with no ordinal, so that the next FindNext starts at
    // the document's first match.
    currentPage_ = 0;
    previous_->setEnabled(false);
}

bool SearchReplaceDialog::MayReplace() {
    // The right is checked last, because that may ask the user for a password and is pointless
    // without a document.
    return document_ && document_->GetPDFDocument() && EnsureDocumentRight(document_, DocumentRight::Modify, this);
}

void SearchReplaceDialog::ReportFailure(ReplaceOutcome outcome) {
    resultLine_->setText(LoadLangString(outcome == ReplaceOutcome::FontCannotShow ? strings::kReplaceFontCannotShow
                                                                                  : strings::kReplaceUnavailable));
}

ReplaceTextUndo* SearchReplaceDialog::NewReplaceStep(const char* name) {
    // The step can outlive this page and the page view, so its callbacks hold both through
    // QPointer. The listener is copied now, and setting another one later does not reach steps
    // already made.
    QPointer<PdfView> view = pageView_;
    DocumentInterface* document = document_;
    auto show = [view, document, listener = pagesChanged_](const PageIndexArray& pages) {
        // The page view draws the pages as it read them: it reads them again, and what was
        // selected on the pages it read before is let go first.
        if (view) {
            document->ClearSelection();
            view->ReloadViewer();
        }
        if (listener)
            listener(pages);
    };
    // The reporter is looked up when the problem occurs, not when the step is made. Once the page
    // is gone a message box without a parent takes over.
    auto tell = [dialog = QPointer<SearchReplaceDialog>(this)](const QString& message) {
        if (dialog && dialog->undoProblem_) {
            dialog->undoProblem_(message);
            return;
        }
        PromptDialog prompt(QString(), message, dialog ? dialog->window() : nullptr);
        prompt.DoModal();
    };
    auto* undo = new ReplaceTextUndo(QString::fromLatin1(name), document_, paragraphs_, show, tell);
    undo->SetFontOverride(fontOverride_);
    return undo;
}

// The caller gives the step up here: it goes to the undo manager or, where the document has none,
// is released after its pages are written. It must not be used afterwards.
void SearchReplaceDialog::Commit(ReplaceTextUndo* undo) {
    undo->WriteBack();
    if (UndoManager* manager = document_->GetUndoManager())
        manager->AddAction(undo);
    else
        undo->Release();
    document_->SetModified(1);
}

void SearchReplaceDialog::ReplaceCurrent() {
    if (!document_)
        return;
    // Without a match on show the next one is looked for; if that finds none either, the second
    // test ends the call.
    if (first_.right <= first_.left || last_.right <= last_.left)
        FindNext();
    if (first_.right <= first_.left || last_.right <= last_.left)
        return;
    const std::u16string replacement = replaceBox_->text().toStdU16String();
    // Enter in the replacement box gets here even while the button is disabled, so the empty text
    // is tested again, and before MayReplace can ask for anything.
    if (replacement.empty() || !MayReplace())
        return;
    resultLine_->clear();
    std::shared_ptr<PageParagraphs> page = paragraphs_->Get(document_->GetPDFDocument(), currentPage_);
    // Without paragraphs the range stays empty; Replace is still called, and its outcome picks the
    // message.
    const ParagraphRange range = page ? LocateMatch(*page->Analyser(), first_, last_) : ParagraphRange{};
    ReplaceTextUndo* undo = NewReplaceStep(kReplaceStepName);
    const ReplaceOutcome outcome = undo->Replace(page, currentPage_, range, replacement);
    if (outcome != ReplaceOutcome::Replaced) {
        // A failed step is released without being recorded, and the document is not marked
        // modified.
        undo->Release();
        ReportFailure(outcome);
        return;
    }
    Commit(undo);
    // The match replaced is gone unless the new text holds the find text again.
    const Qt::CaseSensitivity sensitivity = matchCase_ ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // With ordinal 2 replaced and gone, the former ordinal 3 becomes 2. Stepping back to 1 makes
    // FindNext ask for 2, where it would otherwise skip a match.
    if (!replaceBox_->text().contains(findText_, sensitivity))
        --matchIndex_;
    ClearSelection();
    FindNext();
}

// Collects the rectangles of the whole page before anything is edited, so no replacement happens
// in the middle of a search. A match on one line has the same rectangle twice; one without
// rectangles is left out and not counted.
std::vector<std::pair<PageRect, PageRect>> SearchReplaceDialog::PageMatches(int page) {
    std::vector<std::pair<PageRect, PageRect>> matches;
    IPDF_PageText* text = PageText(page);
    const std::u16string needle = findText_.toStdU16String();
    if (!text || needle.empty() || text->FindStart(needle.c_str(), Flags(), 0) <= 0)
        return matches;
    while (text->FindNext() > 0) {
        const int count = text->CountMatchRects();
        if (count <= 0)
            continue;
        PageRect first{0, 0, 0, 0};
        PageRect last{0, 0, 0, 0};
        text->GetMatchRect(0, &first);
        text->GetMatchRect(count - 1, &last);
        matches.emplace_back(first, last);
    }
    return matches;
}

bool SearchReplaceDialog::ReplaceOnPage(int page, ReplaceTextUndo& undo, int* found, int* replaced,
                                        ReplaceOutcome* failure) {
    const std::vector<std::pair<PageRect, PageRect>> matches = PageMatches(page);
    *found += static_cast<int>(matches.size());
    if (matches.empty())
        return true;
    std::shared_ptr<PageParagraphs> paragraphs = paragraphs_->Get(document_->GetPDFDocument(), page);
    std::vector<ParagraphRange> ranges;
    bool complete = true;
    // Every match is located before the first replacement, since the rectangles describe the page
    // as it was searched.
    for (const auto& [first, last] : matches) {
        const ParagraphRange range = paragraphs ? LocateMatch(*paragraphs->Analyser(), first, last) : ParagraphRange{};
        if (range.paragraph)
            ranges.push_back(range);
        else
            complete = false;
    }
    if (!complete)
        *failure = ReplaceOutcome::NotEditable;
    // From the last to the first, so that the indexes of earlier matches stay valid.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const ParagraphRange& a, const ParagraphRange& b) { return a.start > b.start; });
    const std::u16string replacement = replaceBox_->text().toStdU16String();
    // With ranges starting at 3 and 10, the one at 10 is replaced first, so a longer or shorter
    // text there cannot shift the one at 3.
    for (const ParagraphRange& range : ranges) {
        const ReplaceOutcome outcome = undo.Replace(paragraphs, page, range, replacement);
        if (outcome == ReplaceOutcome::Replaced) {
            ++*replaced;
        } else {
            *failure = outcome;
            complete = false;
        }
    }
    return complete;
}

int SearchReplaceDialog::ReplaceAll() {
    resultLine_->clear();
    TakeFindText();
    if (findText_.isEmpty() || replaceBox_->text().isEmpty() || !MayReplace())
        return 0;
    ReplaceTextUndo* undo = NewReplaceStep(kReplaceAllStepName);
    int found = 0;
    int replaced = 0;
    bool complete = true;
    // Reported only if a page came back incomplete, and ReplaceOnPage has then overwritten this
    // start value.
    ReplaceOutcome failure = ReplaceOutcome::Replaced;
    const int count = document_->GetPageCount();
    // The call stands left of the &&, so the remaining pages are still worked through after one
    // came back incomplete; the other way round they would be skipped.
    for (int page = 0; page < count; ++page)
        complete = ReplaceOnPage(page, *undo, &found, &replaced, &failure) && complete;
    // A step that changed nothing is dropped, which leaves the undo list and the modified flag
    // untouched.
    if (undo->IsEmpty())
        undo->Release();
    else
        Commit(undo);
    // The search now rests on the last page with no match shown, so Previous begins with that
    // page's last match.
    currentPage_ = count - 1;
    matchIndex_ = -1;
    matchState_ = 0;
    ClearSelection();
    QString line = LoadLangString(strings::kReplaceTotals).arg(found).arg(replaced);
    if (!complete) {
        // ReportFailure writes its reason into the result line, from where it is read back and put
        // below the totals.
        ReportFailure(failure);
        line += QChar('\n') + resultLine_->text();
    }
    resultLine_->setText(line);
    return replaced;
}

void SearchReplaceDialog::SetCurrentPage(int index) {
    // ShowMatch moves the view after the ordinal and rectangles are set; without the flag, a page
    // reported during that move could wipe them.
    if (showingMatch_ || index == currentPage_)
        return;
    currentPage_ = index;
    matchIndex_ = -1;
    matchState_ = 0;
    ClearSelection();
}

void SearchReplaceDialog::OnReplaceTextChanged() {
    const bool ready = !findBox_->text().isEmpty() && !replaceBox_->text().isEmpty();
    replace_->setEnabled(ready);
    replaceAll_->setEnabled(ready);
}

// Also brings back a button that was disabled when the search ran out at either end.
void SearchReplaceDialog::OnFindTextChanged() {
    const bool hasText = !findBox_->text().isEmpty();
    previous_->setEnabled(hasText);
    next_->setEnabled(hasText);
}

void SearchReplaceDialog::resizeEvent(QResizeEvent*) {
    const int right = width() - kRightGap;
    // At a width of 240 the right edge is 232 and this is 216. The edit boxes then run from 16 to
    // 228, and their frames end exactly at 232.
    const int boxWidth = std::max(0, right - kMargin - kFrameGrow);
    int y = kMargin;
    searchLabel_->setGeometry(kMargin, y, boxWidth, kLabelHeight);
    y += kLabelHeight + kFrameGrow;
    findBox_->setGeometry(kMargin + kFrameGrow, y, std::max(0, boxWidth - kFrameGrow), kBoxHeight);
    y += kBoxHeight + kRowGap;
    matchCaseBox_->setGeometry(kMargin, y, boxWidth, kCheckHeight);
    y += kCheckHeight;
    wholeWordBox_->setGeometry(kMargin, y, boxWidth, kCheckHeight);
    y += kCheckHeight + kRowGap;
    // A pair of buttons ends at the right margin unless that would push its left one past 0.
    auto placePair = [&](PushButton* left, PushButton* rightButton) {
        // At a width of 240 the pair starts at 44 and 142 and ends at 232. At 190 this gives -6,
        // so it starts at the left margin instead. The row is read from y at the call, so y must
        // be advanced first.
        int x = right - 2 * kButtonWidth - kButtonGap;
        if (x < 0)
            x = kMargin;
        left->setGeometry(x, y, kButtonWidth, kButtonHeight);
        rightButton->setGeometry(x + kButtonWidth + kButtonGap, y, kButtonWidth, kButtonHeight);
    };
    placePair(previous_, next_);
    y += kButtonHeight + 2 * kRowGap;
    replaceLabel_->setGeometry(kMargin, y, boxWidth, kLabelHeight);
    y += kLabelHeight + kFrameGrow;
    replaceBox_->setGeometry(kMargin + kFrameGrow, y, std::max(0, boxWidth - kFrameGrow), kBoxHeight);
    y += kBoxHeight + kRowGap;
    placePair(replace_, replaceAll_);
    y += kButtonHeight + kRowGap;
    resultLine_->setGeometry(kMargin, y, boxWidth, kResultLines * kLabelHeight);
}

void SearchReplaceDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SlotColor(kSlotPage));
    // The boxes have their own edge frames switched off, so the page draws them in its own area
    // around each box.
    for (SkinnedEdit* box : {findBox_, replaceBox_}) {
        const bool hot = box->underMouse();
        DrawBoxFrame(painter, box->geometry().adjusted(-kFrameGrow, -kFrameGrow, kFrameGrow, kFrameGrow),
                     hot ? kSlotEditFrameHot : kSlotEditFrame);
    }
}

bool SearchReplaceDialog::eventFilter(QObject* watched, QEvent* event) {
    // The frames belong to this page and not to the boxes, so it has to repaint itself when the
    // mouse enters or leaves one.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
        update();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == replaceBox_)
                ReplaceCurrent();
            else
                FindNext();
            // The key is used up here and does not reach the edit box.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool SearchReplaceDialog::event(QEvent* event) {
    // The check boxes were given the page colour in the constructor and need the new one when the
    // theme changes.
    if (RetintCheckBoxesOnThemeChange(*this, *event, kSlotPage))
        return true;
    return QWidget::event(event);
}

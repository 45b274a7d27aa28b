/*
 * Lets the user pick a place to search, a text and match options, and reports the wish to search
 * by signal without searching itself. SetScope and ShowFolderRow keep the choice, the folder row
 * and the page height in step, and HeightChanged tells the owner to resize. Relayout places the
 * children by hand and PageHeight adds up the same parts, so the two must change together. The
 * icon beside the search box is painted and hit-tested by the page, not a child widget.
 */
#include "panels/search/AdvancedSearchOptionsDialog.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "panels/search/PanelPaint.h"
#include "panels/search/SearchPanelIds.h"
#include "base/lang/Localize.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/ImageButton.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"

using namespace search_panel;

namespace {

constexpr int kMargin = 15;
constexpr int kTitleHeight = 20;
constexpr int kChoiceHeight = 22;
constexpr int kBoxHeight = 30;
constexpr int kBrowseWidth = 30;
constexpr int kGap = 8;
constexpr int kButtonWidth = 93;
constexpr int kButtonHeight = 30;
constexpr int kBrowseResource = 716;
constexpr int kBrowsePage = 2;
constexpr int kBrowseImageSize = 32;
constexpr int kIconGap = 10;

// Hands the widget back, so creating it, giving it an id and setting its font fit in one
// expression.
template <typename T>
T* Control(T* widget, int id, bool bold = false) {
    SetControlId(widget, id);
    widget->setFont(PageFont(bold));
    return widget;
}

}  // namespace

AdvancedSearchOptionsDialog::AdvancedSearchOptionsDialog(QWidget* parent) : QWidget(parent) {
    // Moves must arrive with no button down for the icon's hover colour to follow the mouse.
    setMouseTracking(true);
    locationTitle_ = Control(new QLabel(QStringLiteral("File Location"), this), kCtlLocationTitle, true);
    current_ = Control(new RadioButton(QStringLiteral("Current document"), this), kCtlScopeCurrent);
    allOpen_ = Control(new RadioButton(QStringLiteral("All open documents"), this), kCtlScopeAllOpen);
    folder_ = Control(new RadioButton(QStringLiteral("Browse folder"), this), kCtlScopeFolder);
    folderBox_ = Control(new SkinnedEdit(this), kCtlFolder);
    browse_ = Control(new ImageButton(this), kCtlBrowse);
    searchTitle_ = Control(new QLabel(QStringLiteral("Search"), this), kCtlSearchTitle, true);
    searchBox_ = Control(new SkinnedEdit(this), kCtlFindText);
    matchCaseBox_ = Control(new CheckBox(QStringLiteral("Match case"), this), kCtlMatchCase);
    wholeWordBox_ = Control(new CheckBox(QStringLiteral("Whole word only"), this), kCtlWholeWord);
    commentsBox_ = Control(new CheckBox(QStringLiteral("Include comments"), this), kCtlIncludeComments);
    bookmarksBox_ = Control(new CheckBox(QStringLiteral("Include bookmarks"), this), kCtlIncludeBookmarks);
    attachmentsBox_ = Control(new CheckBox(QStringLiteral("Include attachments"), this), kCtlIncludeAttachments);
    search_ = Control(new PushButton(QStringLiteral("Search"), this), kCtlStartSearch);
    cancel_ = Control(new PushButton(QStringLiteral("Cancel"), this), kCtlCancel);
    LocalizeDialog(this, kAdvancedOptionsDialog);

    // Each choice is told about the other two, six calls in all, so the grouping holds in both
    // directions.
    for (RadioButton* choice : {current_, allOpen_, folder_}) {
        for (RadioButton* peer : {current_, allOpen_, folder_}) {
            if (peer != choice)
                choice->AddToGroup(peer);
        }
    }
    // The comments, bookmarks and attachments options are shown but not searched yet.
    for (CheckBox* box : {commentsBox_, bookmarksBox_, attachmentsBox_})
        box->setEnabled(false);
    search_->SetLook(PushButton::Look::kPrimary);
    cancel_->SetLook(PushButton::Look::kSecondary);
    // The box starts empty; textChanged below enables the button once there is text.
    search_->setEnabled(false);
    // Needs the choices, check boxes and browse button to exist already.
    ApplyThemeLook();
    // The edit receives keys first when it has the focus, so Enter has to be caught through a
    // filter.
    searchBox_->installEventFilter(this);

    current_->SetCheck(1);
    folderBox_->setEnabled(false);
    browse_->setEnabled(false);

    // Acts only when the click left the choice checked.
    connect(current_, &QAbstractButton::clicked, this, [this] {
        if (current_->GetCheck())
            SetScope(kCurrentDocument);
    });
    connect(allOpen_, &QAbstractButton::clicked, this, [this] {
        if (allOpen_->GetCheck())
            SetScope(kAllOpenDocuments);
    });
    connect(folder_, &QAbstractButton::clicked, this, [this] {
        if (folder_->GetCheck())
            SetScope(kFolder);
        else
            ShowFolderRow(false);
    });
    // The two flags follow clicks alone, and MatchCase() and WholeWord() return the flags, not the
    // state of the boxes.
    connect(matchCaseBox_, &QAbstractButton::clicked, this, [this] { matchCase_ = matchCaseBox_->GetCheck() != 0; });
    connect(wholeWordBox_, &QAbstractButton::clicked, this, [this] { wholeWord_ = wholeWordBox_->GetCheck() != 0; });
    connect(searchBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
        search_->setEnabled(!text.isEmpty());
        // The icon depends on whether the box is empty. Four extra pixels on each side are
        // repainted with it.
        update(IconSquare().adjusted(-4, -4, 4, 4));
    });
    connect(search_, &QAbstractButton::clicked, this, [this] { OnSearch(); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { emit Cancelled(); });
    connect(browse_, &QAbstractButton::clicked, this, [this] { OnBrowse(); });
    // folderRowShown_ starts as true, so this call is not skipped as a repeat: it hides the row
    // and does the first layout.
    ShowFolderRow(false);
}

void AdvancedSearchOptionsDialog::ApplyThemeLook() {
    const ThemeManager* theme = ThemeManager::GetInstance();
    const uint32_t page = theme->Color(kSlotPage);
    for (RadioButton* choice : {current_, allOpen_, folder_})
        choice->SetBackgroundColor(page);
    for (CheckBox* box : {matchCaseBox_, wholeWordBox_, commentsBox_, bookmarksBox_, attachmentsBox_})
        box->SetBackgroundColor(page);
    // The folder is drawn in grey: light on the dark palette.
    QImage browseImage = theme->RenderPdfResourcePage(kBrowseResource, kBrowsePage, kBrowseImageSize, kBrowseImageSize);
    theme->InvertGreyBitmapIfDark(browseImage);
    browse_->SetImages(browseImage, QImage(), QImage(), QImage());
    update();
}

// The base class still gets the theme event after the colours are renewed.
bool AdvancedSearchOptionsDialog::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType())
        ApplyThemeLook();
    return QWidget::event(event);
}

RadioButton* AdvancedSearchOptionsDialog::ScopeButton(int scope) const {
    switch (scope) {
    case kAllOpenDocuments: return allOpen_;
    case kFolder: return folder_;
    // Any other value falls back to the current document choice.
    default: return current_;
    }
}

void AdvancedSearchOptionsDialog::SetScope(int scope) {
    // Stored first because ShowFolderRow reads it to decide whether the row is enabled.
    scope_ = scope;
    ScopeButton(scope)->SetCheck(1);
    // Needed besides ShowFolderRow, which returns early when the row is already in the wanted
    // state, as it can be after a search.
    folderBox_->setEnabled(scope == kFolder);
    browse_->setEnabled(scope == kFolder);
    ShowFolderRow(scope == kFolder);
}

QString AdvancedSearchOptionsDialog::SearchText() const { return searchBox_->text(); }
void AdvancedSearchOptionsDialog::SetSearchText(const QString& text) { searchBox_->setText(text); }
QString AdvancedSearchOptionsDialog::FolderText() const { return folderBox_->text(); }
void AdvancedSearchOptionsDialog::SetFolderText(const QString& folder) { folderBox_->setText(folder); }
QString AdvancedSearchOptionsDialog::AllOpenDocumentsText() const { return allOpen_->text(); }

void AdvancedSearchOptionsDialog::ShowFolderRow(bool show) {
    if (folderRowShown_ == show)
        return;
    // Relayout and PageHeight both read this flag, so it changes before either runs.
    folderRowShown_ = show;
    folderBox_->setVisible(show);
    browse_->setVisible(show);
    // A search can open the row under another scope; it is then visible but stays disabled.
    folderBox_->setEnabled(show && scope_ == kFolder);
    browse_->setEnabled(show && scope_ == kFolder);
    Relayout();
    // Sent last, so a listener that resizes the page at once finds the row already in its new
    // state.
    emit HeightChanged(PageHeight());
}

int AdvancedSearchOptionsDialog::PageHeight() const {
    // Without the folder row the total is 109 + 229 = 338 pixels; the row adds 30 + 8 for 376. The
    // order of the terms follows Relayout from top to bottom.
    int height = kMargin + kTitleHeight + 3 * kChoiceHeight + kGap;
    if (folderRowShown_)
        height += kBoxHeight + kGap;
    height += kTitleHeight + kBoxHeight + kGap + 5 * kChoiceHeight + 2 * kGap + kButtonHeight + kMargin;
    return height;
}

void AdvancedSearchOptionsDialog::Relayout() {
    // At a page width of 300 this leaves 270. The clamps here and below keep a very narrow page
    // from giving negative widths.
    const int width = std::max(0, this->width() - 2 * kMargin);
    int y = kMargin;
    locationTitle_->setGeometry(kMargin, y, width, kTitleHeight);
    y += kTitleHeight;
    for (RadioButton* choice : {current_, allOpen_, folder_}) {
        choice->setGeometry(kMargin, y, width, kChoiceHeight);
        y += kChoiceHeight;
    }
    y += kGap;
    if (folderRowShown_) {
        // With 270 to share, the box gets 232 and the browse button starts at x = 255.
        folderBox_->setGeometry(kMargin, y, std::max(0, width - kBrowseWidth - kGap), kBoxHeight);
        browse_->setGeometry(kMargin + width - kBrowseWidth, y, kBrowseWidth, kBoxHeight);
        y += kBoxHeight + kGap;
    }
    searchTitle_->setGeometry(kMargin, y, width, kTitleHeight);
    y += kTitleHeight;
    // Leaves room at the right for the painted icon: 270 - 30 - 10 = 230, so the box ends at 245
    // and the icon starts at 255.
    searchBox_->setGeometry(kMargin, y, std::max(0, width - kBoxHeight - kIconGap), kBoxHeight);
    y += kBoxHeight + kGap;
    for (CheckBox* box : {matchCaseBox_, wholeWordBox_, commentsBox_, bookmarksBox_, attachmentsBox_}) {
        box->setGeometry(kMargin, y, width, kChoiceHeight);
        y += kChoiceHeight;
    }
    y += 2 * kGap;
    cancel_->setGeometry(kMargin + width - kButtonWidth, y, kButtonWidth, kButtonHeight);
    // Measured from the Cancel button, which must be placed first: Cancel at x = 192 puts Search
    // at 91.
    search_->setGeometry(cancel_->x() - kGap - kButtonWidth, y, kButtonWidth, kButtonHeight);
    update();
}

// Derived from the search box's geometry, so it is right only after Relayout. Painting, hit tests
// and partial updates share it.
QRect AdvancedSearchOptionsDialog::IconSquare() const {
    const QRect box = searchBox_->geometry();
    return QRect(width() - kMargin - box.height(), box.top(), box.height(), box.height());
}

void AdvancedSearchOptionsDialog::resizeEvent(QResizeEvent*) { Relayout(); }

void AdvancedSearchOptionsDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SlotColor(kSlotPage));
    const QRect square = IconSquare();
    // Hover is worked out from the cursor at each paint and not stored, so a mouse move needs only
    // to ask for a repaint.
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    FillRoundSquare(painter, square, square.contains(cursor) ? kSlotIconHot : kSlotPage);
    const ThemeManager* theme = ThemeManager::GetInstance();
    // With text in the box the square clears it.
    const QImage* icon = searchBox_->text().isEmpty() ? theme->GetSearchPanelIcon(1) : theme->GetCaptionIcon(8);
    DrawCentredImage(painter, square, icon);
}

bool AdvancedSearchOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnSearch();
            // Consumes the key; otherwise it could travel on to keyPressEvent and search a second
            // time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Covers Enter when the page has the focus or a child leaves the key unhandled.
void AdvancedSearchOptionsDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        OnSearch();
    else
        QWidget::keyPressEvent(event);
}

void AdvancedSearchOptionsDialog::mousePressEvent(QMouseEvent* event) { pressPoint_ = event->position().toPoint(); }

void AdvancedSearchOptionsDialog::mouseReleaseEvent(QMouseEvent* event) {
    const QRect square = IconSquare();
    // Counts as a click only if press and release both fall in the square. With an empty box it
    // does nothing.
    if (square.contains(pressPoint_) && square.contains(event->position().toPoint()) && !searchBox_->text().isEmpty()) {
        // Also fires textChanged, which disables Search and repaints the icon.
        searchBox_->clear();
        searchBox_->setFocus();
    }
    // This point lies outside the square, so a release without a new press cannot clear the text.
    pressPoint_ = QPoint(-1, -1);
}

void AdvancedSearchOptionsDialog::mouseMoveEvent(QMouseEvent*) { update(IconSquare().adjusted(-4, -4, 4, 4)); }

void AdvancedSearchOptionsDialog::OnSearch() {
    // Guards the Enter paths and StartRequest as well, which do not pass through the disabled
    // button. A text of spaces alone is not empty and does search.
    if (searchBox_->text().isEmpty())
        return;
    // Opens the row for every scope. Any height change is therefore announced before
    // SearchRequested.
    ShowFolderRow(true);
    emit SearchRequested();
}

void AdvancedSearchOptionsDialog::OnBrowse() {
    // Starts in the folder typed so far and uses the choice's caption as the title. Cancelling
    // returns an empty string, which leaves the box as it was.
    const QString chosen = QFileDialog::getExistingDirectory(this, folder_->text(), folderBox_->text());
    if (!chosen.isEmpty())
        folderBox_->setText(chosen);
}

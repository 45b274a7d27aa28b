/*
 * Shows one search at a time and keeps its counts. StartSearch ends any earlier search, zeroes the
 * counters and creates a worker whose sinks call back into this object; an opened document sets a
 * running number, and a hit raises the counts and, when it has rectangles, adds a match to the
 * tree. The worker exists only while running_ is true, and the button's text and action follow
 * that flag. The header line is painted by hand, because its middle part has a font and colour of
 * its own.
 */
#include "panels/search/AdvancedSearchResultsDialog.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "panels/search/PanelPaint.h"
#include "panels/search/SearchPanelIds.h"
#include "base/resources/CountText.h"
#include "base/resources/StringTable.h"
#include "panels/search/SearchResultTree.h"
#include "security/UnlockPasswordDialog.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PushButton.h"

using namespace search_panel;

namespace {

constexpr int kMargin = 12;
constexpr int kHeaderTop = 10;
constexpr int kLineHeight = 24;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;

}  // namespace

AdvancedSearchResultsDialog::AdvancedSearchResultsDialog(QWidget* parent) : QWidget(parent) {
    location_ = new QLabel(QStringLiteral("[LOCATION]"), this);
    SetControlId(location_, kCtlLocation);
    resultTitle_ = new QLabel(QStringLiteral("Result:"), this);
    SetControlId(resultTitle_, kCtlResultTitle);
    counts_ = new QLabel(this);
    SetControlId(counts_, kCtlCounts);
    button_ = new PushButton(QStringLiteral("New Search"), this);
    SetControlId(button_, kCtlNewSearch);
    headerTemplate_ = QStringLiteral("Search for '%s' in");
    LocalizeDialog(this, kAdvancedResultsDialog);
    // Read after LocalizeDialog, so it holds the text the button has once localized; StopSearch
    // and OnFinished put it back.
    idleLabel_ = button_->text();
    location_->setFont(PageFont(false));
    resultTitle_->setFont(PageFont(false));
    counts_->setFont(PageFont(true));
    button_->setFont(PageFont(true));
    // Keeps QLabel from taking a location with angle brackets in it for rich text.
    location_->setTextFormat(Qt::PlainText);
    tree_ = new SearchResultTree(this);
    connect(button_, &QAbstractButton::clicked, this, [this] { OnNewSearch(); });
    // The built-in prompt makes no use of wrongBefore. SetPasswordPrompt replaces it.
    prompt_ = [this](const QString& path, bool) {
        UnlockPasswordDialog dialog(window());
        dialog.SetPromptInfo(path, QFileInfo(path).fileName());
        return PasswordAnswerOf(dialog.Ask());
    };
}

// The sinks hold this object's pointer, so the worker must be gone before the labels and the tree
// are.
AdvancedSearchResultsDialog::~AdvancedSearchResultsDialog() { StopSearch(); }

QString AdvancedSearchResultsDialog::CountText() const { return counts_->text(); }
QString AdvancedSearchResultsDialog::LocationText() const { return location_->text(); }

QString AdvancedSearchResultsDialog::HeaderText() const {
    QString header = headerTemplate_;
    return header.replace(QStringLiteral("%s"), searchText_);
}

void AdvancedSearchResultsDialog::StartSearch(const QString& text, const QString& location, bool matchCase,
                                              bool wholeWord, std::vector<AdvancedSearchSource> sources,
                                              const QString& folder) {
    // Comes before the reset of the counters, so nothing from the earlier search can be added to
    // the new counts.
    StopSearch();
    searchText_ = text;
    location_->setText(location);
    tree_->SetSearchText(text);
    // The worker numbers opened documents from 1, so a 0 here makes the first hit count as one in
    // a new document.
    documents_ = matchedDocuments_ = instances_ = documentOfLastEntry_ = 0;
    ShowCounts();
    running_ = true;
    button_->setText(LoadLangString(strings::kStopSearch));
    update();
    // Replacing the worker drops what the one before has not handed on yet.
    AdvancedSearchWorker::Sinks sinks;
    sinks.documentOpened = [this](int documents) { OnDocumentOpened(documents); };
    sinks.hit = [this](const QString& path, FindHit hit) { OnHit(path, std::move(hit)); };
    sinks.finished = [this] { OnFinished(); };
    sinks.askPassword = [this](const QString& path, bool wrongBefore) { return AskPassword(path, wrongBefore); };
    // The worker starts in its constructor, so the sinks must be complete by now. An empty folder
    // gives an empty path, which makes the worker skip its folder pass.
    worker_ = std::make_unique<AdvancedSearchWorker>(std::move(sources), std::filesystem::path(folder.toStdU16String()),
                                                     FindQuery{text.toStdU16String(), matchCase, wholeWord},
                                                     std::move(sinks), this);
}

std::optional<std::string> AdvancedSearchResultsDialog::AskPassword(const QString& path, bool wrongBefore) {
    // Nullopt is the same answer as a user who gives up, so an unset prompt leaves a locked file
    // unsearched.
    if (!running_ || !prompt_)
        return std::nullopt;
    PasswordAnswer answer = prompt_(path, wrongBefore);
    if (answer.end != PasswordAnswer::End::Ok)
        return std::nullopt;
    std::string password = answer.utf8.toStdString();
    // Overwrites the answer's bytes once they are copied into the string that goes back to the
    // worker.
    answer.utf8.fill('\0');
    return password;
}

// Does nothing when no search runs. SearchFinished is not emitted for a stopped search, only from
// OnFinished.
void AdvancedSearchResultsDialog::StopSearch() {
    worker_.reset();
    if (running_) {
        running_ = false;
        button_->setText(idleLabel_);
    }
}

// Stopping stays on this page with its results; it takes another press, with no search running, to
// clear the tree and go back.
void AdvancedSearchResultsDialog::OnNewSearch() {
    if (running_) {
        StopSearch();
        return;
    }
    tree_->Clear();
    emit BackToOptions();
}

// Both phrases go into one arg() call, which fills the two places in a single pass. The leading ::
// is needed because the member CountText hides the free function of that name.
void AdvancedSearchResultsDialog::ShowCounts() {
    counts_->setText(LoadLangString(strings::kSearchDocumentsWithInstances)
                         .arg(::CountText(matchedDocuments_, LoadLangString(strings::kSearchDocumentOne),
                                          LoadLangString(strings::kSearchDocuments)),
                              ::CountText(instances_, LoadLangString(strings::kSearchInstanceOne),
                                          LoadLangString(strings::kSearchInstances))));
}

// The number stands until the next document opens, and OnHit tells by it which document a hit
// belongs to.
void AdvancedSearchResultsDialog::OnDocumentOpened(int documents) { documents_ = documents; }

// A document is counted at its first hit, not when it opens. With three hits in document 1, none
// in 2 and one in 3, documentOfLastEntry_ goes from 0 to 1 to 3, which gives two matched documents
// and four instances.
void AdvancedSearchResultsDialog::OnHit(const QString& path, FindHit hit) {
    ++instances_;
    if (documentOfLastEntry_ != documents_) {
        documentOfLastEntry_ = documents_;
        ++matchedDocuments_;
        tree_->AddDocument(path);
    }
    ShowCounts();
    // Such a hit is counted and its document is listed, so the instance count can be higher than
    // the number of matches in the tree.
    if (hit.rects.empty())
        return;
    SearchResultEntry entry;
    entry.page = hit.page;
    entry.text = QString::fromStdU16String(hit.text);
    entry.rects = std::move(hit.rects);
    tree_->AddMatch(std::move(entry));
}

// The worker posts this call last, so no hit is lost by destroying it here. The idle state is
// restored before the signal, so a slot that asks IsRunning or starts another search finds the
// page ready.
void AdvancedSearchResultsDialog::OnFinished() {
    worker_.reset();
    running_ = false;
    button_->setText(idleLabel_);
    emit SearchFinished();
}

void AdvancedSearchResultsDialog::resizeEvent(QResizeEvent*) {
    const int width = std::max(0, this->width() - 2 * kMargin);
    // The first line is left free for the header that paintEvent draws. From 34 the rows start at
    // 34, 62 and 86, and the tree at 118.
    int y = kHeaderTop + kLineHeight;
    location_->setGeometry(kMargin, y, width, kLineHeight);
    y += kLineHeight + 4;
    resultTitle_->setGeometry(kMargin, y, width, kLineHeight);
    y += kLineHeight;
    counts_->setGeometry(kMargin, y, width, kLineHeight);
    y += kLineHeight + 8;
    const int buttonTop = height() - kMargin - kButtonHeight;
    tree_->setGeometry(kMargin / 2, y, std::max(0, this->width() - kMargin), std::max(0, buttonTop - 12 - y));
    button_->setGeometry(this->width() - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
}

void AdvancedSearchResultsDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = SlotColor(kSlotHeader);
    painter.fillRect(rect(), background);
    if (!searchText_.isEmpty()) {
        // The search text in the accent where the accent reads on the page.
        const QColor text = SlotColor(kSlotTitleText);
        const QColor mark =
            QColor::fromRgba(theme_color::ReadableOver(SlotColor(kSlotAccent).rgba(), text.rgba(), background.rgba()));
        // The template's text before the search text, the search text in bold, the rest.
        const QString header = HeaderText();
        const qsizetype at = header.indexOf(searchText_);
        const QString parts[3] = {header.left(at), searchText_, header.mid(at + searchText_.size())};
        int x = kMargin;
        const QRect line(kMargin, kHeaderTop, width() - 2 * kMargin, kLineHeight);
        for (int i = 0; i < 3; ++i) {
            const QFont font = PageFont(i == 1);
            painter.setFont(font);
            painter.setPen(i == 1 ? mark : text);
            painter.drawText(QRect(x, line.top(), line.right() - x, line.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parts[i]);
            // Each part is measured in its own font, since the bold middle part has other widths
            // than its neighbours.
            x += QFontMetrics(font).horizontalAdvance(parts[i]) + 1;
        }
    }
    // Lies in the middle of the 12 pixels that resizeEvent leaves between the tree and the button.
    const int separator = height() - kMargin - kButtonHeight - 6;
    painter.setPen(SlotColor(kSlotBoxFrame));
    painter.drawLine(0, separator, width(), separator);
}

bool AdvancedSearchResultsDialog::event(QEvent* event) {
    // Enter never reaches the buttons of this page.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::event(event);
}

/*
 * Shows a page's selected text beside the text a service makes of it. Start gathers the lines and
 * StartRequest hands them to a background job; the job posts its result to OnAnswer, and
 * RevealStep then feeds the right box. sourceLines_ and translated_ hold the full texts, so
 * copying and annotating do not depend on how much is revealed. generation_ ties an answer to the
 * latest request, and a non-empty spinner_ is the waiting state. The controls are painted
 * rectangles: Lay places them, paintEvent draws them and the mouse handlers test the same
 * rectangles.
 */
#include "translate-compare/translate/TranslatePopupDialog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

#include "IPDF_Annot.h"
#include "cloud/ITextActionService.h"
#include "cloud/TranslateLanguages.h"
#include "translate-compare/translate/BackgroundRequests.h"
#include "translate-compare/translate/TranslationWindowParts.h"
#include "translate-compare/translate/ParagraphMarkup.h"
#include "translate-compare/translate/SelectionText.h"
#include "translate-compare/translate/TranslateTexts.h"
#include "ui/ThemeManager.h"
#include "ui/kit/ToastTip.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

// Client geometry in pixels. Lay derives the columns from it: two boxes of (720 - 3 * 16) / 2 =
// 336 each, from y 96 to 340, with the headers above and the buttons below.
constexpr int kWidth = 720;
constexpr int kHeight = 420;
constexpr int kCaption = 48;
constexpr int kMargin = 16;
constexpr int kHeaderTop = 60;
constexpr int kHeaderHeight = 28;
constexpr int kBoxTop = 96;
constexpr int kBoxBottom = 340;
constexpr int kButtonTop = 360;
constexpr int kButtonHeight = 36;
constexpr int kSpinnerSide = 40;
constexpr int kToastMs = 500;
constexpr int kWheelStep = 20;

// Control ids of the dialog's texts, as the language pack names them.
constexpr int kTitleId = 1231;
constexpr int kSourceHeaderId = 33087;
constexpr int kTranslationHeaderId = 33088;
constexpr int kAddNoteId = 1619;
constexpr int kHighlightId = 1620;
constexpr int kCopyId = 1743;

// Puts the separator before every line but the first: "a" and "b" with "\n" give "a\nb". No lines
// give an empty string, which StartRequest takes as nothing to ask.
QString Joined(const std::vector<QString>& lines, const QString& separator) {
    QString text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? separator : QString()) + lines[i];
    return text;
}

}  // namespace

// The texts must be loaded before Lay, which measures the title and the button labels. Both timers
// are only set up here; StartRequest starts the spinner and OnAnswer the reveal.
TranslatePopupDialog::TranslatePopupDialog(AppHost& host, PageViewItem* item, ITextActionService* service,
                                           BackgroundRequests& requests, QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), host_(host), item_(item), service_(service),
      requests_(requests), languageKey_(translate::StartLanguageKey()), sourceBox_(std::make_unique<TextBoxModel>()),
      translationBox_(std::make_unique<TextBoxModel>()) {
    setObjectName(QStringLiteral("TranslatePopupDialog"));
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    // The result is read by position, so this list, the indexes below and the Button enum go
    // together: texts[3] is kAddNote, texts[4] kHighlight, texts[5] kCopy.
    const std::vector<QString> texts = translate::PaintedTexts(this, kDialogId,
                                                               {{kTitleId, "Translate"},
                                                                {kSourceHeaderId, "Original Text"},
                                                                {kTranslationHeaderId, "Destination Text"},
                                                                {kAddNoteId, "Add as Note"},
                                                                {kHighlightId, "Highlight"},
                                                                {kCopyId, "Copy"}});
    titleText_ = texts[0];
    headerTexts_[0] = texts[1];
    headerTexts_[1] = texts[2];
    for (int i = 0; i < kButtonCount; ++i)
        buttonTexts_[i] = texts[3 + static_cast<size_t>(i)];
    Lay();
    revealTimer_.setInterval(kRevealStepMs);
    connect(&revealTimer_, &QTimer::timeout, this, &TranslatePopupDialog::RevealStep);
    // 10 degrees every 16 ms make a full turn in 36 ticks, a little under 0.6 s.
    spinnerTimer_.setInterval(16);
    connect(&spinnerTimer_, &QTimer::timeout, this, [this] {
        spinnerAngle_ = (spinnerAngle_ + 10) % 360;
        // Repaints the spinner with 4 pixels to spare on each side, not the whole window.
        update(spinner_.adjusted(-4, -4, 4, 4));
    });
}

// A request still running finishes among the background requests; its answer is dropped.
TranslatePopupDialog::~TranslatePopupDialog() = default;

// Computes the rectangles that painting and hit testing share. It depends on the font, titleText_
// and buttonTexts_, so it has to run again when one of them changes.
void TranslatePopupDialog::Lay() {
    const QFontMetrics metrics(font());
    const int half = (kWidth - 3 * kMargin) / 2;
    const QRect left(kMargin, kBoxTop, half, kBoxBottom - kBoxTop);
    const QRect right(2 * kMargin + half, kBoxTop, half, kBoxBottom - kBoxTop);
    // The text is inset by 10 and 6 pixels from the box frame. paintEvent adds the same amounts
    // back to draw the frames, so both places must change together.
    sourceBox_->SetRect(left.adjusted(10, 6, -10, -6));
    translationBox_->SetRect(right.adjusted(10, 6, -10, -6));
    sourceHeader_ = QRect(left.left(), kHeaderTop, left.width(), kHeaderHeight);
    translationHeader_ = QRect(right.left(), kHeaderTop, right.width(), kHeaderHeight);
    // QRect::right() is the last column inside the rectangle, so right() - 25 with a width of 26
    // ends flush with the header: 351 - 25 = 326, and 326 to 351 is 26 columns.
    sourceCopy_ = QRect(sourceHeader_.right() - 25, kHeaderTop + 1, 26, 26);
    translationCopy_ = QRect(translationHeader_.right() - 25, kHeaderTop + 1, 26, 26);
    closeBox_ = translate::CloseBoxRect(kWidth);
    // The same 10.5 point bold font as in paintEvent; measured with another one, the title could
    // run into the language field.
    QFont title = font();
    title.setPointSizeF(10.5);
    title.setBold(true);
    const int titleRight = kMargin + 10 + QFontMetrics(title).horizontalAdvance(titleText_);
    languageField_ = QRect(titleRight + 14, 8, 200, 32);
    // Placed from right to left, so that the row ends at the margin whatever the labels' widths. A
    // 30 pixel "Copy" would need 70 and gets the minimum of 96: it starts at 704 - 96 = 608, and
    // the next button ends 12 pixels before that, at 596.
    int x = kWidth - kMargin;
    for (int i = kButtonCount - 1; i >= 0; --i) {
        const int width = std::max(96, metrics.horizontalAdvance(buttonTexts_[i]) + 40);
        buttons_[i] = QRect(x - width, kButtonTop, width, kButtonHeight);
        x -= width + 12;
    }
}

// Sends nothing itself: the mode is read by the next StartRequest. The layout is redone because
// the language field starts where the title ends.
void TranslatePopupDialog::SetTextMode(int mode) {
    mode_ = mode;
    if (mode == AiTextExplain)
        titleText_ = translate_texts::TranslateText(translate_texts::kExplainTitle);
    else if (mode == AiTextSummarize)
        titleText_ = translate_texts::TranslateText(translate_texts::kSummaryTitle);
    Lay();
    update();
}

// The box shows the lines with line breaks between them, while StartRequest joins the same
// sourceLines_ in its own way for the service. With nothing selected the box is left as it is and
// no request is sent.
void TranslatePopupDialog::Start() {
    if (!item_)
        return;
    sourceLines_ = translate::CollectSelectedLines(*item_);
    const QString shown = Joined(sourceLines_, QStringLiteral("\r\n"));
    if (!shown.isEmpty()) {
        sourceBox_->SetText(shown);
        sourceBox_->Layout();
    }
    StartRequest();
}

// Ignores the language already set and a key without a name, so the service is not asked again for
// nothing.
void TranslatePopupDialog::SetTargetLanguage(int key) {
    if (key == languageKey_ || cloud::GetTranslateLanguageName(key).isEmpty())
        return;
    languageKey_ = key;
    // The old text is dropped here as well as in StartRequest, because StartRequest returns early
    // without lines or a service and would leave the former language's translation standing.
    revealTimer_.stop();
    translated_.clear();
    translationBox_->SetText(QString());
    translationBox_->Layout();
    update();
    StartRequest();
}

// Sends sourceLines_ in the current mode and language. It may run while an earlier request is
// still under way: that one is not waited for, its number just no longer matches.
void TranslatePopupDialog::StartRequest() {
    // Each request is a job of its own: the number tells the last one's answer from earlier ones.
    const unsigned generation = ++generation_;
    // revealed_ is the index of the last character shown, and -1 means that no reveal is going on.
    // RevealStep counts up from here, so its first step shows character 0.
    revealed_ = -1;
    // The chat reads plain lines; the translation keeps the line markers it hands back.
    const bool asksChat = mode_ == AiTextExplain || mode_ == AiTextSummarize;
    const QString joined =
        Joined(sourceLines_, asksChat ? QStringLiteral("\n") : QString::fromLatin1(translate::kLineBreakMarker));
    if (joined.isEmpty() || !service_)
        return;
    // Setting the rectangle is what marks the popup as waiting: IsWaiting and paintEvent both go
    // by it, and OnAnswer empties it again.
    spinner_ = QRect(translationBox_->Rect().center() - QPoint(kSpinnerSide / 2, kSpinnerSide / 2),
                     QSize(kSpinnerSide, kSpinnerSide));
    spinnerTimer_.start();
    translated_.clear();
    translationBox_->SetText(QString());
    translationBox_->Layout();
    update();
    // The job gets its own copies of the service pointer, key, text and mode, so the worker reads
    // no member that the user may be changing meanwhile. The popup is touched only in the posted
    // call.
    requests_.Start(this, [this, service = service_, generation, key = languageKey_, joined,
                           mode = mode_](const BackgroundJob::Control& control) {
        QString result;
        QString error;
        const bool ok =
            service->RunAiTextOperation(ITextActionService::kAiTextKind, 0, key, joined, result, mode, &error) != 0;
        control.Post([this, generation, ok, result, error] { OnAnswer(generation, ok, result, error); });
    });
}

// The number is checked before anything else. If the language changes during request 1,
// generation_ is 2 when answer 1 arrives; clearing the spinner for it would end the wait for
// request 2 too early.
void TranslatePopupDialog::OnAnswer(unsigned generation, bool ok, const QString& text, const QString& error) {
    if (generation != generation_)
        return;
    spinner_ = QRect();
    spinnerTimer_.stop();
    update();
    if (!ok) {
        // A failure without a text ends the wait silently and leaves the translation empty.
        if (!error.isEmpty())
            emit RequestFailed(error);
        return;
    }
    translated_ = text;
    // From here on the text holds ordinary line breaks; the box, the annotation and the clipboard
    // all take it in this form.
    translated_.replace(QString::fromLatin1(translate::kLineBreakMarker), QStringLiteral("\r\n"));
    // The first step runs at once and decides whether a timer is needed: a short text is shown
    // whole and leaves revealed_ at -1, a longer one leaves it at 0.
    RevealStep();
    if (revealed_ >= 0)
        revealTimer_.start();
}

// Shows one more character of translated_, or all of it when it is short. With 25 characters the
// call from OnAnswer shows the first and 24 timer ticks the rest; at revealed_ 24 the length is
// reached, the timer stops and revealed_ goes back to -1.
void TranslatePopupDialog::RevealStep() {
    // A tick that comes after the text was cleared for a new request stops the timer here.
    if (translated_.isEmpty()) {
        revealTimer_.stop();
        return;
    }
    if (translated_.size() <= kShownAtOnce) {
        translationBox_->SetText(translated_);
        translationBox_->Layout();
        revealed_ = -1;
        revealTimer_.stop();
    } else if (++revealed_ < translated_.size()) {
        translationBox_->SetText(translated_.left(revealed_ + 1));
        translationBox_->Layout();
        // Keeps the newest character in view once the text is taller than the box.
        translationBox_->ScrollToEnd();
        if (revealed_ + 1 == translated_.size()) {
            revealTimer_.stop();
            revealed_ = -1;
        }
    }
    update(translationBox_->Rect());
}

// Does nothing before an answer has come. It uses the full translation, even while the reveal is
// still running.
void TranslatePopupDialog::AddAnnotation(int type) {
    if (translated_.isEmpty() || !item_)
        return;
    // The annotation is made from the item's selection, so it has to come before the selection is
    // reset.
    translate::CreateAnnotForSelection(host_, *item_, translated_, type);
    item_->SetTextSelection(-1, -1);
    if (ViewHost* view = item_->GetViewHost())
        view->InvalidateView();
}

void TranslatePopupDialog::CopyTranslation() {
    ShowCopiedToast();
    translate::PutTextOnClipboard(translated_);
}

// Here the lines are joined with nothing between them: "ab" and "cd" are copied as "abcd",
// although the box shows them on two lines.
void TranslatePopupDialog::CopySource() {
    translate::PutTextOnClipboard(Joined(sourceLines_, QString()));
    ShowCopiedToast();
}

// The toast is made on first use and belongs to the popup. toast_ is a QPointer, so if the toast
// has been deleted it reads null and a new one is made.
void TranslatePopupDialog::ShowCopiedToast() {
    if (!toast_) {
        toast_ = new ToastTip(translate_texts::TranslateText(translate_texts::kCopiedToClipboard), this);
        toast_->setGeometry(QRect(QPoint(0, 0), QSize(360, 40)).translated((kWidth - 360) / 2, (kHeight - 40) / 2));
    }
    toast_->ShowFor(kToastMs);
}

void TranslatePopupDialog::DrawButton(QPainter& painter, Button button, const QString& text) const {
    const QRect& r = buttons_[button];
    const bool hovered = r.contains(hover_);
    const bool copy = button == kCopy;
    const QColor fill = copy ? translate::ThemeSlot(hovered ? 561 : 562) : translate::ThemeSlot(hovered ? 560 : 559);
    painter.setPen(fill);
    painter.setBrush(fill);
    painter.drawRoundedRect(r, 3, 3);
    painter.setPen(translate::ThemeSlot(copy ? 211 : 206));
    const bool enabled = !translated_.isEmpty();
    // Only the label fades while there is no translation. The opacity is put back because the
    // painter goes on to the next button and the spinner.
    painter.setOpacity(enabled ? 1.0 : 0.45);
    painter.drawText(r, Qt::AlignCenter, text);
    painter.setOpacity(1.0);
}

// Draws the accent bar, the text and the copy icon, in an area that leaves 30 pixels on the right
// for the 26 pixel icon.
void TranslatePopupDialog::DrawHeader(QPainter& painter, const QRect& header, const QString& text,
                                      const QRect& copyIcon, bool hovered) const {
    painter.setPen(Qt::NoPen);
    painter.setBrush(translate::ThemeSlot(194));
    painter.drawRoundedRect(QRect(header.left(), header.top() + 5, 4, header.height() - 10), 2, 2);
    QFont bold = painter.font();
    bold.setPointSizeF(10.5);
    bold.setBold(true);
    painter.save();
    painter.setFont(bold);
    painter.setPen(translate::ThemeSlot(200));
    painter.drawText(header.adjusted(14, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    painter.restore();
    // restore() has brought back the empty pen set at the top, so the hover patch gets no outline.
    painter.setBrush(hovered ? translate::ThemeSlot(128) : Qt::transparent);
    painter.drawRoundedRect(copyIcon, 3, 3);
    // Two overlapping sheets.
    painter.setPen(QPen(translate::ThemeSlot(206), 1.2));
    painter.setBrush(Qt::NoBrush);
    // Cuts a sheet of 8 by 10 pixels out of the 26 by 26 icon; the second one lies 3 to the right
    // and 4 down.
    const QRect sheet = copyIcon.adjusted(8, 6, -10, -10);
    painter.drawRoundedRect(sheet, 1.5, 1.5);
    painter.drawRoundedRect(sheet.translated(3, 4), 1.5, 1.5);
}

// Paints from back to front: the box frames come before their texts, and the spinner comes last so
// that it lies on top of the translation box.
void TranslatePopupDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(ThemeManager::GetWindowBkColor()));
    painter.setPen(translate::ThemeSlot(65));
    // One pixel less in each direction, since an outline is drawn one pixel beyond the rectangle's
    // size and the right and bottom edges would fall outside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    translate::DrawCloseBox(painter, closeBox_, closeBox_.contains(hover_));
    painter.setPen(Qt::NoPen);
    painter.setBrush(translate::ThemeSlot(549));
    painter.drawEllipse(QRect(kMargin, kCaption / 2 - 3, 6, 6));
    QFont title = font();
    title.setPointSizeF(10.5);
    title.setBold(true);
    painter.save();
    painter.setFont(title);
    painter.setPen(translate::ThemeSlot(200));
    painter.drawText(QRect(kMargin + 10, 0, languageField_.left() - kMargin, kCaption), Qt::AlignVCenter, titleText_);
    painter.restore();
    translate::DrawComboField(painter, languageField_, cloud::GetTranslateLanguageName(languageKey_),
                              languageField_.contains(hover_));
    const QRect left = sourceBox_->Rect().adjusted(-10, -6, 10, 6);
    const QRect right = translationBox_->Rect().adjusted(-10, -6, 10, 6);
    painter.setPen(translate::ThemeSlot(551));
    painter.setBrush(translate::ThemeSlot(552));
    painter.drawRoundedRect(left, 2, 2);
    painter.setBrush(translate::ThemeSlot(553));
    painter.drawRoundedRect(right, 2, 2);
    DrawHeader(painter, sourceHeader_, headerTexts_[0], sourceCopy_, sourceCopy_.contains(hover_));
    DrawHeader(painter, translationHeader_, headerTexts_[1], translationCopy_, translationCopy_.contains(hover_));
    sourceBox_->Draw(painter, translate::ThemeSlot(563), translate::ThemeSlot(559));
    translationBox_->Draw(painter, translate::ThemeSlot(563), translate::ThemeSlot(559));
    for (int i = 0; i < kButtonCount; ++i)
        DrawButton(painter, static_cast<Button>(i), buttonTexts_[i]);
    if (!spinner_.isEmpty())
        translate::DrawSpinner(painter, spinner_, spinnerAngle_);
}

// A window with the Popup flag also receives presses made outside it. That test stands before the
// button test, so a press of another button outside closes the popup too.
void TranslatePopupDialog::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // Kept for mouseReleaseEvent, which acts on an area only if the press fell into it as well.
    pressPoint_ = point;
    if (!rect().contains(point)) {
        reject();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (sourceBox_->HasSelection()) {
        sourceBox_->ClearSelection();
        update(sourceBox_->Rect());
    }
    if (sourceBox_->Rect().contains(point)) {
        sourceBox_->BeginDrag(sourceBox_->HitTest(point));
        return;
    }
    // The caption moves the window.
    if (point.y() < kCaption && !closeBox_.contains(point) && !languageField_.contains(point) && windowHandle())
        windowHandle()->startSystemMove();
}

void TranslatePopupDialog::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (hover_ != point) {
        hover_ = point;
        update();
    }
    if (sourceBox_->IsDragging()) {
        // The button is already up, so its release did not reach the popup; the drag ends here
        // instead of following the bare pointer.
        if (!(event->buttons() & Qt::LeftButton)) {
            sourceBox_->EndDrag();
        } else {
            sourceBox_->DragTo(sourceBox_->HitTest(point));
            update(sourceBox_->Rect());
        }
    }
}

void TranslatePopupDialog::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // A click counts when press and release lie in the same area, so sliding off a button before
    // letting go cancels it.
    const auto pressedOn = [&](const QRect& area) { return area.contains(pressPoint_) && area.contains(point); };
    if (event->button() != Qt::LeftButton)
        return;
    if (pressedOn(closeBox_)) {
        reject();
    } else if (pressedOn(languageField_)) {
        revealTimer_.stop();
        if (const int key = translate::PickLanguage(this, languageField_, languageKey_); key >= 0)
            SetTargetLanguage(key);
    } else if (sourceBox_->IsDragging()) {
        // A drag that began in the source box ends wherever the button is let go, even over a
        // button.
        sourceBox_->EndDrag();
    } else if (pressedOn(sourceCopy_)) {
        CopySource();
    } else if (pressedOn(translationCopy_) || pressedOn(buttons_[kCopy])) {
        CopyTranslation();
    } else if (pressedOn(buttons_[kAddNote])) {
        AddAnnotation(kAnnotText);
    } else if (pressedOn(buttons_[kHighlight])) {
        AddAnnotation(kAnnotHighlight);
    }
}

void TranslatePopupDialog::wheelEvent(QWheelEvent* event) {
    const QPoint point = event->position().toPoint();
    if (!sourceBox_->Rect().contains(point)) {
        QDialog::wheelEvent(event);
        return;
    }
    // One event moves the text by one step whatever its delta: 120 and 240 both scroll up by 20
    // pixels.
    sourceBox_->SetScrollOffset(sourceBox_->ScrollOffset() + (event->angleDelta().y() <= 0 ? kWheelStep : -kWheelStep));
    update(sourceBox_->Rect());
    event->accept();
}

void TranslatePopupDialog::leaveEvent(QEvent*) {
    // This point lies in none of the areas, so no control stays highlighted after the pointer has
    // left.
    hover_ = QPoint(-1, -1);
    update();
}

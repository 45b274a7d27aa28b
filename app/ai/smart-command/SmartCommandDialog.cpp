/*
 * Runs a small chat window that sends a typed request to the AI service and offers the first
 * action in the reply behind a Run button. OnOK shows the request and starts the worker,
 * OnAnswerReady parses the reply into cards_, ShowCards presents them, and OnRun executes the
 * first card against the view's document. request_ marks a question under way, chat_ stays null
 * until the first request, and the visible Run button marks a waiting card. Run's visibility also
 * shifts the layout, so resizeEvent is called by hand after each change to it.
 */
#include "ai/smart-command/SmartCommandDialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

#include "IPDF_Document.h"
#include "ai/commands/AiCommandExecutor.h"
#include "ai/commands/AiCommandTable.h"
#include "ai/commands/AiCommandTexts.h"
#include "ai/commands/ParseAssistantAnswer.h"
#include "ai/smart-command/SmartChatList.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "commands/ToolbarCommandTarget.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"
#include "ui/icons/IconResources.h"
#include "ui/kit/ImageButton.h"
#include "ui/kit/SkinnedLineEdit.h"
#include "ui/kit/PushButton.h"
#include "view/PdfView.h"

using namespace ai_texts;

namespace {

constexpr QSize kWindowSize(320, 500);
constexpr int kTitleBand = 40;
constexpr int kCloseSize = 24;
constexpr int kMargin = 12;
constexpr int kInputHeight = 40;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 28;
constexpr int kStatusHeight = 36;
constexpr int kInputCorner = 12;
// The pictures' sizes: greeting, status icon, Start, Start disabled.
const std::vector<int> kImageWidths = {32, 28, 30, 30};
// Paired with the widths by index, so the greeting is 32 by 46; both lists must keep the order of
// the image constants.
const std::vector<int> kImageHeights = {46, 28, 30, 30};
constexpr int kIconSize = 28;
constexpr int kStartSize = 30;

QColor Slot(int slot, QColor otherwise) {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    return theme ? theme_color::ToQColor(theme->Color(slot)) : otherwise;
}

// Works on its own copy, so the caller's font stays unchanged.
QFont Sized(QFont font, qreal points, bool bold) {
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The main window's second key for Redo, beside the platform's own.
constexpr QKeyCombination kRedoKey(Qt::CTRL, Qt::Key_Y);

// The first line of a card's text: its title.
QString TitleOf(const AiActionCard& card) { return card.text.section(QStringLiteral("\r\n"), 0, 0); }

}  // namespace

SmartCommandDialog::SmartCommandDialog(PdfView* view, AppHostCore& host, const AiCommandHooks* hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), view_(view), host_(host), hooks_(hooks),
      input_(new SkinnedLineEdit(this)), start_(new ImageButton(this)), run_(new PushButton(AiText(kRunAction), this)) {
    setObjectName(QStringLiteral("SmartCommandDlg"));
    setWindowTitle(AiText(kAiPdfAssistantTitle));
    setMouseTracking(true);
    resize(kWindowSize);
    input_->SetPlaceholderId(SkinnedLineEdit::kSmartCommandPlaceholder);
    // The field has no frame of its own because paintEvent draws the rounded one around it.
    input_->setFrame(false);
    if (const ThemeManager* theme = ThemeManager::PeekInstance())
        theme->LoadPdfResourceImagesSized(images_, icon_resource::kSmartCommand, kGreetingImage, kStartDisabledImage,
                                          kImageWidths, kImageHeights);
    // Without a theme nothing was loaded; growing the list here gives null images, so the fixed
    // indices used below and in paintEvent stay in range.
    images_.resize(kStartDisabledImage + 1);
    statusIcon_ = images_[kStatusIcon];
    start_->setToolTip(QStringLiteral("Start"));
    start_->setAccessibleName(QStringLiteral("Start"));
    start_->SetImages(images_[kStartImage], images_[kStartImage], images_[kStartImage], images_[kStartDisabledImage]);
    start_->setEnabled(false);
    run_->setVisible(false);
    connect(input_, &QLineEdit::textChanged, this, &SmartCommandDialog::OnInputChange);
    // Return does not pass through the button, so its state is tested here. That state also rules
    // out a text equal to the placeholder string, which OnOK does not check.
    connect(input_, &QLineEdit::returnPressed, this, [this] {
        if (start_->isEnabled())
            OnOK();
    });
    connect(start_, &QAbstractButton::clicked, this, &SmartCommandDialog::OnOK);
    connect(run_, &QAbstractButton::clicked, this, &SmartCommandDialog::OnRun);
    // The filter sees undo and redo keys before the field handles them as edits of its own text.
    input_->installEventFilter(this);
}

SmartCommandDialog::~SmartCommandDialog() {
    // The worker ends before the window does: its reply is posted to a live window or dropped.
    request_.reset();
}

// Centres the window under the anchor and shifts it left if it would reach the main window's right
// edge. An anchor at left 900, 40 wide, with a window 320 wide gives x = 900 + 20 - 160 = 760; the
// window then reaches 1080, so a right edge of 1100 leaves it there, while 1000 moves it to 680
// less kEdgeInset.
QPoint SmartCommandDialog::PlaceUnder(const QRect& anchor, const QSize& size, int mainWindowRight) {
    QPoint at(anchor.left() + anchor.width() / 2 - size.width() / 2, anchor.bottom() + 1);
    if (at.x() + size.width() >= mainWindowRight)
        at.setX(mainWindowRight - kEdgeInset - size.width());
    return at;
}

void SmartCommandDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // With no anchor set, the position is left as it is. The anchor has to be in screen
    // coordinates, as move places a top-level window.
    if (!anchor_.isEmpty()) {
        const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
        // Without a parent this limit lies beyond any centred position, so no shift takes place.
        const int right = main ? main->geometry().right() : anchor_.right() + width();
        move(PlaceUnder(anchor_, size(), right));
    }
    input_->setFocus();
}

// The button's visibility is the state: a hidden button means that no card waits. The pointer
// belongs to cards_ and is dead after DeleteAll.
const AiActionCard* SmartCommandDialog::PendingCard() const {
    return run_->isVisible() && !cards_.cards.empty() ? cards_.cards.front().get() : nullptr;
}

void SmartCommandDialog::OnInputChange() {
    const QString text = input_->text();
    // Start stays off while a request runs, even if text is typed meanwhile. OnAnswerReady
    // therefore calls this again once the request is gone.
    start_->setEnabled(!request_ && !text.trimmed().isEmpty() && text != LoadLangString(strings::kSmartCommand));
}

// The button is 24 wide and starts 32 from the right, which leaves a gap of 8 on that side, the
// same as at the top.
QRect SmartCommandDialog::CloseRect() const { return QRect(width() - 32, 8, kCloseSize, kCloseSize); }

QRect SmartCommandDialog::InputFrame() const {
    return QRect(kMargin, height() - kMargin - kInputHeight, width() - 2 * kMargin, kInputHeight);
}

QRect SmartCommandDialog::StatusIconRect() const {
    const QRect status = StatusRect();
    return QRect(status.left(), status.center().y() - kIconSize / 2, kIconSize, kIconSize);
}

// Measured upward from the input frame. In a window 500 high that frame starts at 448, so the band
// starts at 448 - 12 - 36 = 400, or at 360 when the Run button takes its 40 pixels.
QRect SmartCommandDialog::StatusRect() const {
    const int runSpace = run_->isVisible() ? kButtonHeight + kMargin : 0;
    return QRect(kMargin, InputFrame().top() - kMargin - runSpace - kStatusHeight, width() - 2 * kMargin,
                 kStatusHeight);
}

// Other methods call this with a null event to lay out again, so the event must stay unused.
void SmartCommandDialog::resizeEvent(QResizeEvent*) {
    const QRect frame = InputFrame();
    // At 320 by 500 the frame spans x 12 to 307, which puts Start at x 271, y 453. The field then
    // starts at 22 and is 243 wide, ending 6 pixels before the button.
    start_->setGeometry(frame.right() - kStartSize - 6, frame.top() + (frame.height() - kStartSize) / 2, kStartSize,
                        kStartSize);
    input_->setGeometry(frame.left() + 10, frame.top() + 6, start_->x() - frame.left() - 16, frame.height() - 12);
    run_->setGeometry(width() - kMargin - kButtonWidth, frame.top() - kMargin - kButtonHeight, kButtonWidth,
                      kButtonHeight);
    // The chat fills the space between the title and the status band: 352 high in a window of 500,
    // or 312 while Run is shown.
    if (chat_)
        chat_->setGeometry(kMargin, kTitleBand + 4, width() - 2 * kMargin, StatusRect().top() - kTitleBand - 8);
}

void SmartCommandDialog::SetStatus(const QString& text) {
    status_ = text;
    update();
}

void SmartCommandDialog::StartSpinner() { spinner_.start(kSpinnerTimerMs, this); }

void SmartCommandDialog::StopSpinner() {
    spinner_.stop();
    // Back to zero so that the next request starts with the icon upright.
    angle_ = 0;
    TurnStatusIcon();
    update();
}

void SmartCommandDialog::TurnStatusIcon() {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    // Drawn from the resource at the full angle each time rather than by turning the last image,
    // so rounding does not build up. Without a theme the icon stays as it was.
    if (theme)
        statusIcon_ =
            theme->RenderPdfResourcePage(icon_resource::kSmartCommand, kStatusIcon, kIconSize, kIconSize, angle_);
}

void SmartCommandDialog::timerEvent(QTimerEvent* event) {
    // Timers other than the spinner's go to the base class.
    if (event->timerId() != spinner_.timerId())
        return QDialog::timerEvent(event);
    angle_ = (angle_ + kSpinnerStep) % 360;
    TurnStatusIcon();
    // Only the status band is repainted on a tick, not the whole window.
    update(StatusRect());
}

void SmartCommandDialog::OnOK() {
    const QString text = input_->text().trimmed();
    // One request at a time: nothing is sent while another is under way.
    if (text.isEmpty() || request_)
        return;
    // Creating the chat ends the greeting, since paintEvent chooses by this pointer. The new
    // widget has no geometry yet, hence the layout call.
    if (!chat_) {
        chat_ = new SmartChatList(this);
        chat_->show();
        resizeEvent(nullptr);
    }
    chat_->AddBubble(text, SmartChatList::kUserSide);
    // Clearing emits textChanged, so OnInputChange runs here and already turns Start off; the
    // trimmed text was copied before.
    input_->clear();
    // A new request withdraws the card that waited for Run.
    cards_.DeleteAll();
    run_->setVisible(false);
    resizeEvent(nullptr);
    SetStatus(AiText(kParsing));
    StartSpinner();
    DocumentInterface* document = view_ ? view_->Document() : nullptr;
    // Zero stands for no open PDF.
    const int pageCount = document && document->GetPDFDocument() ? document->GetPageCount() : 0;
    // Replacing the request drops the reply of the one before.
    request_ = std::make_unique<SmartCommandRequest>(
        host_.GetAiService(), text, pageCount, [this](SmartCommandReply reply) { OnAnswerReady(std::move(reply)); },
        this);
    start_->setEnabled(false);
}

void SmartCommandDialog::OnAnswerReady(SmartCommandReply reply) {
    // Cleared before OnInputChange, which reads request_ and would otherwise keep Start disabled.
    // The reply was passed by value and does not depend on the request.
    request_.reset();
    OnInputChange();
    StopSpinner();
    if (!reply.ok) {
        // The service's own error text is preferred; the general one fills in when it is empty.
        const QString error = reply.errorText.isEmpty() ? AiText(kAnswerUnreadable) : reply.errorText;
        chat_->AddBubble(error, SmartChatList::kAssistantSide);
        SetStatus(error);
        return;
    }
    SetStatus(AiText(kFinishParse));
    // Emptied first so that the cards left after parsing come from this reply alone.
    cards_.DeleteAll();
    ai_commands::ParseAssistantAnswer(cards_, reply.body);
    if (!cards_.messageText.isEmpty())
        chat_->AddBubble(cards_.messageText, SmartChatList::kAssistantSide);
    // A message without cards is a complete reply and needs no more. With neither, the user is
    // told that the answer could not be read.
    if (cards_.cards.empty()) {
        if (cards_.messageText.isEmpty())
            chat_->AddBubble(AiText(kAnswerUnreadable), SmartChatList::kAssistantSide);
        return;
    }
    ShowCards();
}

void SmartCommandDialog::ShowCards() {
    // Needs at least one card, which OnAnswerReady has checked.
    const AiActionCard& first = *cards_.cards.front();
    QString shown = first.text;
    const bool available = ai_commands::IsCommandAvailable(first.operation, hooks_);
    if (!available)
        shown += AiText(kActionNotAvailable);
    chat_->AddBubble(shown, SmartChatList::kAssistantSide);
    // Only the first card can be run. With three cards the first is shown in full, and the second
    // and third appear as title lines under one heading.
    if (cards_.cards.size() > 1) {
        QString proposals = AiText(kProposedNext);
        for (size_t index = 1; index < cards_.cards.size(); ++index)
            proposals += QStringLiteral("\n") + TitleOf(*cards_.cards[index]);
        chat_->AddBubble(proposals, SmartChatList::kAssistantSide);
    }
    run_->setVisible(available);
    // OnRun disables the button, so it has to be enabled again for each new card.
    run_->setEnabled(available);
    resizeEvent(nullptr);
    // Comes last because it ends the life of the card that first refers to. With no card kept and
    // Run hidden, PendingCard returns null.
    if (!available)
        cards_.DeleteAll();
}

void SmartCommandDialog::OnRun() {
    const AiActionCard* card = PendingCard();
    if (!card)
        return;
    // Disabled but still visible, so a second click cannot start the command again while this one
    // runs.
    run_->setEnabled(false);
    SetStatus(AiText(kProcessing));
    AiCommandContext context;
    context.document = view_ ? view_->Document() : nullptr;
    context.view = view_;
    context.host = &host_;
    context.parent = view_ ? view_->window() : parentWidget();
    context.hooks = hooks_;
    AiCommandExecutor executor(std::move(context));
    // Becomes null if the dialog is destroyed while the command runs; after that no member may be
    // touched.
    QPointer<SmartCommandDialog> self(this);
    const int done = ai_commands::ExecuteAiCommand(&executor, *card);
    if (!self)
        return;
    // The card is released only now because the executor was working from it.
    cards_.DeleteAll();
    run_->setVisible(false);
    resizeEvent(nullptr);
    chat_->AddBubble(executor.Message(), SmartChatList::kAssistantSide);
    // A nonzero result counts as done; otherwise the status repeats the message just added to the
    // chat.
    SetStatus(done ? AiText(kProcessFinish) : executor.Message());
}

// Sends undo and redo to the document and returns true when it took the key. If the key was typed
// in a field that holds text, it returns false and the field undoes its own typing.
bool SmartCommandDialog::UndoInDocument(const QKeyEvent& key, bool typedInInput) {
    const bool undo = key.matches(QKeySequence::Undo);
    const bool redo = key.matches(QKeySequence::Redo) || QKeySequence(key.keyCombination()) == QKeySequence(kRedoKey);
    if (!(undo || redo) || !view_ || (typedInInput && !input_->text().isEmpty()))
        return false;
    const int command = undo ? kCmdEditUndo : kCmdEditRedo;
    // Through the main window, as its own key would go; a view without one takes it itself.
    if (!SendToolbarCommand(view_, command))
        view_->OnCommand(command);
    return true;
}

void SmartCommandDialog::keyPressEvent(QKeyEvent* event) {
    // The key has reached the dialog itself, so the field's text does not matter here. Keys not
    // taken go to QDialog, which closes the window on Escape.
    if (UndoInDocument(*event, false))
        return;
    QDialog::keyPressEvent(event);
}

bool SmartCommandDialog::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, which is valid only for key events. Returning true
    // keeps the key from the field.
    if (watched == input_ && event->type() == QEvent::KeyPress && UndoInDocument(*static_cast<QKeyEvent*>(event), true))
        return true;
    return QDialog::eventFilter(watched, event);
}

void SmartCommandDialog::done(int result) {
    // Closing ends the request: the worker is joined and its reply dropped.
    spinner_.stop();
    request_.reset();
    QDialog::done(result);
}

void SmartCommandDialog::mouseMoveEvent(QMouseEvent* event) {
    const bool closeHover = CloseRect().contains(event->position().toPoint());
    const bool inputHover = InputFrame().contains(event->position().toPoint());
    // Moves arrive without a pressed button because mouse tracking is on, so a repaint is asked
    // for only when a hover state changes.
    if (closeHover != closeHover_ || inputHover != inputHover_) {
        closeHover_ = closeHover;
        inputHover_ = inputHover;
        update();
    }
}

void SmartCommandDialog::mousePressEvent(QMouseEvent* event) {
    // The whole window drags like a caption, but for the close button.
    if (event->button() == Qt::LeftButton && !CloseRect().contains(event->position().toPoint()) && windowHandle())
        windowHandle()->startSystemMove();
}

void SmartCommandDialog::mouseReleaseEvent(QMouseEvent* event) {
    // Closes on release rather than on press; a press on this button starts no window move, so the
    // release still arrives here.
    if (event->button() == Qt::LeftButton && CloseRect().contains(event->position().toPoint()))
        done(kCloseResult);
}

void SmartCommandDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor background = Slot(theme_slot::kWindowBackground, Qt::white);
    const QColor text = Slot(theme_slot::kText, QColor(0x24, 0x24, 0x24));
    const QColor secondary = Slot(theme_slot::kSecondaryText, QColor(0x81, 0x81, 0x81));
    const QColor line = Slot(theme_slot::kLine, QColor(0xE5, 0xE7, 0xEB));
    const QColor accent = Slot(theme_slot::kAccent, QColor(0x25, 0x63, 0xEB));
    painter.fillRect(rect(), background);
    painter.setPen(line);
    // The outline is drawn one pixel past the rectangle's width and height, so it is shrunk by one
    // to stay inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(text);
    painter.setFont(Sized(font(), 10.5, true));
    painter.drawText(QRect(kMargin, 0, width() - 2 * kMargin, kTitleBand), Qt::AlignLeft | Qt::AlignVCenter,
                     AiText(kAiPdfAssistantTitle));
    painter.fillRect(QRect(kMargin, kTitleBand, width() - 2 * kMargin, 2), line);
    const QRect close = CloseRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(closeHover_ ? line : background);
    painter.drawRoundedRect(close, 6, 6);
    painter.setPen(QPen(text, 2));
    const QRect cross = close.adjusted(6, 6, -6, -6);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    // Before the first request the greeting is laid out around the middle. In a window 500 high
    // the picture spans 132 to 178, the title starts at 190 and the hint at 220.
    if (!chat_) {
        const QImage& greeting = images_[kGreetingImage];
        if (!greeting.isNull()) {
            const QSize size(kImageWidths[kGreetingImage], kImageHeights[kGreetingImage]);
            painter.drawImage(QRect(QPoint((width() - size.width()) / 2, height() / 2 - 72 - size.height()), size),
                              greeting);
        }
        painter.setPen(text);
        painter.setFont(Sized(font(), 10.5, true));
        painter.drawText(QRect(0, height() / 2 - 60, width(), 24), Qt::AlignCenter,
                         QStringLiteral("Hi, I'm your PDF Assistant."));
        painter.setPen(secondary);
        painter.setFont(Sized(font(), 9, false));
        painter.drawText(QRect(kMargin, height() / 2 - 30, width() - 2 * kMargin, 40),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         QStringLiteral("You can type in natural language. No special commands required."));
    } else {
        // The turning ring shows only while the service is asked; the text keeps its place.
        const QRect status = StatusRect();
        if (spinner_.isActive() && !statusIcon_.isNull())
            painter.drawImage(StatusIconRect(), statusIcon_);
        painter.setPen(text);
        painter.setFont(Sized(font(), 9, false));
        // The text starts 32 pixels in whether or not the icon is drawn, and is cut to the width
        // that remains, 296 - 32 = 264. The metrics are read after setFont, so they fit the font
        // in use.
        painter.drawText(status.adjusted(kIconSize + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(status_.isEmpty() ? AiText(kParsing) : status_,
                                                          Qt::ElideRight, status.width() - kIconSize - 4));
    }
    // The field's frame is painted here, in the accent colour while the mouse is over it.
    painter.setPen(QPen(inputHover_ ? accent : line, 1));
    painter.setBrush(Slot(theme_slot::kControlBackground, Qt::white));
    painter.drawRoundedRect(QRectF(InputFrame()).adjusted(0.5, 0.5, -0.5, -0.5), kInputCorner, kInputCorner);
}

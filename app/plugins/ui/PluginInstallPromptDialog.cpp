/*
 * Builds a fixed-size question whose height follows the number of plugin lines, and turns the way
 * it was ended into a PromptAnswer. The constructor picks the texts by mode, places everything by
 * hand from top to bottom, and lets each button end the dialog with a code of its own. DoModal
 * maps that code to the answer; Ask does the whole round for callers that need nothing but the
 * answer.
 */
#include "plugins/ui/PluginInstallPromptDialog.h"

#include <QLabel>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "plugins/ui/PluginInstallTexts.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kWidth = 450;
constexpr int kMargin = 18;
constexpr int kLineHeight = 22;
constexpr int kBodyHeight = 60;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 12;
// What the buttons end the dialog with; closing it ends it with none of them.
constexpr int kAnswerAccept = 1;
// The codes stay clear of 0, which is QDialog::Rejected, so a closed dialog can be told from a
// pressed button.
constexpr int kAnswerLater = 2;
constexpr int kAnswerNotNow = 3;

struct ModeTexts {
    unsigned title;
    unsigned body;
    unsigned first;
};

// RestartAfterChange leaves the switch for the final return, which also gives any unlisted value a
// set of texts.
ModeTexts TextsOf(PromptMode mode) {
    switch (mode) {
    case PromptMode::Offer: return {strings::kPromptOfferTitle, strings::kPromptOfferBody, strings::kPromptInstallNow};
    case PromptMode::Ready: return {strings::kPromptReadyTitle, strings::kPromptReadyBody, strings::kPromptInstallNow};
    case PromptMode::RestartAfterChange: break;
    }
    return {strings::kPromptChangedTitle, strings::kPromptChangedBody, strings::kPromptRestartNow};
}

}  // namespace

PluginInstallPromptDialog::PluginInstallPromptDialog(PromptMode mode, const std::vector<MyPluginEntry>& entries,
                                                     QWidget* parent)
    : SkinnedDialog(parent), lines_(BuildPromptLines(mode, entries)) {
    const ModeTexts texts = TextsOf(mode);
    setWindowTitle(LoadLangString(texts.title));
    const int listHeight = static_cast<int>(lines_.size()) * kLineHeight;
    // With two lines the list takes 2 * 22 = 44, and the client area 18 + 44 + 18 + 60 + 30 + 18 =
    // 188 pixels.
    const int clientHeight = kMargin + listHeight + kMargin + kBodyHeight + kButtonHeight + kMargin;
    setFixedSize(kWidth, kCaptionHeight + clientHeight + kFrameWidth);

    const QRect client = ClientArea();
    int y = client.top() + kMargin;
    for (const QString& line : lines_) {
        AddPaintedText(line, DialogLabel::Look::Label,
                       QRect(client.left() + kMargin, y, client.width() - 2 * kMargin, kLineHeight));
        y += kLineHeight;
    }
    // The explanation is the one text long enough to need wrapping.
    auto* body = new QLabel(LoadLangString(texts.body), this);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body->setGeometry(client.left() + kMargin, y + kMargin, client.width() - 2 * kMargin, kBodyHeight);

    accept_ = new PushButton(LoadLangString(texts.first), this);
    later_ = new PushButton(LoadLangString(strings::kPromptLater), this);
    ApplyDialogButtonColors(accept_, later_);
    // The buttons are placed from the right edge leftwards, each from the x of the one before:
    // accept, later, then "Not now" in an offer. Their geometry must be set in this order.
    const int buttonTop = client.bottom() - kMargin - kButtonHeight;
    accept_->setGeometry(client.right() - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    later_->setGeometry(accept_->x() - kButtonGap - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    connect(accept_, &QAbstractButton::clicked, this, [this] { done(kAnswerAccept); });
    connect(later_, &QAbstractButton::clicked, this, [this] { done(kAnswerLater); });
    if (mode == PromptMode::Offer) {
        notNow_ = new PushButton(plugin_install_texts::Text(plugin_install_texts::kPromptNotNow), this);
        ApplyDialogButtonColors(nullptr, notNow_);
        notNow_->setGeometry(later_->x() - kButtonGap - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
        connect(notNow_, &QAbstractButton::clicked, this, [this] { done(kAnswerNotNow); });
    }
    accept_->setFocus();
}

// Closing the dialog without a button gives 0 and falls to the default together with kAnswerLater,
// so dismissing the question counts as "Later" and never as a refusal.
PromptAnswer PluginInstallPromptDialog::DoModal() {
    switch (exec()) {
    case kAnswerAccept: return PromptAnswer::Accept;
    case kAnswerNotNow: return PromptAnswer::NotNow;
    default: return PromptAnswer::Later;
    }
}

PromptAnswer PluginInstallPromptDialog::Ask(PromptMode mode, const std::vector<MyPluginEntry>& entries,
                                            QWidget* parent) {
    PluginInstallPromptDialog prompt(mode, entries, parent);
    return prompt.DoModal();
}

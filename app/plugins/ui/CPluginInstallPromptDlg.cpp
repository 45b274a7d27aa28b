/*
 * Builds a fixed-size modal question whose height follows the number of plugin lines, and reduces
 * the way it ended to one of two answers. The mode picks four string ids; the plugin lines and the
 * explanation are laid out downwards from the top, the buttons upwards from the bottom edge. Each
 * button ends the dialog through done(), and DoModal reads that code back from exec().
 */
#include "plugins/ui/CPluginInstallPromptDlg.h"

#include <QLabel>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "plugins/ui/PluginInstallTexts.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

constexpr int kWidth = 450;
constexpr int kMargin = 18;
constexpr int kLineHeight = 22;
constexpr int kBodyHeight = 60;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 12;

struct ModeTexts {
    unsigned title;
    unsigned body;
    unsigned first;
    unsigned second;
};

ModeTexts TextsOf(PromptMode mode) {
    switch (mode) {
    case PromptMode::Offer:
        return {strings::kPromptOfferTitle, strings::kPromptOfferBody, strings::kPromptInstallNow,
                strings::kPromptLater};
    case PromptMode::Ready:
        return {strings::kPromptReadyTitle, strings::kPromptReadyBody, strings::kPromptInstallNow,
                strings::kPromptLater};
    // Shares the return below the switch, so a value outside the enum also gets a full set of
    // texts.
    case PromptMode::RestartAfterChange: break;
    }
    return {strings::kPromptChangedTitle, strings::kPromptChangedBody, strings::kPromptRestartNow,
            strings::kPromptLater};
}

}  // namespace

CPluginInstallPromptDlg::CPluginInstallPromptDlg(PromptMode mode, const std::vector<MyPluginEntry>& entries,
                                                 QWidget* parent)
    : CVktEdt_SkinnedDialog(parent), lines_(BuildPromptLines(mode, entries)) {
    const ModeTexts texts = TextsOf(mode);
    setWindowTitle(LoadLangString(texts.title));
    const int listHeight = static_cast<int>(lines_.size()) * kLineHeight;
    // With three plugins this is 18 + 66 + 18 + 60 + 30 + 18 = 210. A new row of content must be
    // added here as well, since the size is fixed.
    const int clientHeight = kMargin + listHeight + kMargin + kBodyHeight + kButtonHeight + kMargin;
    setFixedSize(kWidth, kCaptionHeight + clientHeight + kFrameWidth);

    const QRect client = ClientArea();
    int y = client.top() + kMargin;
    for (const QString& line : lines_) {
        AddPaintedText(line, CVktEdt_DialogLabel::Look::Label,
                       QRect(client.left() + kMargin, y, client.width() - 2 * kMargin, kLineHeight));
        y += kLineHeight;
    }
    // The explanation is the one text long enough to need wrapping.
    auto* body = new QLabel(LoadLangString(texts.body), this);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body->setGeometry(client.left() + kMargin, y + kMargin, client.width() - 2 * kMargin, kBodyHeight);

    first_ = new CVktEdt_PushButton(LoadLangString(texts.first), this);
    // Declining an offer keeps that build from being offered again: "Not now", not "Later".
    second_ = new CVktEdt_PushButton(mode == PromptMode::Offer
                                         ? plugin_install_texts::Text(plugin_install_texts::kPromptNotNow)
                                         : LoadLangString(texts.second),
                                     this);
    ApplyDialogButtonColors(first_, second_);
    // QRect's bottom() and right() name the last pixel inside, so the buttons keep 19 free pixels
    // there, not 18.
    const int buttonTop = client.bottom() - kMargin - kButtonHeight;
    first_->setGeometry(client.right() - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    second_->setGeometry(first_->x() - kButtonGap - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    first_->setFocus();
    connect(first_, &QAbstractButton::clicked, this, [this] { done(kAnswerFirst); });
    connect(second_, &QAbstractButton::clicked, this, [this] { done(kAnswerSecond); });
}

int CPluginInstallPromptDlg::DoModal() {
    const int answer = exec();
    // Closing through QDialog's reject() gives 0, which becomes the second answer, so only code 1
    // means yes. QDialog::Accepted is 1 too, so a call to accept() would count as the first
    // button.
    return answer == kAnswerFirst ? kAnswerFirst : kAnswerSecond;
}

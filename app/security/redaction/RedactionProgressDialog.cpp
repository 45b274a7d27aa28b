/*
 * Shows how far the work has come as a bar and a percentage. SetProgress feeds one limited value
 * to both widgets, and the getters read it back from them, so no separate count is kept.
 */
#include "security/redaction/RedactionProgressDialog.h"

#include <QLabel>

#include <algorithm>

#include "security/redaction/RedactionTexts.h"
#include "ui/kit/ProgressBar.h"

namespace {

constexpr int kWidth = 340;
constexpr int kHeight = 110;

}  // namespace

RedactionProgressDialog::RedactionProgressDialog(QWidget* parent)
    : RedactionUiDialog(redaction_texts::RedactionText(redaction_texts::kApplyingTitle), QSize(kWidth, kHeight),
                        parent) {
    auto* text = new QLabel(redaction_texts::RedactionText(redaction_texts::kApplying), this);
    text->setGeometry(BodyLeft(), BodyTop(), BodyWidth(), 24);
    bar_ = new ProgressBar(this);
    bar_->SetRange32(0, 100);
    bar_->SetPos(0);
    // Ends 50 short of the body's right edge, leaving a gap of 6 before the label 44 wide.
    bar_->setGeometry(BodyLeft(), BodyTop() + 34, BodyWidth() - 50, 12);
    percent_ = new QLabel(QStringLiteral("0%"), this);
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    percent_->setGeometry(BodyLeft() + BodyWidth() - 44, BodyTop() + 28, 44, 24);
}

void RedactionProgressDialog::SetProgress(int percent) {
    const int value = std::clamp(percent, 0, 100);
    bar_->SetPos(value);
    percent_->setText(QStringLiteral("%1%").arg(value));
    // An update() would wait for the event loop, which gets no turn while the work holds this
    // thread.
    repaint();
}

int RedactionProgressDialog::Progress() const { return bar_->GetPos(); }

QString RedactionProgressDialog::PercentText() const { return percent_->text(); }

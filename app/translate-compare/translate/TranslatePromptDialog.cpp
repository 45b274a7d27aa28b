/*
 * Paints a small tip window and keeps the setting that decides whether it is wanted. Wanted and
 * MarkShown are static, so a caller can ask and record without building the dialog; the check box
 * writes the same setting. The tip lines live in hidden labels, which serve only to have their
 * texts localized, and paintEvent draws those texts itself.
 */
#include "translate-compare/translate/TranslatePromptDialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "base/lang/Localize.h"
#include "base/settings/ProfileStore.h"
#include "translate-compare/translate/TranslationWindowParts.h"
#include "ui/ThemeManager.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/PushButton.h"

namespace {

// One number carries the whole state: 0 keeps the tip away, another value lets it show, and a
// missing entry is read as 1.
constexpr char kTranslateModeSection[] = "Common\\TransMode";
constexpr char kShowPrompt[] = "bShowPrompt";
constexpr int kWidth = 470;
constexpr int kHeight = 300;
constexpr int kCaption = 50;
constexpr int kMargin = 24;

constexpr int kGotItId = 1;
constexpr int kDontShowId = 1424;
// The id is the control id given to the line's label before LocalizeDialog runs; the English text
// is what the label starts with.
struct TipLine {
    int id;
    const char* english;
};
// The order matters: paintEvent draws the first entry as the heading, bold and with room to wrap,
// and the rest as plain rows.
constexpr TipLine kTipLines[] = {
    {1069, "For selecting texts quickly, you can select the PDF text in the following ways:"},
    {1425, "1: Double-click to select a word."},
    {1426, "2: CTRL + Double-click to select a sentence."},
    {1427, "3: SHIFT + Double-click to select a paragraph."},
    {1428, "4: Press F11 to enter full screen, ESC to exit full screen."},
};

}  // namespace

TranslatePromptDialog::TranslatePromptDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), gotIt_(new PushButton(QStringLiteral("Got it"), this)),
      dontShow_(new CheckBox(QStringLiteral("Don't show this message again."), this)) {
    setObjectName(QStringLiteral("TranslatePromptDialog"));
    setWindowTitle(QStringLiteral("Translation Tip"));
    setFixedSize(kWidth, kHeight);
    SetControlId(gotIt_, kGotItId);
    SetControlId(dontShow_, kDontShowId);
    for (const TipLine& line : kTipLines) {
        auto* label = new QLabel(QString::fromUtf8(line.english), this);
        SetControlId(label, line.id);
        // The label stays hidden because paintEvent draws its text; shown, it would paint the line
        // a second time.
        label->hide();
        lines_.push_back(label);
    }
    // Runs after the controls have their ids and texts, and before anything reads the labels.
    LocalizeDialog(this, kDialogId);
    ApplyDialogButtonColors(gotIt_, nullptr);
    gotIt_->setGeometry(kWidth - kMargin - 110, kHeight - 56, 110, 34);
    dontShow_->setGeometry(kMargin, kHeight - 52, 280, 26);
    // The box is the reverse of the setting: a stored 0 shows it checked, 1 or no entry unchecked.
    dontShow_->SetCheck(ProfileStore().GetProfileInt(QString::fromLatin1(kTranslateModeSection),
                                                     QString::fromLatin1(kShowPrompt), 1) == 0
                            ? 1
                            : 0);
    connect(gotIt_, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(dontShow_, &QAbstractButton::clicked, this, &TranslatePromptDialog::OnDontShowAgain);
}

bool TranslatePromptDialog::Wanted() {
    return ProfileStore().GetProfileInt(QString::fromLatin1(kTranslateModeSection), QString::fromLatin1(kShowPrompt),
                                        1) != 0;
}

void TranslatePromptDialog::MarkShown() {
    ProfileStore().WriteProfileInt(QString::fromLatin1(kTranslateModeSection), QString::fromLatin1(kShowPrompt), 0);
}

// Written on each click and not on accept, so leaving by the close box does not undo it.
// Unchecking writes 1 again; between this and MarkShown, the later write counts.
void TranslatePromptDialog::OnDontShowAgain() {
    ProfileStore().WriteProfileInt(QString::fromLatin1(kTranslateModeSection), QString::fromLatin1(kShowPrompt),
                                   dontShow_->GetCheck() ? 0 : 1);
}

void TranslatePromptDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), translate::ThemeSlot(31));
    painter.fillRect(QRect(0, 0, width(), kCaption), translate::ThemeSlot(32));
    painter.setPen(translate::ThemeSlot(66));
    painter.setBrush(Qt::NoBrush);
    // The half pixel inset puts the one pixel outline on pixel centres, so that antialiasing does
    // not smear it over two rows.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QFont bold = font();
    bold.setPointSizeF(10.5);
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(translate::ThemeSlot(199));
    painter.drawText(QRect(kMargin, 0, width() - 2 * kMargin, kCaption), Qt::AlignVCenter, windowTitle());
    translate::DrawCloseBox(painter, translate::CloseBoxRect(width()), false);
    painter.fillRect(QRect(0, kCaption, width(), 2), translate::ThemeSlot(50));
    // The heading starts at 66 and takes 44 + 2, so the rows start at 112, 140, 168 and 196. The
    // last ends at 222, above the button at 244 and the check box at 248.
    int y = kCaption + 16;
    for (size_t i = 0; i < lines_.size(); ++i) {
        QFont font = this->font();
        font.setPointSizeF(i == 0 ? 10.5 : 9);
        font.setBold(i == 0);
        painter.setFont(font);
        painter.setPen(translate::ThemeSlot(207));
        const QRect line(kMargin, y, width() - 2 * kMargin, i == 0 ? 44 : 26);
        painter.drawText(line, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, lines_[i]->text());
        y += line.height() + 2;
    }
}

// A press on the caption moves the window, except on the close box, which needs the press for
// mouseReleaseEvent.
void TranslatePromptDialog::mousePressEvent(QMouseEvent* event) {
    pressPoint_ = event->position().toPoint();
    if (pressPoint_.y() < kCaption && !translate::CloseBoxRect(width()).contains(pressPoint_) && windowHandle())
        windowHandle()->startSystemMove();
}

// Closes only when press and release both fell on the close box.
void TranslatePromptDialog::mouseReleaseEvent(QMouseEvent* event) {
    const QRect close = translate::CloseBoxRect(width());
    if (close.contains(pressPoint_) && close.contains(event->position().toPoint()))
        reject();
}

/*
 * Lets the user choose the fill of cover blocks and their overlay text, and shows the result while
 * it is being edited. The constructor sets up the controls, taking the overlay values from the
 * settings passed in; from then on the controls hold the choices, and Chosen() reads them back
 * over a kept copy of those settings. The preview stores no choices of its own: a change in a
 * control schedules a repaint, and the repaint asks Chosen() again, so the picture and the answer
 * given to a caller come from the same reading.
 */
#include "security/redaction/RedactionAppearanceDialog.h"

#include <QIntValidator>
#include <QLabel>
#include <QPainter>

#include <iterator>

#include "security/redaction/RedactionTexts.h"
#include "ui/ThemeColor.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DropDownItem.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace redaction_texts;

constexpr int kWidth = 400;
constexpr int kHeight = 330;
constexpr int kRow = 28;
constexpr int kLabelWidth = 80;
constexpr int kOverlayBoxWidth = 124;
// Paired by index with kFills, whose length drives the loop that reads both, so a fill added there
// needs its name at the same place here.
constexpr unsigned kFillNames[] = {kBlack, kWhite, kRed, kGrey};
// In the order of RedactionAppearance::Alignment: an index here becomes the list position, which
// Chosen() hands back as the alignment.
constexpr unsigned kAlignNames[] = {kAlignLeft, kAlignCentre, kAlignRight};

// A redacted line among grey lines of text, drawn from the dialog's current choices.
class AppearancePreview : public QWidget {
public:
    AppearancePreview(const RedactionAppearanceDialog& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const RedactionAppearance look = dialog_.Chosen();
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QRect inner = rect().adjusted(10, 10, -10, -10);
        painter.fillRect(inner, QColor(250, 250, 250));
        painter.setPen(QPen(QColor(220, 220, 220), 1));
        for (int line = 0, y = inner.top() + 14; line < 6; ++line, y += 14)
            painter.drawLine(inner.left() + 10, y, inner.right() - 10, y);
        // At the preview's height of 110 pixels the grey lines lie at y 24, 38, 52, 66, 80 and 94
        // and the bar spans 44 to 63, so a filled bar hides the third line.
        const QRect bar(inner.left() + 10, inner.center().y() - 10, inner.width() - 20, 20);
        if (look.fillColor != RedactionAppearance::kNoFill)
            painter.fillRect(bar, theme_color::FromColorRef(look.fillColor));
        if (!look.overlayEnabled || look.overlayText.isEmpty())
            return;
        QFont font = painter.font();
        // The default size of 10 gives text of 20 pixels, the height of the bar. The font family
        // stays the widget's own, whatever fontName says.
        font.setPixelSize(2 * look.EffectiveFontSize());
        painter.setFont(font);
        painter.setPen(theme_color::FromColorRef(look.textColor));
        const Qt::Alignment align = look.alignment == RedactionAppearance::kLeft    ? Qt::AlignLeft
                                    : look.alignment == RedactionAppearance::kRight ? Qt::AlignRight
                                                                                    : Qt::AlignHCenter;
        painter.drawText(bar.adjusted(3, 0, -3, 0), align | Qt::AlignVCenter | Qt::TextSingleLine, look.overlayText);
    }

private:
    const RedactionAppearanceDialog& dialog_;
};

QLabel* RowLabel(unsigned text, int x, int y, QWidget* parent) {
    auto* label = new QLabel(RedactionText(text), parent);
    label->setGeometry(x, y, kLabelWidth, kRow);
    return label;
}

}  // namespace

RedactionAppearanceDialog::RedactionAppearanceDialog(const RedactionAppearance& current, QWidget* parent)
    : RedactionUiDialog(RedactionText(kAppearanceTitle), QSize(kWidth, kHeight), parent), base_(current) {
    const int left = BodyLeft();
    const int field = left + kLabelWidth;
    const int fieldWidth = BodyWidth() - kLabelWidth;
    int top = BodyTop();
    RowLabel(kPreview, left, top, this);
    // Created ahead of the controls that its painting reads through Chosen(). That works because a
    // child widget is not painted until its dialog is shown, after this constructor has set them
    // all.
    preview_ = new AppearancePreview(*this, this);
    preview_->setGeometry(field, top, fieldWidth, 110);
    top += 120;
    RowLabel(kFill, left, top, this);
    fill_ = new ComboBox(this);
    for (size_t i = 0; i < std::size(kFills); ++i)
        fill_->AddString(RedactionText(kFillNames[i]))->SetData(kFills[i]);
    fill_->SetCurSel(0);
    fill_->setGeometry(field, top, 150, kRow);
    top += kRow + 8;
    overlay_ = new CheckBox(RedactionText(kOverlayText), this);
    overlay_->SetCheck(current.overlayEnabled ? 1 : 0);
    overlay_->setGeometry(left, top, kOverlayBoxWidth, kRow);
    text_ = new SkinnedEdit(this);
    ThemeEditBox(*text_);
    text_->setText(current.overlayText);
    text_->setGeometry(left + kOverlayBoxWidth, top, BodyWidth() - kOverlayBoxWidth, kRow);
    top += kRow + 8;
    RowLabel(kSize, left, top, this);
    size_ = new SkinnedEdit(this);
    ThemeEditBox(*size_);
    // The validator restrains typing only: setText() bypasses it, and an empty box or a 0 can
    // still be there when Chosen() reads the size.
    size_->setValidator(new QIntValidator(0, 999, size_));
    size_->setText(QString::number(current.fontSize));
    size_->setGeometry(field, top, 60, kRow);
    RowLabel(kAlign, field + 80, top, this);
    align_ = new ComboBox(this);
    for (int i = 0; i < static_cast<int>(std::size(kAlignNames)); ++i)
        align_->AddString(RedactionText(kAlignNames[i]))->SetData(i);
    // An alignment outside 0 to 2 opens as centre.
    align_->SetCurSel(current.alignment >= 0 && current.alignment <= 2 ? current.alignment : 1);
    align_->setGeometry(field + 80 + kLabelWidth, top, fieldWidth - 80 - kLabelWidth, kRow);

    const int buttonsTop = height() - kFrameWidth - 30 - 14;
    auto* apply = new PushButton(RedactionText(kApply), this);
    apply->setGeometry(width() - kMargin - 90, buttonsTop, 90, 30);
    auto* cancel = new PushButton(RedactionText(kCancel), this);
    cancel->SetLook(PushButton::Look::kSecondary);
    cancel->setGeometry(apply->x() - 100, buttonsTop, 90, 30);
    connect(apply, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // Connected after the controls have their first values, so filling them does not come through
    // here. update() only schedules a paint, so several quick changes are drawn once.
    const auto repaint = [this] { preview_->update(); };
    connect(fill_, &ComboBox::SelectionChanged, this, repaint);
    connect(align_, &ComboBox::SelectionChanged, this, repaint);
    connect(overlay_, &QAbstractButton::clicked, this, repaint);
    connect(text_, &QLineEdit::textChanged, this, repaint);
    connect(size_, &QLineEdit::textChanged, this, repaint);
}

RedactionAppearance RedactionAppearanceDialog::Chosen() const {
    // Fields without a control here, such as fontName and textColor, pass through from base_.
    RedactionAppearance look = base_;
    const DropDownItem* fill = fill_->GetSelectedItem();
    // Without a selected item the preview leaves its bar unpainted, while DrawRedactionCover keeps
    // the low 24 bits of -1, 0xFFFFFF, and writes a white block.
    look.fillColor = fill ? fill->GetData() : RedactionAppearance::kNoFill;
    look.overlayEnabled = overlay_->GetCheck() != 0;
    look.overlayText = text_->text();
    // toInt() answers 0 for an empty box, so both an empty box and 0 become 10, while 12 stays 12.
    const int size = size_->text().toInt();
    look.fontSize = size < 1 ? RedactionAppearance::kDefaultFontSize : size;
    look.alignment = align_->GetCurSel() >= 0 ? align_->GetCurSel() : RedactionAppearance::kCentre;
    return look;
}

/*
 * A two-row bar that shows the format of the current text and reports the user's choices to a
 * listener. The member shown_ holds what is displayed: SetState replaces it from outside, a user's
 * choice updates one field of it, and Refresh copies it to the widgets. The handlers update shown_
 * before calling the listener, so a SetState made from within the call is not overwritten
 * afterwards. The handlers listen to activated and clicked, which Qt emits for user actions and
 * not for the setters in Refresh, so showing a state does not report it back.
 */
#include "editing/TextFormatBar.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>

#include <cmath>

#include "base/host/Listeners.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

namespace {

// Alpha bits added to a picked colour, which is cut down to its red, green and blue.
constexpr uint32_t kOpaque = 0xFF000000;
// The position in this table and in kAlignTexts is the alignment value sent to the listener, so
// both must keep the same order.
constexpr unsigned kAlignTips[] = {strings::kFormatAlignLeft, strings::kFormatCenter, strings::kFormatAlignRight,
                                   strings::kFormatJustify};
constexpr int kFontBoxLetters = 14;
const char* const kAlignTexts[] = {"\u2590\u2261", "\u2261", "\u2261\u258C", "\u2630"};

}  // namespace

TextFormatBar::TextFormatBar(TextFormatListener& listener, QWidget* parent) : QFrame(parent), listener_(listener) {
    setObjectName(QStringLiteral("TextFormatBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // Neither the bar nor its controls take focus on a click, so the keyboard stays with whatever
    // had it.
    setFocusPolicy(Qt::NoFocus);
    auto* rows = new QGridLayout(this);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(4);
    auto* first = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    rows->addLayout(first, 0, 0);
    rows->addLayout(second, 1, 0);

    font_ = new QComboBox(this);
    font_->setFocusPolicy(Qt::NoFocus);
    // Together with the adjust policy, this fixes the box's width by a letter count instead of by
    // the longest font name.
    font_->setMinimumContentsLength(kFontBoxLetters);
    font_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(font_, &QComboBox::activated, this, [this](int index) {
        shown_.fontName = font_->itemText(index);
        Refresh();
        // The listener gets a position in the list last given to SetFontNames, not the name.
        listener_.OnTextFontChanged(index);
    });
    first->addWidget(font_);
    size_ = new QComboBox(this);
    size_->setFocusPolicy(Qt::NoFocus);
    // The number itself travels as item data; the handler and Refresh use that rather than parsing
    // the text.
    for (const float size : kSizes)
        size_->addItem(SizeText(size), size);
    connect(size_, &QComboBox::activated, this, [this](int index) {
        shown_.size = size_->itemData(index).toFloat();
        listener_.OnTextSizeChanged(shown_.size);
    });
    first->addWidget(size_);
    colour_ = AddButton(QStringLiteral("A"), strings::kFormatTextColor, false);
    connect(colour_, &QToolButton::clicked, this, [this] {
        // Cancelling the dialog returns an invalid colour, and nothing changes.
        const QColor chosen = QColorDialog::getColor(QColor::fromRgba(shown_.colour), this);
        if (chosen.isValid())
            ChooseColour(kOpaque | (chosen.rgb() & 0xFFFFFF));
    });
    bold_ = AddButton(QStringLiteral("B"), strings::kFormatBold, true);
    italic_ = AddButton(QStringLiteral("I"), strings::kFormatItalic, true);
    underline_ = AddButton(QStringLiteral("U"), strings::kFormatUnderline, true);
    for (QToolButton* button : {colour_, bold_, italic_, underline_})
        first->addWidget(button);
    // A checkable button has already flipped when clicked arrives, so the handler needs no
    // Refresh.
    connect(bold_, &QToolButton::clicked, this, [this](bool on) {
        shown_.bold = on;
        listener_.OnBoldChanged(on ? 1 : 0);
    });
    connect(italic_, &QToolButton::clicked, this, [this](bool on) {
        shown_.italic = on;
        listener_.OnItalicChanged(on ? 1 : 0);
    });
    connect(underline_, &QToolButton::clicked, this, [this](bool on) {
        shown_.underline = on;
        listener_.OnUnderlineChanged(on ? 1 : 0);
    });
    for (int a = 0; a < 4; ++a) {
        QToolButton* button = AddButton(QString::fromUtf8(kAlignTexts[a]), kAlignTips[a], true);
        align_[static_cast<size_t>(a)] = button;
        second->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, a] {
            shown_.alignment = a;
            // Clicking the alignment that is already on would switch its button off; Refresh
            // checks it again and unchecks the other three.
            Refresh();
            listener_.OnTextLayoutChoice(a);
        });
    }
    second->addSpacing(20);
    superscript_ = AddButton(QStringLiteral("x\u00B2"), strings::kFormatSuperscript, true);
    subscript_ = AddButton(QStringLiteral("x\u2082"), strings::kFormatSubscript, true);
    second->addWidget(superscript_);
    second->addWidget(subscript_);
    connect(superscript_, &QToolButton::clicked, this, [this] { ToggleScript(1); });
    connect(subscript_, &QToolButton::clicked, this, [this] { ToggleScript(2); });
    Refresh();
    adjustSize();
}

// The bar owns the button as its parent, but the caller still has to add it to a row.
QToolButton* TextFormatBar::AddButton(const QString& text, unsigned tipId, bool checkable) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setToolTip(LoadLangString(tipId));
    button->setCheckable(checkable);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    return button;
}

// Whole sizes lose their decimals: 12 gives "12" and 10.5 gives "10.5".
QString TextFormatBar::SizeText(float size) {
    return size == std::floor(size) ? QString::number(static_cast<int>(size)) : QString::number(size, 'f', 1);
}

void TextFormatBar::ChooseColour(uint32_t argb) {
    shown_.colour = argb;
    Refresh();
    listener_.OnTextColorChanged(argb);
}

// Superscript and subscript exclude each other; choosing the one on turns it off.
void TextFormatBar::ToggleScript(int script) {
    // 1 is superscript, 2 subscript and 0 neither. With 1 shown, choosing 2 gives 2, and choosing
    // 2 again gives 0.
    shown_.script = shown_.script == script ? 0 : script;
    Refresh();
    listener_.OnTextStepChoice(shown_.script);
}

void TextFormatBar::SetState(const TextFormatShown& shown) {
    shown_ = shown;
    Refresh();
}

// Clearing the list also drops its selection, so Refresh looks the shown font up again among the
// new names.
void TextFormatBar::SetFontNames(const QStringList& names) {
    font_->clear();
    font_->addItems(names);
    Refresh();
}

void TextFormatBar::Refresh() {
    // A face the list does not offer shows as the box's text with no entry chosen.
    font_->setPlaceholderText(shown_.fontName);
    // A missing name is found at -1, which deselects and lets the placeholder appear.
    font_->setCurrentIndex(font_->findText(shown_.fontName));
    // A size the list does not offer shows as the box's text with no entry chosen.
    size_->setPlaceholderText(SizeText(shown_.size));
    size_->setCurrentIndex(size_->findData(shown_.size));
    // name() yields only the red, green and blue parts, so alpha has no effect on the letter's
    // colour.
    colour_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(QColor::fromRgba(shown_.colour).name()));
    bold_->setChecked(shown_.bold);
    italic_->setChecked(shown_.italic);
    underline_->setChecked(shown_.underline);
    for (int a = 0; a < 4; ++a)
        align_[static_cast<size_t>(a)]->setChecked(shown_.alignment == a);
    superscript_->setChecked(shown_.script == 1);
    subscript_->setChecked(shown_.script == 2);
}

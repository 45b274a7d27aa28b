/*
 * Builds a two-row bar and turns clicks and typed sizes into callbacks; it never touches the image
 * itself. The action buttons report at once through run_. The size fields go a slower way: each
 * keystroke restarts a timer, and its timeout or Enter reads both fields and calls resize_.
 * ShowSize brings sizes in the other direction and stops that timer, so a pending typed value
 * can't be applied over the size just shown. The resize and lock callbacks are set after
 * construction and may be empty, while run_ is called without a check and must be given.
 */
#include "editing/ImageToolbar.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <cmath>

#include "base/lang/LanguageLayer.h"
#include "base/resources/EditStringTable.h"
#include "base/resources/StringTable.h"

namespace {

struct ButtonText {
    ImageToolbar::Action action;
    const char* text;
    unsigned tip;
};

// The row is filled in this order; an action added to the enum needs an entry here, or Button
// returns null for it.
constexpr ButtonText kButtons[] = {
    {ImageToolbar::Action::RotateLeft, "\u21BA", strings::kImageRotateLeft},
    {ImageToolbar::Action::RotateRight, "\u21BB", strings::kImageRotateRight},
    {ImageToolbar::Action::Crop, "\u2702", strings::kImageCrop},
    {ImageToolbar::Action::Export, "\u2913", strings::kImageExport},
    {ImageToolbar::Action::Replace, "\u21C4", strings::kImageReplace},
    {ImageToolbar::Action::Delete, "\u2715", strings::kImageDelete},
};

constexpr int kFieldWidth = 54;
constexpr double kLargestSize = 14400;

}  // namespace

ImageToolbar::ImageToolbar(std::function<void(Action)> run, QWidget* parent) : QFrame(parent), run_(std::move(run)) {
    setObjectName(QStringLiteral("ImageToolbar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 6, 6, 6);
    rows->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    rows->addLayout(row);
    for (const ButtonText& entry : kButtons) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(entry.text));
        button->setToolTip(LoadLangString(entry.tip));
        // A click takes no focus, so the keyboard stays where it was, for example in a size field.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        const Action action = entry.action;
        connect(button, &QToolButton::clicked, this, [this, action] { run_(action); });
        row->addWidget(button);
        buttons_.emplace_back(action, button);
    }

    auto* size = new QHBoxLayout;
    size->setSpacing(4);
    rows->addLayout(size);
    size->addWidget(new QLabel(LoadLangString(strings::kImageSizeLabel), this));
    const auto field = [this] {
        auto* edit = new QLineEdit(this);
        edit->setFixedWidth(kFieldWidth);
        auto* numbers = new QDoubleValidator(0, kLargestSize, 1, edit);
        numbers->setNotation(QDoubleValidator::StandardNotation);
        // The C locale fixes the point as decimal separator, matching how FormatPoints writes and
        // ApplyTypedSize reads.
        numbers->setLocale(QLocale::c());
        edit->setValidator(numbers);
        connect(edit, &QLineEdit::textEdited, this, &ImageToolbar::SizeTyped);
        connect(edit, &QLineEdit::returnPressed, this, &ImageToolbar::ApplyTypedSize);
        return edit;
    };
    width_ = field();
    lock_ = new QToolButton(this);
    lock_->setText(QStringLiteral("\U0001F512"));
    lock_->setCheckable(true);
    lock_->setAutoRaise(true);
    lock_->setFocusPolicy(Qt::NoFocus);
    lock_->setToolTip(LoadLangString(strings::kImageConstrainProportions));
    connect(lock_, &QToolButton::toggled, this, [this](bool on) {
        if (locked_)
            locked_(on);
    });
    height_ = field();
    size->addWidget(width_);
    size->addWidget(lock_);
    size->addWidget(height_);
    size->addWidget(new QLabel(LoadLangString(strings::kImagePointUnit), this));
    size->addStretch();

    typing_ = new QTimer(this);
    typing_->setSingleShot(true);
    // Each key restarts the wait: keys at 0, 200 and 400 ms lead to one call at about 700 ms.
    typing_->setInterval(kTypingPauseMs);
    connect(typing_, &QTimer::timeout, this, &ImageToolbar::ApplyTypedSize);
    adjustSize();
}

QToolButton* ImageToolbar::Button(Action action) const {
    for (const auto& [a, button] : buttons_) {
        if (a == action)
            return button;
    }
    return nullptr;
}

// A size within 0.001 of a whole number loses its decimals: 612.0004 shows as 612, but 595.28 as
// 595.3.
QString ImageToolbar::FormatPoints(float points) {
    constexpr float kWhole = 1e-3f;
    const bool whole = std::fabs(points - std::round(points)) < kWhole;
    return QString::number(points, 'f', whole ? 0 : 1);
}

void ImageToolbar::ShowSize(float width, float height) {
    typing_->stop();
    filling_ = true;
    width_->setText(FormatPoints(width));
    height_->setText(FormatPoints(height));
    filling_ = false;
}

void ImageToolbar::SizeTyped() {
    if (filling_)
        return;
    typing_->start();
}

void ImageToolbar::ApplyTypedSize() {
    // Enter can come while the timer still runs; stopping it keeps the same size from being
    // applied twice.
    typing_->stop();
    bool widthRead = false;
    bool heightRead = false;
    const float width = QLocale::c().toFloat(width_->text(), &widthRead);
    const float height = QLocale::c().toFloat(height_->text(), &heightRead);
    // An empty field fails to parse and zero passes the validator, so both are turned away here.
    if (widthRead && heightRead && width > 0 && height > 0 && resize_)
        resize_(width, height);
}

#include "editing/ImageToolbar.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"

namespace {

struct ButtonText {
    CVktEdt_ImageToolbar::Action action;
    const char* text;
    unsigned tip;
};

constexpr ButtonText kButtons[] = {
    {CVktEdt_ImageToolbar::Action::RotateLeft, "\u21BA", strings::kImageRotateLeft},
    {CVktEdt_ImageToolbar::Action::RotateRight, "\u21BB", strings::kImageRotateRight},
    {CVktEdt_ImageToolbar::Action::Crop, "\u2702", strings::kImageCropNotYet},
    {CVktEdt_ImageToolbar::Action::Export, "\u2913", strings::kImageExport},
    {CVktEdt_ImageToolbar::Action::Replace, "\u21C4", strings::kImageReplace},
    {CVktEdt_ImageToolbar::Action::Delete, "\u2715", strings::kImageDelete},
};

}  // namespace

CVktEdt_ImageToolbar::CVktEdt_ImageToolbar(std::function<void(Action)> run, QWidget* parent)
    : QFrame(parent), run_(std::move(run)) {
    setObjectName(QStringLiteral("ImageToolbar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(4);
    for (const ButtonText& entry : kButtons) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(entry.text));
        button->setToolTip(LoadLangString(entry.tip));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setEnabled(entry.action != Action::Crop);
        const Action action = entry.action;
        connect(button, &QToolButton::clicked, this, [this, action] { run_(action); });
        row->addWidget(button);
        buttons_.emplace_back(action, button);
    }
    adjustSize();
}

QToolButton* CVktEdt_ImageToolbar::Button(Action action) const {
    for (const auto& [a, button] : buttons_) {
        if (a == action)
            return button;
    }
    return nullptr;
}

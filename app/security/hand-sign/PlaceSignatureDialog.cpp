/*
 * Collects a signature in one of three ways and hands the resulting picture to the store. Three
 * input widgets lie on the same rectangle and mode_ decides which one is visible, which one Clear
 * empties and which one Apply reads. The tabs are not widgets: their rectangles are computed once
 * in the constructor, painted in PaintClient and hit-tested in the mouse handlers. A successful
 * Apply sets resultPath_ and then accepts the dialog, so the caller reads the path after exec
 * returns.
 */
#include "security/hand-sign/PlaceSignatureDialog.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include "security/hand-sign/DrawSignatureWindow.h"
#include "security/hand-sign/ImageSignatureWindow.h"
#include "security/hand-sign/HandSignTexts.h"
#include "security/hand-sign/TypedSignature.h"
#include "security/look/SidePanelStyle.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace hand_sign_texts;

constexpr QSize kBody(534, 360);
constexpr int kTabWidth = 100;
constexpr int kTabHeight = 28;
constexpr int kTabGap = 16;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 28;
// In the order of Mode, because the tab index, the Mode value and the index into this table are
// used interchangeably.
constexpr unsigned kTabTexts[] = {kTypeTab, kDrawTab, kImageTab};

QString ChooseImageFile(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, HandSignText(kChooseImage), QString(), HandSignText(kImageFilter));
}

}  // namespace

PlaceSignatureDialog::PlaceSignatureDialog(HandSignatureStore store, QWidget* parent)
    : RedactionUiDialog(HandSignText(kNewSignatureTitle), kBody, parent), store_(std::move(store)) {
    // The default chooser; SetImageChooser can replace it, for instance to supply a path without
    // opening a file dialog.
    chooseImage_ = [this] { return ChooseImageFile(this); };
    const int tabsTop = BodyTop();
    // Each tab starts 116 pixels (100 plus the gap of 16) to the right of the one before.
    for (size_t i = 0; i < tabs_.size(); ++i)
        tabs_[i] = QRect(BodyLeft() + static_cast<int>(i) * (kTabWidth + kTabGap), tabsTop, kTabWidth, kTabHeight);
    const int buttonsTop = height() - kFrameWidth - kButtonHeight - 14;
    // The 28 taken off is twice 14: one gap below the tabs and one above the button row.
    inputArea_ = QRect(BodyLeft(), tabsTop + kTabHeight + 14, BodyWidth(), buttonsTop - tabsTop - kTabHeight - 28);

    pad_ = new DrawSignatureWindow(this);
    image_ = new ImageSignatureWindow(this);
    name_ = new QLineEdit(this);
    for (QWidget* input : {static_cast<QWidget*>(pad_), static_cast<QWidget*>(image_), static_cast<QWidget*>(name_)})
        input->setGeometry(inputArea_);
    name_->setFont(SignatureFont());
    name_->setAlignment(Qt::AlignCenter);
    name_->setFrame(false);
    name_->setPlaceholderText(HandSignText(kTypeHint));
    // Fixed colours, so typed text is black on white whatever palette the application uses.
    name_->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));

    auto* clear = new LinkButton(this);
    clear->setText(HandSignText(kClear));
    clear->setGeometry(BodyLeft(), buttonsTop, 80, kButtonHeight);
    auto* apply = new PushButton(HandSignText(kApply), this);
    apply->SetLook(PushButton::Look::kPrimary);
    auto* cancel = new PushButton(HandSignText(kCancel), this);
    // Placed from the right edge: Cancel touches the margin and Apply sits 10 pixels to its left.
    apply->setGeometry(width() - kMargin - 2 * kButtonWidth - 10, buttonsTop, kButtonWidth, kButtonHeight);
    cancel->setGeometry(width() - kMargin - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight);
    connect(clear, &QAbstractButton::clicked, this, &PlaceSignatureDialog::ClearCurrent);
    connect(apply, &QAbstractButton::clicked, this, &PlaceSignatureDialog::Apply);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // Without tracking, move events would arrive only while a button is held and the tabs could
    // not show a hover.
    setMouseTracking(true);

    // Set by hand to match the initial Mode::Type, as SelectMode is not called during
    // construction.
    pad_->hide();
    image_->hide();
    name_->show();
    name_->setFocus();
}

void PlaceSignatureDialog::SelectMode(Mode mode) {
    // Has to be read before mode_ is overwritten in the next line.
    const bool again = mode == mode_;
    mode_ = mode;
    name_->setVisible(mode == Mode::Type);
    pad_->setVisible(mode == Mode::Draw);
    image_->setVisible(mode == Mode::Image);
    switch (mode) {
    case Mode::Type: name_->setFocus(); break;
    case Mode::Draw: pad_->setFocus(); break;
    case Mode::Image:
        image_->setFocus();
        // Choosing the selected tab again does not ask for another picture.
        if (!again)
            ChooseImage();
        break;
    }
    // The tabs are painted by the dialog itself, so their new highlight needs a repaint.
    update();
}

// A cancel, or a missing chooser, keeps the picture loaded earlier.
void PlaceSignatureDialog::ChooseImage() {
    const QString path = chooseImage_ ? chooseImage_() : QString();
    if (!path.isEmpty())
        image_->LoadImageFile(path);
}

// Empties the input of the current mode and leaves the other two as they are; the path of an
// earlier result is dropped too.
void PlaceSignatureDialog::ClearCurrent() {
    resultPath_.clear();
    switch (mode_) {
    case Mode::Type: name_->clear(); break;
    case Mode::Draw: pad_->Clear(); break;
    case Mode::Image: image_->Clear(); break;
    }
}

QImage PlaceSignatureDialog::CurrentPicture() const {
    switch (mode_) {
    case Mode::Type: return RenderTypedSignature(name_->text(), name_->font());
    case Mode::Draw: return pad_->Picture();
    case Mode::Image: return image_->Picture();
    }
    // Reached only if mode_ holds a value outside the enum.
    return {};
}

bool PlaceSignatureDialog::Apply() {
    const QImage picture = CurrentPicture();
    // An empty input ends here without a message, while a storage failure below shows the store's
    // own text. In both cases the dialog stays open with its input intact.
    if (picture.isNull())
        return false;
    const HandSignatureStore::Stored stored = store_.Store(picture);
    if (stored.path.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), stored.error);
        return false;
    }
    // Set before accept, so the path is ready for whatever reacts to the dialog closing.
    resultPath_ = stored.path;
    accept();
    return true;
}

// The gaps between tabs belong to none of them and give -1, like the rest of the dialog.
int PlaceSignatureDialog::TabAt(QPoint point) const {
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i].contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

void PlaceSignatureDialog::mousePressEvent(QMouseEvent* event) {
    const int tab = TabAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && tab >= 0) {
        // A press on the selected tab is swallowed without effect; to be asked for another
        // picture, the user goes to a different tab and back.
        if (tab != static_cast<int>(mode_))
            SelectMode(static_cast<Mode>(tab));
        return;
    }
    RedactionUiDialog::mousePressEvent(event);
}

void PlaceSignatureDialog::mouseMoveEvent(QMouseEvent* event) {
    const int tab = TabAt(event->position().toPoint());
    // The selected tab has its own look and does not count as hovered. Comparing with hoverTab_
    // limits repaints to real changes.
    const int hover = tab == static_cast<int>(mode_) ? -1 : tab;
    if (hover != hoverTab_) {
        hoverTab_ = hover;
        update();
    }
    RedactionUiDialog::mouseMoveEvent(event);
}

void PlaceSignatureDialog::PaintClient(QPainter& painter) {
    RedactionUiDialog::PaintClient(painter);
    const SidePanelStyle style = SidePanelStyle::Current();
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const bool selected = static_cast<int>(i) == static_cast<int>(mode_);
        const bool hovered = static_cast<int>(i) == hoverTab_;
        painter.setPen(QPen(selected || hovered ? style.accent : style.cardBorder, 1));
        painter.setBrush(selected ? style.accentTint : style.cardBackground);
        // The half-pixel inset centres the one-pixel line on the pixel grid, which keeps it sharp
        // under antialiasing.
        painter.drawRoundedRect(QRectF(tabs_[i]).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter.setPen(selected ? style.accent : style.text);
        painter.drawText(tabs_[i], Qt::AlignCenter, HandSignText(kTabTexts[i]));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(style.cardBorder, 1));
    // Drawn two pixels outside the input area, since the child widgets cover what the dialog
    // paints beneath them.
    painter.drawRoundedRect(QRectF(inputArea_.adjusted(-2, -2, 2, 2)).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

#include "annotations/NotePopup.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>
#include <iterator>

#include "IPDF_Annot.h"
#include "annotations/AnnotCommandStates.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotTexts.h"
#include "annotations/popups/NoteColorPalette.h"
#include "annotations/popups/DialogUnits.h"
#include "annotations/tools/AnnotCreation.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/icons/IconPixels.h"
#include "ui/icons/IconResources.h"
#include "ui/kit/ButtonThemeSlots.h"
#include "ui/kit/PopupList.h"
#include "ui/kit/PushButton.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"

namespace {

// Dialog 688 and its layout statics, in dialog units.
constexpr QSize kDialogUnits(252, 150);
constexpr QRect kHeaderUnits(14, 8, 228, 23);
constexpr QRect kEditFrameUnits(14, 33, 224, 88);
constexpr QRect kEditUnits(22, 40, 209, 74);
constexpr QRect kBottomBarUnits(0, 128, 252, 22);
constexpr QRect kSwatchUnits(14, 133, 14, 12);
constexpr QRect kSizeLabelUnits(35, 132, 75, 14);
constexpr QRect kSaveUnits(186, 132, 52, 14);
constexpr int kSaveButtonId = 1857;

// The note's top edge lies this far above the point it opens at.
constexpr int kAbovePoint = 12;

// Theme slots.
constexpr int kDefaultNoteSlot = 607;
constexpr int kEditFrameSlot = 608;
constexpr int kBottomBarSlot = 613;
constexpr int kSizeBorderSlot[2] = {616, 617};  // plain, hovered
constexpr int kSizeFillSlot[2] = {618, 619};
constexpr int kSizeTextSlot[2] = {620, 621};
constexpr int kSizeListDisabledSlot = 81;
constexpr int kAuthorSlot = 200;
constexpr int kDateSlot = 202;
constexpr int kEditTextSlot = 200;
// Under the hovered close icon: the theme's hot close-box plate.
constexpr int kCloseHotSlot = 128;

constexpr float kAuthorPoints = 9.0f;
constexpr float kDatePoints = 7.5f;
constexpr float kLabelPoints = 9.0f;
constexpr int kDateGap = 8;
constexpr int kCloseIconSize = 24;
constexpr QSize kArrowIconSize(12, 8);
constexpr int kLabelInset = 8;
constexpr float kEditFrameCorner = 16.0f;  // radius 8
constexpr float kSizeBoxCorner = 12.0f;    // radius 6
constexpr int kSwatchHoverGrowth = 8;
constexpr float kPointsPerPixel = 0.75f;

// The size list's labels, in the order of kTextSizes.
constexpr unsigned kSizeLabels[] = {strings::kNoteTextSmall, strings::kNoteTextMedium, strings::kNoteTextLarge};
constexpr int kLargeIndex = 2;

const ThemeManager* Theme() { return ThemeManager::GetInstance(); }

uint32_t Slot(int slot) { return Theme() ? Theme()->Color(slot) : 0xFF000000; }

QString FaceName() { return Theme() ? Theme()->FaceName() : QString(); }

QString TextOf(const char16_t* text) { return text ? QString::fromUtf16(text) : QString(); }

// A page of the note's icons; grey drawn light on the dark theme.
QImage IconPage(int page, QSize size) {
    if (!Theme())
        return {};
    QImage icon = Theme()->RenderPdfResourcePage(icon_resource::kNotePopup, page, size.width(), size.height());
    if (!icon.isNull() && Theme()->Slot(theme_slot::kIconsDark) != 0) {
        // Inverted straight: the thin strokes are mostly half transparent pixels.
        icon = icon.convertToFormat(QImage::Format_ARGB32);
        InvertIcon(icon);
    }
    return icon;
}

void FillCircle(QPainter& painter, const QRect& box, uint32_t argb) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(argb));
    painter.drawEllipse(box);
}

}  // namespace

NotePopup::NotePopup(PageViewItem* item, IPDF_Annot* annotation, QWidget* view)
    : QWidget(view), ref_(AnnotRef::Of(item, annotation)) {
    setAttribute(Qt::WA_DeleteOnClose);
    SetControlId(this, kDialogId);
    setMouseTracking(true);
    // The note keeps the arrow over its own face, whatever the view's tool shows.
    setCursor(Qt::ArrowCursor);
    resize(dialog_units::ToX(kDialogUnits.width()), dialog_units::ToY(kDialogUnits.height()));
    noteColor_ = Slot(kDefaultNoteSlot);

    header_ = dialog_units::ToPixels(kHeaderUnits);
    close_ = QRect(header_.right() + 1 - kCloseIconSize, header_.top(), kCloseIconSize, kCloseIconSize);
    editFrame_ = dialog_units::ToPixels(kEditFrameUnits);
    bottomBar_ = dialog_units::ToPixels(kBottomBarUnits);
    const QRect swatchBox = dialog_units::ToPixels(kSwatchUnits);
    const int side = std::min(swatchBox.width(), swatchBox.height());
    swatch_ = QRect(swatchBox.left(), swatchBox.center().y() - side / 2, side, side);
    sizeBox_ = dialog_units::ToPixels(kSizeLabelUnits);
    closeIcon_ = IconPage(0, QSize(kCloseIconSize, kCloseIconSize));
    arrowIcon_ = IconPage(1, kArrowIconSize);

    original_ = TextOf(annotation->GetContents());
    editor_ = new QPlainTextEdit(original_, this);
    editor_->setGeometry(dialog_units::ToPixels(kEditUnits));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->installEventFilter(this);
    QTextCursor end = editor_->textCursor();
    end.movePosition(QTextCursor::End);
    editor_->setTextCursor(end);
    editor_->ensureCursorVisible();
    connect(editor_, &QPlainTextEdit::textChanged, this, &NotePopup::OnTextEdited);

    save_ = new PushButton(annot_texts::DialogText(kDialogId, kSaveButtonId, "Save"), this);
    SetControlId(save_, kSaveButtonId);
    save_->setGeometry(dialog_units::ToPixels(kSaveUnits));
    connect(save_, &PushButton::clicked, this, [this] {
        ApplyText();
        close();
    });

    SetTextSize(kLargeIndex);
    ApplyColors();
}

void NotePopup::ShowAt(IntPoint point) {
    QWidget* view = parentWidget();
    if (!view)
        return;
    int x = (view->width() - width()) / 2;
    int y = (view->height() - height()) / 2;
    if (point.x >= 1 && point.y >= 1) {
        x = point.x - width() / 2;
        y = point.y - kAbovePoint;
    }
    x = std::clamp(x, 0, std::max(0, view->width() - width()));
    y = std::clamp(y, 0, std::max(0, view->height() - height()));
    move(x, y);
    show();
    raise();
    editor_->setFocus(Qt::PopupFocusReason);
}

bool NotePopup::ApplyText() {
    const QString text = editor_->toPlainText();
    if (text == original_)
        return false;
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = ref_.Resolve(&item);
    if (!annotation || !HasDocumentRight(item->GetDocument(), DocumentRight::AnnotateAndFill))
        return false;
    annotation->SetContents(text.toStdU16String().c_str(), false);
    original_ = text;
    AfterAnnotationsChanged(item, true);
    RefreshCommandStates(item);
    return true;
}

void NotePopup::OnTextEdited() {
    if (rightChecked_)
        return;
    rightChecked_ = true;
    PageViewItem* item = nullptr;
    if (!ref_.Resolve(&item) || EnsureDocumentRight(item->GetDocument(), DocumentRight::AnnotateAndFill, this))
        return;
    const QSignalBlocker quiet(editor_);
    editor_->setPlainText(original_);
    editor_->setReadOnly(true);
}

void NotePopup::SetTextSize(int index) {
    index = std::clamp(index, 0, static_cast<int>(std::size(kTextSizes)) - 1);
    textSize_ = kTextSizes[index];
    sizeLabel_ = LoadLangString(kSizeLabels[index]);
    QFont font(FaceName());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(textSize_ * kPointsPerPixel);
    editor_->setFont(font);
    update(sizeBox_);
}

void NotePopup::SetNoteColor(uint32_t argb) {
    noteColor_ = argb;
    update();
}

void NotePopup::ApplyColors() {
    QPalette palette = editor_->palette();
    if (Theme())
        palette.setBrush(QPalette::Base, Theme()->GetCtlBrush(true));
    palette.setColor(QPalette::Text, QColor::fromRgba(Slot(kEditTextSlot)));
    editor_->setPalette(palette);
    PushButton::Colors colors;
    colors.background = Slot(kBottomBarSlot);
    for (int i = 0; i < 3; ++i) {
        colors.fill[i] = Slot(button_slot::kPrimaryFill[i]);
        colors.border[i] = colors.fill[i];
        colors.text[i] = Slot(button_slot::kPrimaryText[i]);
    }
    save_->SetColors(colors);
    closeIcon_ = IconPage(0, QSize(kCloseIconSize, kCloseIconSize));
    arrowIcon_ = IconPage(1, kArrowIconSize);
}

void NotePopup::changeEvent(QEvent* event) {
    // A theme change gives the application a new palette.
    if (event->type() == QEvent::PaletteChange && editor_ && save_)
        ApplyColors();
    QWidget::changeEvent(event);
}

bool NotePopup::eventFilter(QObject* watched, QEvent* event) {
    // The text is written as soon as the field loses the focus, so that what the user sees
    // is what the document holds when it is saved or closed.
    if (watched == editor_ && event->type() == QEvent::FocusOut)
        ApplyText();
    return QWidget::eventFilter(watched, event);
}

NotePopup::Part NotePopup::PartAt(QPoint point) const {
    if (close_.contains(point))
        return Part::Close;
    if (swatch_.contains(point))
        return Part::Swatch;
    if (sizeBox_.contains(point))
        return Part::SizeLabel;
    return Part::None;
}

void NotePopup::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = PartAt(point);
    if (palette_ && palette_->isVisible() && pressed_ != Part::Swatch)
        palette_->hide();
    // The header moves the note, as a window's caption would.
    if (header_.contains(point) && pressed_ != Part::Close) {
        dragging_ = true;
        dragOffset_ = point;
    }
}

void NotePopup::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (dragging_ && parentWidget()) {
        const QPoint to = mapToParent(point) - dragOffset_;
        const QSize room = parentWidget()->size() - size();
        move(std::clamp(to.x(), 0, std::max(0, room.width())), std::clamp(to.y(), 0, std::max(0, room.height())));
        return;
    }
    UpdateHover(point);
}

void NotePopup::mouseReleaseEvent(QMouseEvent* event) {
    const Part released = PartAt(event->position().toPoint());
    const Part pressed = std::exchange(pressed_, Part::None);
    dragging_ = false;
    if (event->button() != Qt::LeftButton || released == Part::None || released != pressed)
        return;
    switch (released) {
    case Part::Close: close(); break;
    case Part::SizeLabel: OpenSizeList(); break;
    case Part::Swatch: OpenPalette(); break;
    case Part::None: break;
    }
}

void NotePopup::leaveEvent(QEvent*) { UpdateHover(QPoint(-1, -1)); }

void NotePopup::UpdateHover(QPoint point) {
    const bool closeHot = close_.contains(point);
    const bool swatchHot = swatch_.contains(point);
    const bool sizeHot = sizeBox_.contains(point);
    if (closeHot != closeHot_)
        update(close_);
    if (swatchHot != swatchHot_)
        update(swatch_.adjusted(-kSwatchHoverGrowth, -kSwatchHoverGrowth, kSwatchHoverGrowth, kSwatchHoverGrowth));
    if (sizeHot != sizeHot_)
        update(sizeBox_);
    closeHot_ = closeHot;
    swatchHot_ = swatchHot;
    sizeHot_ = sizeHot;
}

void NotePopup::OpenSizeList() {
    delete sizeList_.data();
    auto* list = new PopupList(this);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->ApplyThemeColors();
    for (unsigned label : kSizeLabels) {
        DropDownItem* row = list->AddItem(LoadLangString(label));
        row->rowNormal = Slot(kSizeFillSlot[0]);
        row->rowChecked = row->rowHighlighted = Slot(kSizeFillSlot[1]);
        row->textNormal = row->textHighlighted = row->textChecked = Slot(kSizeTextSlot[0]);
        row->textDisabled = Slot(kSizeListDisabledSlot);
        row->textSize = kLabelPoints;
    }
    list->SetRequestedWidth(sizeBox_.width());
    list->SetAnchor(mapToGlobal(QPoint(sizeBox_.left(), sizeBox_.bottom() + 2)));
    connect(list, &PopupList::Finished, this, [this, list](int result) {
        if (result == PopupList::kOk && list->ChosenIndex() >= 0)
            SetTextSize(list->ChosenIndex());
        list->close();
    });
    sizeList_ = list;
    list->Open();
}

void NotePopup::OpenPalette() {
    if (!palette_)
        palette_ = new NoteColorPalette(this, [this](uint32_t argb) { SetNoteColor(argb); });
    palette_->SelectColor(noteColor_);
    palette_->move(swatch_.left(), swatch_.top() - kSwatchHoverGrowth - palette_->height());
    palette_->show();
    palette_->raise();
}

void NotePopup::closeEvent(QCloseEvent* event) {
    ApplyText();
    QWidget::closeEvent(event);
}

void NotePopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NotePopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(noteColor_));
    PaintHeader(painter);
    DrawRoundRect(painter, editFrame_, kEditFrameCorner, 1.0f, Slot(kEditFrameSlot), true, Slot(kEditFrameSlot));
    PaintBottomBar(painter);
}

void NotePopup::PaintHeader(QPainter& painter) const {
    IPDF_Annot* annotation = ref_.Resolve();
    const QString author = annotation ? TextOf(annotation->GetAuthor()) : QString();
    const char* date = annotation ? annotation->GetDate(0) : nullptr;
    const QString face = FaceName();
    DrawTextAt(painter, author, header_.left(), header_.top(), Slot(kAuthorSlot), face, kAuthorPoints, kFontRegular);
    const int dateTop = header_.top() + MeasureText(author, face, kAuthorPoints, kFontRegular).height() + kDateGap;
    DrawTextAt(painter, FormatPdfDate(date ? date : ""), header_.left(), dateTop, Slot(kDateSlot), face, kDatePoints,
               kFontRegular);
    if (closeHot_) {
        const uint32_t plate = Slot(kCloseHotSlot);
        DrawRoundRect(painter, close_, kSizeBoxCorner, 1.0f, plate, true, plate);
    }
    painter.drawImage(QRect(close_.topLeft(), QSize(kCloseIconSize, kCloseIconSize)), closeIcon_);
}

void NotePopup::PaintBottomBar(QPainter& painter) const {
    painter.fillRect(bottomBar_, QColor::fromRgba(Slot(kBottomBarSlot)));
    if (swatchHot_) {
        FillCircle(painter, swatch_.adjusted(-4, -4, 4, 4), noteColor_);
        FillCircle(painter, swatch_.adjusted(-2, -2, 2, 2), Slot(kBottomBarSlot));
    }
    FillCircle(painter, swatch_, noteColor_);

    const int hot = sizeHot_ ? 1 : 0;
    DrawRoundRect(painter, sizeBox_.adjusted(0, 0, -1, -1), kSizeBoxCorner, 1.0f, Slot(kSizeBorderSlot[hot]), true,
                  Slot(kSizeFillSlot[hot]));
    const QRect arrow(sizeBox_.right() - kLabelInset - kArrowIconSize.width(),
                      sizeBox_.center().y() - kArrowIconSize.height() / 2, kArrowIconSize.width(),
                      kArrowIconSize.height());
    painter.drawImage(arrow, arrowIcon_);
    const QRectF label(sizeBox_.left() + kLabelInset, sizeBox_.top(),
                       arrow.left() - kLabelInset - sizeBox_.left() - kLabelInset, sizeBox_.height());
    DrawTextInRect(painter, sizeLabel_, label, TextBoxFormat{.ellipsis = true, .singleLine = true},
                   Slot(kSizeTextSlot[hot]), FaceName(), kLabelPoints, kFontRegular);
}

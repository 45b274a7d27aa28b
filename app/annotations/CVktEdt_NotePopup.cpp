/*
 * Copies the annotation's text into an editor, remembers that copy, and on closing compares the
 * two to decide whether anything has to be written. Escape and the close button both end in
 * closeEvent, so both keep the edit. The annotation is looked up again through its handle at the
 * moment of writing, never through a stored pointer.
 */
#include "annotations/CVktEdt_NotePopup.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "IPDF_Annot.h"
#include "annotations/AnnotCommandStates.h"
#include "annotations/AnnotEdits.h"
#include "base/lang/Localize.h"
#include "ui/ThemeColor.h"
#include "ui/ThemeManager.h"
#include "view/PageViewItem.h"

namespace {

// The note's top edge lies this far above the point it opens at.
constexpr int kAbovePoint = 12;
// The note's body colour when the annotation has none: a pale yellow.
constexpr QRgb kNoteBody = 0xFFFFF9C4;

}  // namespace

CVktEdt_NotePopup::CVktEdt_NotePopup(PageViewItem* item, IPDF_Annot* annotation, QWidget* view)
    : QWidget(view), ref_(AnnotRef::Of(item, annotation)) {
    // Closing deletes the widget, so a pointer to the note must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    SetControlId(this, kDialogId);
    resize(kWidth, kHeight);
    const char16_t* contents = annotation->GetContents();
    original_ = contents ? QString::fromUtf16(contents) : QString();
    const char16_t* author = annotation->GetAuthor();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    auto* header = new QHBoxLayout;
    author_ = new QLabel(author ? QString::fromUtf16(author) : QString(), this);
    header->addWidget(author_, 1);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("\u00D7"));
    close->setAutoRaise(true);
    header->addWidget(close);
    layout->addLayout(header);
    editor_ = new QPlainTextEdit(original_, this);
    layout->addWidget(editor_, 1);
    connect(close, &QToolButton::clicked, this, &QWidget::close);
}

void CVktEdt_NotePopup::ShowAt(IntPoint point) {
    QWidget* view = parentWidget();
    if (!view)
        return;
    int x = (view->width() - width()) / 2;
    int y = (view->height() - height()) / 2;
    // For a note 240 wide, the point (300, 200) gives x = 180 and y = 188.
    if (point.x >= 1 && point.y >= 1) {
        x = point.x - width() / 2;
        y = point.y - kAbovePoint;
    }
    // When the view is smaller than the note the difference is negative; max keeps the upper bound
    // at 0, since std::clamp needs bounds in order.
    x = std::clamp(x, 0, std::max(0, view->width() - width()));
    y = std::clamp(y, 0, std::max(0, view->height() - height()));
    move(x, y);
    show();
    raise();
    editor_->setFocus(Qt::PopupFocusReason);
}

bool CVktEdt_NotePopup::ApplyText() {
    const QString text = editor_->toPlainText();
    if (text == original_)
        return false;
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = ref_.Resolve(&item);
    if (!annotation)
        return false;
    annotation->SetContents(text.toStdU16String().c_str(), false);
    // The written text becomes the new base of comparison, so a second call without further typing
    // returns false.
    original_ = text;
    AfterAnnotationsChanged(item, true);
    RefreshCommandStates(item);
    return true;
}

void CVktEdt_NotePopup::closeEvent(QCloseEvent* event) {
    ApplyText();
    QWidget::closeEvent(event);
}

void CVktEdt_NotePopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CVktEdt_NotePopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kNoteBody));
    painter.setPen(theme_color::ToQColor(CVktEdt_ThemeManager::GetAccentColor()));
    // A one-pixel outline is drawn one pixel past the rectangle's width and height, so the right
    // and bottom edges would fall outside the widget without this.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

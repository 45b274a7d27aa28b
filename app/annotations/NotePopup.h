// NotePopup: the pop-up note of an annotation, a child window of the page view. Its
// header shows the author and the creation date with a close button; its field shows the
// annotation's text for editing; its bottom bar holds the note's colour swatch (a palette
// of five colours opens above it), the text size (Small, Medium, Large) and "Save". Colour
// and size belong to the note window only; the document is not changed by them.
//
// Closing it, Save, and the field losing the focus write an edited text into the annotation
// and mark the document modified; the writing is not an undo step. A document that refuses
// comments is asked for the right once, at the first change of the text; refused, the field
// goes back to the annotation's text and becomes read-only. The note holds the annotation by
// handle, so an annotation that left its page is simply not written.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>

#include "annotations/AnnotRef.h"
#include "pdsdk_types.h"
#include "ui/kit/PopupList.h"

class NoteColorPalette;
class PushButton;
class QPlainTextEdit;

class NotePopup final : public QWidget {
public:
    static constexpr int kDialogId = 688;
    // The text sizes in pixels, smallest first, as the size list offers them.
    static constexpr int kTextSizes[] = {12, 16, 22};

    NotePopup(PageViewItem* item, IPDF_Annot* annotation, QWidget* view);

    bool Shows(IPDF_Annot* annotation) const { return ref_.Refers(annotation); }
    // The document of the annotation shown.
    DocumentInterface* Document() const { return ref_.Document(); }
    // Centred on the point with its top 12 pixels above it, or in the middle of the view
    // when the point is not given (x or y below 1); kept inside the view.
    void ShowAt(IntPoint point);
    // Writes an edited text into the annotation; true when something changed.
    bool ApplyText();

    QPlainTextEdit* Editor() const { return editor_; }
    PushButton* SaveButton() const { return save_; }
    uint32_t NoteColor() const { return noteColor_; }
    int TextSize() const { return textSize_; }
    const QString& SizeLabel() const { return sizeLabel_; }
    // The palette once the swatch opened it, and the size list while it is open.
    NoteColorPalette* Palette() const { return palette_; }
    PopupList* SizeList() const { return sizeList_; }
    QRect CloseRect() const { return close_; }
    QRect SwatchRect() const { return swatch_; }
    QRect SizeLabelRect() const { return sizeBox_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Part { None, Close, Swatch, SizeLabel };

    Part PartAt(QPoint point) const;
    // The size of index (into kTextSizes) with its label and the field's font.
    void SetTextSize(int index);
    void SetNoteColor(uint32_t argb);
    void OpenSizeList();
    void OpenPalette();
    void ApplyColors();
    void UpdateHover(QPoint point);
    // Asks the document for the right to change comments at the first edit of the text.
    void OnTextEdited();
    void PaintHeader(QPainter& painter) const;
    void PaintBottomBar(QPainter& painter) const;

    AnnotRef ref_;
    QString original_;
    uint32_t noteColor_ = 0;
    int textSize_ = 0;
    QString sizeLabel_;
    QPlainTextEdit* editor_ = nullptr;
    PushButton* save_ = nullptr;
    NoteColorPalette* palette_ = nullptr;
    QPointer<PopupList> sizeList_;
    QImage closeIcon_;
    QImage arrowIcon_;
    QRect header_;
    QRect close_;
    QRect editFrame_;
    QRect bottomBar_;
    QRect swatch_;
    QRect sizeBox_;
    bool closeHot_ = false;
    bool swatchHot_ = false;
    bool sizeHot_ = false;
    bool rightChecked_ = false;
    Part pressed_ = Part::None;
    bool dragging_ = false;
    QPoint dragOffset_;
};

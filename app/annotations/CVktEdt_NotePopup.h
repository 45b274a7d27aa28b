// CVktEdt_NotePopup: the pop-up note of an annotation, a child window of the page view that
// shows the author and the text of the annotation and lets the user edit the text. Closing
// it writes an edited text into the annotation and marks the document modified. It holds the
// annotation by handle, so an annotation that left its page is simply not written.
#pragma once

#include <QWidget>

#include "annotations/AnnotRef.h"
#include "pdsdk_types.h"

class QLabel;
class QPlainTextEdit;

class CVktEdt_NotePopup final : public QWidget {
public:
    static constexpr int kDialogId = 688;
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 160;

    CVktEdt_NotePopup(PageViewItem* item, IPDF_Annot* annotation, QWidget* view);

    bool Shows(IPDF_Annot* annotation) const { return ref_.Refers(annotation); }
    // Centred on the point with its top 12 pixels above it, or in the middle of the view
    // when the point is not given (x or y below 1); kept inside the view.
    void ShowAt(IntPoint point);
    // Writes an edited text into the annotation; true when something changed.
    bool ApplyText();
    QPlainTextEdit* Editor() const { return editor_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    AnnotRef ref_;
    QString original_;
    QLabel* author_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
};

// MeasurePopup: the dark tip shown below the pointer while it rests on an annotation
// that has contents text or a measurement intent. For a measurement it shows a title and the
// measured distance, perimeter or area in centimetres with the scale and precision; otherwise
// the contents text, wrapped at 800 pixels, the tip growing downwards to hold it. It is
// placed once and then only painted.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include "annotations/AnnotRef.h"
#include "annotations/popups/MeasureReadout.h"

class IPDF_Annot;
class PageViewItem;

class MeasurePopup final : public QWidget {
public:
    static constexpr int kDialogId = 692;

    // anchor: the screen point the tip hangs under.
    MeasurePopup(PageViewItem* item, IPDF_Annot* annotation, QPoint anchor, QWidget* view);

    // Whether an annotation is worth a tip: it has contents text or a measurement intent.
    static bool HasTip(IPDF_Annot* annotation);

    bool Shows(IPDF_Annot* annotation) const { return ref_.Refers(annotation); }
    bool IsMeasurement() const { return intent_ != kMeasureNone; }
    const MeasureReadout& Readout() const { return readout_; }
    const QString& Text() const { return text_; }
    QRect TextRect() const { return textRect_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void LayOutMeasurement();
    void LayOutText();

    AnnotRef ref_;
    int intent_ = kMeasureNone;
    MeasureReadout readout_;
    QString text_;
    QRect textRect_;
};

// CVktEdt_AnnotPropertyPopup: the property popup of one annotation, a child window of the
// page view placed beside the annotation. It shows the properties the annotation's type has
// (line colour, fill colour, border width, opacity) and changes them through the shared
// setters, each colour and width change one undo step. It holds the annotation by handle and
// looks it up again for every change; Esc hides it.
#pragma once

#include <QWidget>

#include "annotations/AnnotProperties.h"
#include "annotations/AnnotRef.h"
#include "pdsdk_types.h"

class CVktEdt_ColorButton;
class CVktEdt_Slider;
class QSpinBox;
class iVktEdt_AppHost;

class CVktEdt_AnnotPropertyPopup final : public QWidget {
public:
    static constexpr int kWindowId = 531;
    // The popup's outer margin, which the placement leaves out.
    static constexpr int kMargin = 6;

    CVktEdt_AnnotPropertyPopup(iVktEdt_AppHost& host, PageViewItem* item, IPDF_Annot* annotation, QWidget* view);

    // Whether it shows that annotation.
    bool Shows(IPDF_Annot* annotation) const { return ref_.Refers(annotation); }
    // Places the popup beside the annotation near the client point and shows it.
    void ShowNear(IntPoint point);

    CVktEdt_ColorButton* LineColorButton() const { return lineColor_; }
    CVktEdt_ColorButton* FillColorButton() const { return fillColor_; }
    QSpinBox* WidthBox() const { return width_; }
    CVktEdt_Slider* OpacitySlider() const { return opacity_; }

    // Applies a change as the controls do (colours 0x00BBGGRR).
    void ChooseColor(AnnotProperty property, int color);
    void ChooseWidth(int width);
    void ChooseOpacity(int percent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PickColor(AnnotProperty property, CVktEdt_ColorButton* button);

    iVktEdt_AppHost& host_;
    AnnotRef ref_;
    CVktEdt_ColorButton* lineColor_ = nullptr;
    CVktEdt_ColorButton* fillColor_ = nullptr;
    QSpinBox* width_ = nullptr;
    CVktEdt_Slider* opacity_ = nullptr;
};

// Where a popup of the size goes beside the anchor (client rectangles): below or above the
// anchor, whichever side the point is nearer, else beside it, kept 8 pixels inside the
// bounds. The margin is the popup's own border and is left out of the layout.
IntRect PlacePopupNear(const IntRect& anchor, IntPoint point, int width, int height, const IntRect& bounds,
                       int margin);

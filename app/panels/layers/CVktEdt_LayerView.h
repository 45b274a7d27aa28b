// CVktEdt_LayerView: the Layer panel's view. The engine offers no reading of a document's
// optional-content groups, so the view shows its empty state for every document: a picture
// with the text "No Layer" under it.
#pragma once

#include <QImage>
#include <QWidget>

class CVktEdt_LayerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPictureTop = 24;
    static constexpr int kTextGap = 6;
    static constexpr int kTextHeight = 24;

    explicit CVktEdt_LayerView(QWidget* parent);

    // Where the empty state's picture and text lie, in client coordinates.
    QRect PictureRect() const;
    QRect TextRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;  // made on the first paint
};

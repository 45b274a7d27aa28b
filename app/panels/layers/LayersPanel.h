// LayersPanel: the Layer panel's view. It lists the document's optional-content groups,
// each with a box that shows or hides the group's content in the page view and the
// thumbnails; a document without any shows the empty state, a picture with the text
// "No Layer" under it. After a save the document is read again (Reload), and the groups show
// as the file sets them.
#pragma once

#include <QImage>
#include <QWidget>

#include <vector>

class AppHostCore;
class CheckBox;
class DocumentInterface;

class LayersPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPictureTop = 24;
    static constexpr int kTextGap = 6;
    static constexpr int kTextHeight = 24;
    static constexpr int kRowTop = 12;
    static constexpr int kRowHeight = 28;
    static constexpr int kRowMargin = 12;

    // The document and the host must outlive the view.
    LayersPanel(DocumentInterface* document, AppHostCore& host, QWidget* parent);

    // Lists the groups of the document as it is now.
    void Reload();
    // One box per group, in the document's order; empty for a document without groups.
    const std::vector<CheckBox*>& LayerBoxes() const { return boxes_; }

    // Where the empty state's picture and text lie, in client coordinates.
    QRect PictureRect() const;
    QRect TextRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows or hides the group, then lets the views draw the pages again.
    void OnLayerClicked(int index);
    void PlaceBoxes();

    DocumentInterface* document_;
    AppHostCore& host_;
    std::vector<CheckBox*> boxes_;
    QImage picture_;  // made on the first paint of the empty state
};

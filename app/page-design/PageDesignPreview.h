// PageDesignPreview: one page of the document as it will look with the dialog's mark, fitted
// into the control (never enlarged) and centred on a white page with a border, with the
// margin guides of a header and footer. The engine draws the mark on a scratch copy of the
// page, so neither the page nor the document changes while the user tries settings out.
#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

class IPDF_PageDesigner;

struct MarginGuides {
    float left = 0;
    float right = 0;
    float top = 0;     // from the top edge to the header line
    float bottom = 0;  // from the bottom edge to the footer line
};

class PageDesignPreview : public QWidget {
    Q_OBJECT
public:
    PageDesignPreview(IPDF_PageDesigner& designer, int markType, QWidget* parent);

    void SetPage(int index);
    int Page() const { return page_; }
    // Draws the page again with the designer's present settings.
    void Refresh();
    void SetMarginGuides(std::optional<MarginGuides> guides);
    // What the last refresh drew, in device pixels; null before the first.
    const QImage& Picture() const { return picture_; }
    // Whether the page lies in the mark's range, so the mark shows on it.
    bool IsPageInRange() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The page's size in pixels, fitted into the control.
    QSize FittedSize(float pageWidth, float pageHeight) const;

    IPDF_PageDesigner& designer_;
    int markType_;
    int page_ = 0;
    QImage picture_;
    QSizeF pagePoints_;
    std::optional<MarginGuides> guides_;
};

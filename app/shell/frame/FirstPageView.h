// FirstPageView: what a document window shows until the page view takes its place: the
// document's first page fitted into the window, or its page count when it cannot be drawn.
#pragma once

#include <QImage>
#include <QWidget>

class IPDF_Document;

class FirstPageView : public QWidget {
    Q_OBJECT
public:
    explicit FirstPageView(IPDF_Document* document, QWidget* parent = nullptr);

    // The document to show from now on (after it was replaced by a saved copy).
    void SetDocument(IPDF_Document* document);
    // The first page drawn to fit the size; a null image when it cannot be drawn.
    static QImage RenderFirstPage(IPDF_Document* document, const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IPDF_Document* document_;
    QImage page_;
};

// SearchResultTree: the results of an advanced search: one row per document with matches,
// and below an expanded document one row per match with the text around it, the searched
// text marked. A click on a row asks for the match to be shown (a document row: its first
// match); a click on a document row's arrow also expands or collapses it.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include <vector>

#include "pdsdk_types.h"

struct SearchResultEntry {
    int page = -1;
    QString text;                 // the text around the match, on one line
    std::vector<PageRect> rects;  // page space
    QRect rect;                   // content coordinates, kept by the tree
    int state = 0;                // 0 normal, 1 hot, 2 pressed
};

struct SearchResultDocEntry {
    QString path;
    std::vector<SearchResultEntry> matches;
    bool expanded = false;
    QRect rect;
    int state = 0;
};

class SearchResultTree : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kTop = 4;
    static constexpr int kDocumentLeft = 8;
    static constexpr int kEntryGap = 8;
    static constexpr int kImageGap = 4;
    static constexpr int kArrowSize = 24;
    static constexpr int kFileIconWidth = 14;
    static constexpr int kFileIconHeight = 18;
    static constexpr int kMeasurePixels = 18;
    static constexpr int kPaintPixels = 15;
    static constexpr int kLineStep = 24;
    static constexpr QRgb kMarkColor = 0xFFFFE74F;

    explicit SearchResultTree(QWidget* parent = nullptr);

    // The part of a match's line a row of this width shows: from a little before the first
    // place the search text is found, so that it is whole, with "…" where text is left out.
    static QString ShownLine(const QString& line, const QString& searchText, const QFontMetrics& metrics, int width);

    void SetSearchText(const QString& text) { searchText_ = text; }
    // Appends a document row and lays the rows out again.
    void AddDocument(const QString& path);
    // Appends a match row to the last document row; laid out with the document's next
    // expansion, or at once while it is expanded.
    void AddMatch(SearchResultEntry entry);
    void Clear();
    void Relayout();

    int DocumentCount() const { return static_cast<int>(documents_.size()); }
    const SearchResultDocEntry& DocumentAt(int index) const { return documents_.at(static_cast<size_t>(index)); }
    // Where a row lies in the viewport now; a null rectangle for a match of a collapsed row.
    QRect ViewRect(int document, int match) const;
    // The height of all rows laid out.
    int ContentHeight() const { return contentHeight_; }

signals:
    // A row was clicked: the match to show (its page and rectangles) in the document.
    void MatchChosen(const QString& path, int page, const std::vector<PageRect>& rects);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Hit {
        int document = -1;
        int match = -1;  // -1: the document row
        bool operator==(const Hit&) const = default;
    };
    Hit HitTest(QPoint content) const;
    void SetState(const Hit& hit, int state);
    void PaintDocument(QPainter& painter, const SearchResultDocEntry& document, int dy) const;
    void PaintMatch(QPainter& painter, const SearchResultEntry& match, int dy) const;

    QFont paintFont_;
    QFont measureFont_;
    QImage fileImage_;
    QImage expandedArrow_;
    QImage collapsedArrow_;
    QString searchText_;
    std::vector<SearchResultDocEntry> documents_;
    int contentHeight_ = 0;
    Hit hot_;
};

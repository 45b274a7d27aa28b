// PageNumberBadge: the compact rounded badge that shows "page / count" at the bottom right of
// a page view while the page-navigation bar is folded away; a click on its icon part asks
// for the bar. It never grows narrower than two digits on each side of the slash, and keeps
// its right edge when it grows.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class ShadowWindow;

class PageNumberBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShadowSize = 3;

    explicit PageNumberBadge(QWidget* parent = nullptr);

    // The badge's size for its page; also places the icon part.
    QSize MeasureText();
    // Nothing changes when both are as they were.
    void SetPage(int index, int count);
    void UpdateShadow();

    int PageIndex() const { return index_; }
    int PageCount() const { return count_; }
    QRect IconPart() const { return iconPart_; }
    bool IsIconPartHovered() const { return hovered_; }

signals:
    // A click on the icon part: the badge wants to give way to the navigation bar.
    void ExpandRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString PageText() const;

    QRect iconPart_;
    bool hovered_ = false;
    int index_ = 0;
    int count_ = 0;
    QPoint downPoint_{-1, -1};
    ShadowWindow* shadow_ = nullptr;
};

// PageNavBar: the rounded page-navigation bar that floats at the bottom right of a page view:
// a shrink strip, first / previous / next / last page buttons and a page box showing
// "page / count" whose page number can be typed over. A typed number moves the view once it
// has stayed unchanged for a full tick of the jump timer, so typing "1" then "1" goes to page
// 11 without visiting page 1 on the way.
//
// The bar never takes the keyboard focus: the page view hands it the keys while it is shown
// (OnPageBoxKeyDown) and ends an edit when the pages are clicked (CancelPageEdit).
#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

#include "view/navbar/PageNumberEdit.h"

class ShadowWindow;

class PageNavBar : public QWidget {
    Q_OBJECT
public:
    // The parts, in hit-test and tooltip order.
    enum Part { kShrinkStrip, kFirstPage, kPreviousPage, kPageBox, kNextPage, kLastPage, kPartCount };
    static constexpr int kCaretBlinkMs = 500;
    static constexpr int kJumpTickMs = 200;
    static constexpr int kShadowSize = 5;

    explicit PageNavBar(QWidget* parent = nullptr);
    ~PageNavBar() override;

    // Lays the parts out without moving the window; the bar's size.
    QSize GetIdealSize();
    // The page shown; the bar keeps its centre where it was when its width changes.
    void SetPage(int index, int count);
    // A key handed on by the page view; true when the page box used it (its editing keys
    // while a caret is in the box).
    bool OnPageBoxKeyDown(uint32_t key);
    // Ends an open edit; the number typed so far stays.
    void CancelPageEdit();
    void UpdateShadow();

    const PageNumberEdit& Edit() const { return edit_; }
    QRect PartRect(Part part) const { return parts_[part]; }
    bool IsPartHovered(Part part) const { return hovered_[part]; }
    // Whether a click on the part would act: the strip and the box always, the first and
    // previous buttons after page 1, the next and last buttons before the page count.
    bool IsPartEnabled(Part part) const;
    // The rectangle of the page number inside the page box (without " / count").
    QRect NumberRect() const;
    // Caret position under a point: -1 outside the page box, 0 in an empty box, the
    // number's length right of it, 0 left of it, else the digit's index (+1 in its right
    // half); -1 between digits that no digit holds.
    int HitTestDigit(QPoint point) const;
    // The rectangle of each digit of the number as drawn.
    const std::vector<QRect>& DigitRects() const { return digitRects_; }
    // Whether a typed number is still to move the view.
    bool IsJumpPending() const { return jumpTimer_.isActive(); }

signals:
    // The user chose a page (0-based) through a button or a typed number.
    void GoToPageRequested(int index);
    // A click on the shrink strip: the bar wants to give way to the page-number badge.
    void ShrinkRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // With keepCentred, a change of width moves the window by half of it each side.
    void RecalcLayout(bool keepCentred);
    void RebuildDigitRects();
    QRect CaretRect() const;
    QString PageText() const;
    void PaintPageBox(QPainter& painter);
    void RunPart(Part part);

    PageNumberEdit edit_;
    std::array<QRect, kPartCount> parts_{};
    std::array<bool, kPartCount> hovered_{};
    std::vector<QRect> digitRects_;
    int pendingIndex_ = -1;
    QPoint downPoint_{-1, -1};
    bool caretShown_ = false;
    QBasicTimer caretTimer_;
    QBasicTimer jumpTimer_;
    ShadowWindow* shadow_ = nullptr;
};

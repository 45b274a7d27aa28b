// What a floating tool group shows: one box in the tool pane's zoom-box look that opens a
// menu when it is clicked. The file group's box ("File") opens the File menu, the zoom
// group's (the active view's zoom) the zoom menu, the tab group's ("Tools") a list of the
// tool pane's tabs. Everything else of the group (its margin) is where it is dragged.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class MainToolPane;
class QPainter;
class QWidget;

class FloatingGroupContent {
public:
    virtual ~FloatingGroupContent();

    // Stores the group window; false for none.
    bool SetOwner(QWidget* owner);
    QWidget* Owner() const { return owner_; }
    // The box's size; 0 x 0 without an owner.
    QSize GetSize();
    // The area (group coordinates) the content may use.
    void SetRect(const QRect& area) { area_ = area; }
    // Draws the box right-aligned in the area and keeps its rectangle for HitTest.
    void Paint(QPainter& painter);
    bool HitTest(QPoint point) const { return box_.contains(point); }
    bool IsDragArea(QPoint point) const { return !HitTest(point); }
    // A release on the box opens the content's menu.
    void OnLButtonUp(QPoint point);
    void OnMouseMove(QPoint point);
    void OnMouseLeave();

protected:
    explicit FloatingGroupContent(MainToolPane& pane);
    // The text in the box.
    virtual QString Text() = 0;
    // Opens the menu under the box (screen rectangle).
    virtual void OpenMenu(const QRect& screenBox) = 0;

    QPointer<MainToolPane> pane_;

private:
    QPointer<QWidget> owner_;
    QRect area_;
    QRect box_;
    bool hot_ = false;
};

// A box with a label from the language layer, loaded when the content is made and again
// while it is empty.
class LabelledGroupContent : public FloatingGroupContent {
protected:
    LabelledGroupContent(MainToolPane& pane, unsigned labelString);
    QString Text() override;

private:
    unsigned labelString_;
    QString label_;
};

class FileGroupContent : public LabelledGroupContent {
public:
    static constexpr unsigned kLabelString = 126;  // "File"
    explicit FileGroupContent(MainToolPane& pane) : LabelledGroupContent(pane, kLabelString) {}

protected:
    void OpenMenu(const QRect& screenBox) override;
};

class ZoomGroupContent : public FloatingGroupContent {
public:
    explicit ZoomGroupContent(MainToolPane& pane);

protected:
    QString Text() override;
    void OpenMenu(const QRect& screenBox) override;
};

class TabGroupContent : public LabelledGroupContent {
public:
    static constexpr unsigned kLabelString = 34885;  // "Tools"
    static constexpr int kMenuWidth = 140;
    explicit TabGroupContent(MainToolPane& pane) : LabelledGroupContent(pane, kLabelString) {}

protected:
    void OpenMenu(const QRect& screenBox) override;
};

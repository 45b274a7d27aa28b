// FindBarDialog: the find bar of a page view, a small rounded panel at the view's top right with
// a text box, "Match case", "Whole word only", "Previous" and "Next". Enter in the text box
// steps to the next hit, Shift+Enter to the previous one; each hit is shown in the view.
// Reaching the last (first) page without a further hit disables "Next" ("Previous") until a
// hit the other way or a change of the text enables it again. Ticking or clearing an option
// searches again from the start of the page shown. A line under the options tells
// which hit of the document is shown, and on which page; the hits are counted in the
// background, and the line fills in as they are. Its close box only hides it:
// the next time it shows, the search starts afresh on the page the view shows then.
//
// The bar is a child of the view and can be dragged by its surface within it.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>

#include "view/findbar/FindBarSearch.h"

class CheckBox;
class SkinnedEdit;
class PdfView;
class PushButton;
class QLabel;

class FindBarDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 613;
    // Control ids, as the language packs know them.
    static constexpr int kTextId = 1645;
    static constexpr int kMatchCaseId = 1647;
    static constexpr int kWholeWordId = 1425;
    static constexpr int kPreviousId = 1028;
    static constexpr int kNextId = 1029;
    static constexpr int kTitleId = 1650;

    explicit FindBarDialog(PdfView& view);

    // Shows the bar where it is, on top of the view's other children and with the text box
    // ready for typing; the next step starts on that page.
    void ShowAt(int currentPage);

    void OnNext();
    void OnPrevious();

    SkinnedEdit* TextBox() const { return edit_; }
    CheckBox* MatchCaseBox() const { return matchCase_; }
    CheckBox* WholeWordBox() const { return wholeWord_; }
    PushButton* NextButton() const { return next_; }
    PushButton* PreviousButton() const { return previous_; }
    // The line that tells where the shown hit stands.
    QString PositionText() const;
    const FindBarSearch& Search() const { return search_; }
    QRect CloseBox() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Escape in the bar closes it like its close box.
    void reject() override;

private:
    void OnTextChanged(const QString& text);
    void OnOptionClicked();
    void Close();
    // The position line after a step, and again while the hits are counted.
    void ShowStep(FindBarSearch::Result result);

    FindBarSearch search_;
    SkinnedEdit* edit_;
    CheckBox* matchCase_;
    CheckBox* wholeWord_;
    PushButton* previous_;
    PushButton* next_;
    QLabel* position_;
    FindBarSearch::Result lastResult_ = FindBarSearch::Result::kNothing;
    QString title_;
    bool closeHot_ = false;
    // Where the pointer took hold of the bar, in the bar; null while not dragging.
    QPoint dragAnchor_;
    bool dragging_ = false;
};

// The position line of a shown hit: "12 of 340 (page 5)" once every page is counted, "12 of
// 340… (page 5), searching" while pages are counted, and the page alone without a count.
QString HitPositionLine(const FindBarSearch::HitPosition& hit);

// NormalSearchDialog: the search box of the search panel's normal page, with a search icon at
// its right end, the options "Match case", "Whole word only" and "Include comments", and a
// line that counts the results below. Enter or a click that starts and ends on the icon asks
// for a search of the box's text.
#pragma once

#include <QWidget>

class CheckBox;
class SkinnedEdit;
class QLabel;

class NormalSearchDialog : public QWidget {
    Q_OBJECT
public:
    explicit NormalSearchDialog(QWidget* parent = nullptr);

    SkinnedEdit* SearchBox() const { return box_; }
    CheckBox* MatchCaseBox() const { return matchCaseBox_; }
    CheckBox* WholeWordBox() const { return wholeWordBox_; }
    CheckBox* CommentsBox() const { return commentsBox_; }
    bool MatchCase() const { return matchCase_; }
    bool WholeWord() const { return wholeWord_; }
    bool IncludeComments() const { return includeComments_; }
    // Sets the three boxes and so their flags.
    void SetOptions(bool matchCase, bool wholeWord, bool includeComments);
    // The square of the search icon, in the page's coordinates.
    QRect IconSquare() const { return iconSquare_; }

    // Asks for a search of the box's text as it stands, also when it is empty.
    void StartSearch();
    // The count line under the options.
    void ShowCount(const QString& text);
    QString CountText() const;

    QSize sizeHint() const override;

signals:
    void SearchRequested(const QString& text, bool matchCase, bool wholeWord, bool includeComments);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect FrameRect() const;

    SkinnedEdit* box_;
    CheckBox* matchCaseBox_;
    CheckBox* wholeWordBox_;
    CheckBox* commentsBox_;
    QLabel* count_;
    bool matchCase_ = false;
    bool wholeWord_ = false;
    bool includeComments_ = true;
    QRect iconSquare_;
    bool frameHot_ = false;
    bool iconHot_ = false;
    QPoint pressPoint_{-1, -1};
};

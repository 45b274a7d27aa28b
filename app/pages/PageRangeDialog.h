// PageRangeDialog: the small drop-down panel in which a page mark's pages are chosen: every
// page or a run from a first to a last page (typed or stepped), and which pages of it: all,
// the even or the odd ones. It opens against its caller's button (above it unless told
// otherwise), borderless, with a soft shadow over the screen behind it. A click outside it
// answers OK, Escape cancels and gives back what SetRange set. A choice that leaves no page
// keeps the panel open and says why.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QRect>

#include "pages/PagerangeChoice.h"

class ComboBox;
class SkinnedEdit;
class ImageButton;
class QLabel;

class PageRangeDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 395;
    static constexpr int kRangeSelectorId = 1179;
    static constexpr int kSubsetSelectorId = 1163;
    static constexpr int kFirstPageEditId = 1159;
    static constexpr int kLastPageEditId = 1161;
    static constexpr int kFirstPageUpId = 1614;
    static constexpr int kFirstPageDownId = 1615;
    static constexpr int kLastPageUpId = 1583;
    static constexpr int kLastPageDownId = 1584;
    // Range selector rows.
    static constexpr int kAllPagesRow = 0;
    static constexpr int kCustomizeRow = 1;

    explicit PageRangeDialog(QWidget* parent = nullptr);

    void SetPageCount(int count);
    // The page designer's range: 0-based first and last page (-1 none) and its odd and even
    // flags; these are also what Cancel gives back.
    void SetRange(int first, int last, bool odd, bool even);
    // The caller's button, in screen coordinates; the panel opens above it, or below it with
    // placeAbove false.
    void SetAnchorRect(const QRect& anchor) { anchor_ = anchor; }
    void SetPlaceAbove(bool above) { placeAbove_ = above; }

    // Places the panel, takes the screen behind it and runs it: Accepted or Rejected.
    int DoModal();

    // The choice, after the panel closed.
    const PagerangeChoice& Choice() const { return choice_; }
    bool AllPages() const { return choice_.allPages; }
    int Subset() const { return choice_.subset; }
    int FirstPage() const { return choice_.firstPage; }
    int LastPage() const { return choice_.lastPage; }
    // The choice as the page designer keeps a range.
    StoredPageRange ChosenRange() const { return StoredRangeOfChoice(choice_); }
    // What is wrong with the choice OK refused; empty otherwise.
    QString ProblemText() const;

    // Where the panel's top-left corner goes for an anchor; a panel that would leave the
    // screen at the top or bottom goes to the other side of the anchor.
    static QPoint Placement(const QRect& anchor, QSize size, bool above, const QRect& screen);

    ComboBox* RangeSelector() const { return range_; }
    ComboBox* SubsetSelector() const { return subset_; }
    SkinnedEdit* FirstPageEdit() const { return firstEdit_; }
    SkinnedEdit* LastPageEdit() const { return lastEdit_; }
    ImageButton* StepButton(int id) const;

public slots:
    void accept() override;
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ImageButton* NewStepButton(int id);
    // The chevrons and plate colours of the step buttons, from the theme.
    void ApplyStepButtonLook();
    void RefreshControls();
    void SetCustomEnabled(bool enabled);
    void OnRangeSelected();
    void OnSubsetSelected();
    void OnFirstPageTyped();
    void StepFirstPage(int step);
    void StepLastPage(int step);
    int EditNumber(const SkinnedEdit* edit) const;
    void ShowProblem(const QString& text);
    QRect EditFrame(const SkinnedEdit* edit, const ImageButton* upButton) const;

    int pageCount_ = 0;
    PagerangeChoice choice_;
    PagerangeChoice saved_;
    QRect anchor_;
    bool placeAbove_ = true;
    QPixmap behind_;
    ComboBox* range_ = nullptr;
    ComboBox* subset_ = nullptr;
    SkinnedEdit* firstEdit_ = nullptr;
    SkinnedEdit* lastEdit_ = nullptr;
    ImageButton* firstUp_ = nullptr;
    ImageButton* firstDown_ = nullptr;
    ImageButton* lastUp_ = nullptr;
    ImageButton* lastDown_ = nullptr;
    QLabel* problem_ = nullptr;
};

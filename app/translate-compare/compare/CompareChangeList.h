// CompareChangeList: the narrow list of the compare view: the local changes under one header
// per page, or the AI analysis (summary, changes, risks). A click on a change line selects it
// and tells the view through ChangeSelected, with whole ints.
#pragma once

#include <QWidget>

#include <vector>

#include "translate-compare/compare/AiCompareTypes.h"
#include "translate-compare/compare/CompareTypes.h"

struct ChangeListLine {
    bool isHeader = false;
    int pageIndex = -1;
    int item = -1;          // local: index in the page's changes; AI: index in the AI changes
    int linkedChange = -1;  // local: the item; AI: the AI change's linked local change
    int kind = -1;          // the local change's kind, for its colour mark
    QString text;
    int height = 20;
};

class CompareChangeList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 2049;

    explicit CompareChangeList(QWidget* parent = nullptr);

    void SetData(const std::vector<ComparePageResult>* pages);
    void SetAiResult(const AiCompareResult* result);
    void SetKindFilter(int filter);
    void SetSelection(int page, int item);
    void ScrollBy(int pixels);

    const std::vector<ChangeListLine>& Lines() const { return lines_; }
    // The line under the point (client coordinates); -1 for none.
    int LineAt(const QPoint& point) const;
    int Scroll() const { return scroll_; }

signals:
    // A change line was clicked: its page, its item and the linked local change.
    void ChangeSelected(int page, int item, int linkedChange);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Rebuild();
    void ClampScroll();

    const std::vector<ComparePageResult>* pages_ = nullptr;
    const AiCompareResult* ai_ = nullptr;
    int kindFilter_ = 0;
    int selectedPage_ = -1;
    int selectedItem_ = -1;
    int scroll_ = 0;
    std::vector<ChangeListLine> lines_;
};

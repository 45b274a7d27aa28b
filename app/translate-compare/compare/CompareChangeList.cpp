/*
 * Shows the found changes as a scrolling list and reports clicks on them. Each setter for data, AI
 * result or filter goes back to the top and has Rebuild turn the sources into lines_, the flat
 * list that painting, scrolling and hit testing all walk. A successful AI result takes the place
 * of the local changes. A click stores the selection and emits ChangeSelected with the page, the
 * item and the linked local change.
 */
#include "translate-compare/compare/CompareChangeList.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "base/lang/LanguageLayer.h"
#include "base/resources/CompareStringTable.h"
#include "translate-compare/compare/CompareLook.h"

namespace {

constexpr int kHeaderHeight = 22;
constexpr int kSummaryHeight = 36;
constexpr int kChangeHeight = 20;
constexpr int kWheelStep = 60;

// The default covers modified changes as well as any unknown kind.
QString KindPrefix(int kind) {
    switch (kind) {
    case kChangeDeleted: return QStringLiteral("\u2212 ");
    case kChangeAdded: return QStringLiteral("+ ");
    default: return QStringLiteral("~ ");
    }
}

}  // namespace

// The attribute tells Qt not to clear the background, so paintEvent has to fill the whole widget
// itself.
CompareChangeList::CompareChangeList(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

// Only the pointer is kept, so the pages must outlive their use here. The AI result is dropped
// because its links are indexes into particular pages. Later edits to the pages show only after
// another setter has rebuilt the lines.
void CompareChangeList::SetData(const std::vector<ComparePageResult>* pages) {
    pages_ = pages;
    ai_ = nullptr;
    scroll_ = 0;
    Rebuild();
    update();
}

// Null, or a result that isn't ok, brings the local changes back. The result is not copied and
// must stay alive while it is set.
void CompareChangeList::SetAiResult(const AiCompareResult* result) {
    ai_ = result;
    scroll_ = 0;
    Rebuild();
    update();
}

void CompareChangeList::SetKindFilter(int filter) {
    kindFilter_ = filter;
    scroll_ = 0;
    Rebuild();
    update();
}

// A negative page selects nothing. The item is an index into the AI changes or into the page's
// local changes, whichever the list shows.
void CompareChangeList::SetSelection(int page, int item) {
    selectedPage_ = page;
    selectedItem_ = item;
    update();
}

// The numbers in a line are its page, item, linked change and kind. A page of -1 makes the line
// deaf to clicks, and a kind of -1 leaves out the coloured square. The kind filter touches local
// changes only.
void CompareChangeList::Rebuild() {
    lines_.clear();
    if (ai_ && ai_->ok) {
        if (!ai_->summary.isEmpty()) {
            lines_.push_back({true, -1, -1, -1, -1, LoadLangString(strings::kCompareAiSummary), kHeaderHeight});
            // A copy, since replace works in place and the result is const. The line breaks go
            // because a row is painted as a single line.
            QString summary = ai_->summary;
            lines_.push_back(
                {false, -1, -1, -1, -1, summary.replace(QStringLiteral("\r\n"), QStringLiteral("  ")), kSummaryHeight});
        }
        for (int i = 0; i < static_cast<int>(ai_->changes.size()); ++i) {
            const AiCompareChange& change = ai_->changes[static_cast<size_t>(i)];
            const QString prefix =
                change.category.isEmpty() ? QString() : QLatin1Char('[') + change.category + QStringLiteral("] ");
            QString text = prefix + change.summary;
            if (text.isEmpty())
                text = prefix + change.oldText + QStringLiteral(" \u2192 ") + change.newText;
            lines_.push_back({false, change.pageIndex, i, change.linkedChange, -1, text, kHeaderHeight});
        }
        if (!ai_->risks.empty()) {
            lines_.push_back({true, -1, -1, -1, -1, LoadLangString(strings::kCompareRisks), kHeaderHeight});
            for (const QString& risk : ai_->risks)
                lines_.push_back({false, -1, -1, -1, -1, risk, kHeaderHeight});
        }
        return;
    }
    if (pages_) {
        for (const ComparePageResult& page : *pages_) {
            int counts[3] = {0, 0, 0};
            std::vector<int> shown;
            for (int i = 0; i < static_cast<int>(page.changes.size()); ++i) {
                const int kind = page.changes[static_cast<size_t>(i)].kind;
                // Counted before the filter: a page with 2 deleted and 1 added still says so in
                // its header when only the deleted ones are listed. The clamp keeps an unknown
                // kind inside the array.
                ++counts[std::clamp(kind, 0, 2)];
                if (KindFilterShows(kindFilter_, kind))
                    shown.push_back(i);
            }
            if (shown.empty())
                continue;
            const QString header =
                LoadLangString(strings::kComparePageNumber).arg(page.pageIndex + 1) + QStringLiteral("   ") +
                LoadLangString(strings::kCompareDeleted) + QLatin1Char(' ') + QString::number(counts[0]) +
                QStringLiteral("  ") + LoadLangString(strings::kCompareAdded) + QLatin1Char(' ') +
                QString::number(counts[1]) + QStringLiteral("  ") + LoadLangString(strings::kCompareModified) +
                QLatin1Char(' ') + QString::number(counts[2]);
            lines_.push_back({true, page.pageIndex, -1, -1, -1, header, kHeaderHeight});
            for (int i : shown) {
                const CompareChange& change = page.changes[static_cast<size_t>(i)];
                lines_.push_back(
                    {false, page.pageIndex, i, i, change.kind, KindPrefix(change.kind) + change.text, kChangeHeight});
            }
        }
    }
    // Reached with no pages, with no changes, or when the filter hides them all.
    if (lines_.empty())
        lines_.push_back({false, -1, -1, -1, -1, LoadLangString(strings::kCompareNoDifferences), kHeaderHeight});
}

void CompareChangeList::ClampScroll() {
    int total = 0;
    for (const ChangeListLine& line : lines_)
        total += line.height;
    // The 8 is the 4-pixel margin above and below the rows. One header of 22 and ten changes of 20
    // make 222, so a height of 100 allows scrolling to 130. The inner max keeps the upper bound
    // from falling below 0, which std::clamp requires.
    scroll_ = std::clamp(scroll_, 0, std::max(0, total + 8 - height()));
}

// Positive pixels move towards the top, in line with the sign of the wheel's angle.
void CompareChangeList::ScrollBy(int pixels) {
    const int before = scroll_;
    scroll_ -= pixels;
    ClampScroll();
    if (scroll_ != before)
        update();
}

// Starts at the same offset and adds the same heights as paintEvent; if one of them changes alone,
// clicks land on the wrong row.
int CompareChangeList::LineAt(const QPoint& point) const {
    int y = 4 - scroll_;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        const int h = lines_[static_cast<size_t>(i)].height;
        if (QRect(0, y, width(), h).contains(point))
            return i;
        y += h;
    }
    return -1;
}

void CompareChangeList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), compare_look::Slot(compare_look::kWindowBackground));
    const QFont regular = compare_look::Font(12);
    QFont bold = regular;
    bold.setBold(true);
    int y = 4 - scroll_;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        const ChangeListLine& line = lines_[static_cast<size_t>(i)];
        const QRect row(0, y, width(), line.height);
        // Rows above the visible area are not drawn, but their heights must still be added to
        // place those below.
        if (y + line.height >= 0 && y <= height()) {
            QRect textRect;
            if (line.isHeader) {
                painter.fillRect(row, compare_look::Slot(compare_look::kSidePanel));
                painter.setFont(bold);
                textRect = QRect(8, y, width() - 16, line.height);
            } else {
                // The selection goes before the striping, so a selected odd row keeps its
                // highlight.
                if (selectedPage_ >= 0 && line.pageIndex == selectedPage_ && line.item == selectedItem_)
                    painter.fillRect(row, compare_look::Slot(compare_look::kSelectedRow));
                else if (i % 2 == 1)
                    painter.fillRect(row, compare_look::Slot(compare_look::kOddRow));
                if (line.kind >= 0)
                    painter.fillRect(QRect(6, row.center().y() - 3, 6, 6), QColor::fromRgb(ChangeKindColor(line.kind)));
                painter.setFont(regular);
                textRect = QRect(16, y, width() - 32, line.height);
            }
            painter.setPen(compare_look::Slot(compare_look::kStrongText));
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             painter.fontMetrics().elidedText(line.text, Qt::ElideRight, textRect.width()));
        }
        y += line.height;
        if (y > height())
            break;
    }
    painter.setPen(compare_look::Slot(compare_look::kLine));
    // Drawn last, so that rows don't cover the frame. The outline reaches one pixel past the
    // rectangle's size, hence the -1 on the right and bottom.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CompareChangeList::mouseReleaseEvent(QMouseEvent* event) {
    setFocus();
    const int index = LineAt(event->position().toPoint());
    if (index < 0)
        return;
    const ChangeListLine& line = lines_[static_cast<size_t>(index)];
    if (line.isHeader || line.pageIndex < 0)
        return;
    selectedPage_ = line.pageIndex;
    selectedItem_ = line.item;
    update();
    // For a local row the item and the linked change are the same index; for an AI row the link
    // may be -1.
    emit ChangeSelected(line.pageIndex, line.item, line.linkedChange);
}

void CompareChangeList::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120 units, so a notch scrolls 60 pixels and a fast turn of 240 scrolls
    // 120.
    ScrollBy(event->angleDelta().y() / 120 * kWheelStep);
    // Accepted even at either end of the list, so the turn isn't passed on to the parent widget.
    event->accept();
}

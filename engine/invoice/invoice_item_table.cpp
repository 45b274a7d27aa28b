// The item table: the total row, the item names with their categories, and the rows of the
// table given to the column whose header stands above each line.
#include <algorithm>
#include <cmath>

#include "invoice/invoice_recognizer.h"
#include "invoice/invoice_row.h"
#include "invoice/invoice_text_line.h"
#include "invoice/invoice_text_fragment.h"

namespace {

// A line whose middle is this close to a column header's stands in the header row.
constexpr float kHeaderRowTolerance = 0.5f;
// Table lines whose bottom lies this close to a header's stand on the header row.
constexpr float kHeaderBaseline = 1.5f;
// A tax amount may end this far left of its header.
constexpr float kTaxAmountLead = 10;
// Left edges start the item-name header search from here (above any page's width).
constexpr int kNoLeftEdge = 1000;

// Takes the pieces of the line that end under the column (right of nothing beyond its
// right edge) into a new line; null when that would take none of them or all of them, so
// that the line stays whole.
std::unique_ptr<InvoiceTextLine> SplitLine(InvoiceTextLine& line, const InvoiceBox& column) {
    const std::vector<InvoiceTextPiece*>& pieces = line.Pieces();
    const auto movesOut = [&column](const InvoiceTextPiece* piece) { return column.right >= piece->Box().right; };
    const auto moving = std::count_if(pieces.begin(), pieces.end(), movesOut);
    if (moving == 0 || moving == static_cast<std::ptrdiff_t>(pieces.size()))
        return nullptr;
    auto split = std::make_unique<InvoiceTextLine>();
    size_t position = 0;
    while (position < line.Pieces().size()) {
        InvoiceTextPiece* piece = line.Pieces()[position];
        // A piece the new line refuses stays where it is, so that no text is lost.
        if (!movesOut(piece) || !split->AddPiece(piece, InvoiceTextLine::kJoinHorizontal)) {
            ++position;
            continue;
        }
        line.RemovePieceAt(position);
        if (!line.Pieces().empty())
            line.SetLeft(line.Pieces()[position > 0 ? position - 1 : 0]->Box().left);
    }
    return split;
}

}  // namespace

void InvoiceRecognizer::ReadItemTable(const LineList& lines) {
    const InvoiceFieldValue& total = Field(kInvoiceTotalRow);
    if (total.located) {
        const InvoiceBox& keyword = total.keywordBox;
        const auto inRow = [&keyword](float y) { return y >= keyword.bottom && y <= keyword.top; };
        for (const auto& line : lines) {
            const InvoiceBox& box = line->Box();
            if (box.left > keyword.right && (inRow(box.top) || inRow(box.bottom))) {
                line->used = true;
                FieldAt(kInvoiceTotalRow).items.push_back(line->GetText());
            }
        }
    }
    LocateItemNameHeader(lines);
    CollectItemNameLines(lines);
    RowList groups;
    GroupItemNames(groups);
    RowList rows;
    BuildItemRows(lines, rows);
    LineList splitLines;
    FillColumns(rows, splitLines);
    // One item: the model may have been printed over several lines.
    std::vector<std::u16string>& models = FieldAt(kInvoiceModel).items;
    if (groups.size() == 1 && !models.empty()) {
        std::u16string joined;
        for (const std::u16string& part : models)
            joined += part;
        models.assign(1, joined);
    }
}

void InvoiceRecognizer::LocateItemNameHeader(const LineList& lines) {
    if (Field(kInvoiceItemName).located)
        return;
    const InvoiceFieldValue* header = nullptr;
    for (int field = kInvoiceModel; field <= kInvoiceTaxAmount && !header; ++field)
        if (Field(field).located)
            header = &Field(field);
    if (!header)
        return;
    // The leftmost line in the header row left of the first located header.
    const InvoiceBox& keyword = header->keywordBox;
    InvoiceTextLine* taken = nullptr;
    int leftmost = kNoLeftEdge;
    for (const auto& line : lines) {
        const InvoiceBox& box = line->Box();
        if (line->used || !(keyword.left > box.right) ||
            std::fabs(keyword.Middle() - box.Middle()) >= kHeaderRowTolerance)
            continue;
        if (box.left <= static_cast<float>(leftmost)) {
            taken = line.get();
            leftmost = static_cast<int>(box.left);
        }
    }
    if (taken)
        LocateAt(kInvoiceItemName, *taken);
}

void InvoiceRecognizer::CollectItemNameLines(const LineList& lines) {
    InvoiceFieldValue& names = FieldAt(kInvoiceItemName);
    if (!names.located)
        return;
    const InvoiceBox& header = names.keywordBox;
    const InvoiceFieldValue& total = Field(kInvoiceTotalRow);
    for (const auto& line : lines) {
        const InvoiceBox& box = line->Box();
        if (line->used || !(box.top < header.top) || (total.located && !(box.top > total.keywordBox.top)))
            continue;
        const bool underNames =
            box.OverlapsHorizontally(header) ||
            std::any_of(names.itemLines.begin(), names.itemLines.end(),
                        [&box](const InvoiceTextLine* name) { return box.OverlapsHorizontally(name->Box()); });
        if (!underNames)
            continue;
        // Top to bottom: before the first line wholly below this one.
        const auto below = std::find_if(names.itemLines.begin(), names.itemLines.end(),
                                        [&box](const InvoiceTextLine* name) { return name->Box().top <= box.bottom; });
        names.itemLines.insert(below, line.get());
        line->used = true;
    }
}

void InvoiceRecognizer::GroupItemNames(RowList& groups) {
    // A name starts with its category between two asterisks ("*餐饮服务*餐费") and may go on
    // over further lines. Lines that hold only the start of a category wait for its end and
    // begin the name that it ends.
    std::u16string text;
    std::vector<InvoiceTextLine*> waiting;
    for (InvoiceTextLine* line : Field(kInvoiceItemName).itemLines) {
        text += line->GetText();
        const size_t star = text.find(u'*');
        if (star == std::u16string::npos) {
            if (groups.empty())
                groups.emplace_back(std::make_unique<InvoiceRow>())->AddLine(line);
            else
                groups.back()->AppendLine(line);
            text.clear();
            continue;
        }
        waiting.push_back(line);
        if (text.find(u'*', star + 1) == std::u16string::npos)
            continue;
        InvoiceRow& group = *groups.emplace_back(std::make_unique<InvoiceRow>());
        group.AddLine(waiting.front());
        for (size_t i = 1; i < waiting.size(); ++i)
            group.AppendLine(waiting[i]);
        waiting.clear();
        text.clear();
    }
    for (const auto& group : groups)
        FieldAt(kInvoiceItemName).items.push_back(group->GetText());
}

void InvoiceRecognizer::BuildItemRows(const LineList& lines, RowList& rows) {
    const InvoiceFieldValue& total = Field(kInvoiceTotalRow);
    for (int field = kInvoiceModel; field <= kInvoiceTaxAmount; ++field) {
        if (!Field(field).located)
            continue;
        const InvoiceBox& header = Field(field).keywordBox;
        for (const auto& line : lines) {
            const InvoiceBox& box = line->Box();
            if (line->used || !(header.top > box.top) || (total.located && !(box.top > total.keywordBox.top)) ||
                !(std::fabs(box.bottom - header.bottom) > kHeaderBaseline))
                continue;
            const bool taken =
                std::any_of(rows.rbegin(), rows.rend(), [&line](const auto& row) { return row->AddLine(line.get()); });
            if (!taken)
                rows.emplace_back(std::make_unique<InvoiceRow>())->AddLine(line.get());
            line->used = true;
        }
    }
}

void InvoiceRecognizer::FillColumns(const RowList& rows, LineList& splitLines) {
    for (int field = kInvoiceModel; field <= kInvoiceTaxAmount; ++field) {
        if (!Field(field).located)
            continue;
        const InvoiceBox& column = Field(field).keywordBox;
        const bool last = field == kInvoiceTaxAmount;
        const InvoiceFieldValue& next = Field(last ? field : field + 1);
        std::vector<std::u16string>& items = FieldAt(field).items;
        for (const auto& row : rows) {
            std::vector<InvoiceTextLine*>& rowLines = row->Lines();
            // Indexes, because a split puts the part split off before the line, whose rest is
            // examined next.
            for (size_t i = 0; i < rowLines.size(); ++i) {
                InvoiceTextLine& line = *rowLines[i];
                const InvoiceBox& box = line.Box();
                if (box.OverlapsHorizontally(column)) {
                    std::unique_ptr<InvoiceTextLine> split;
                    if (!last && next.located && box.OverlapsHorizontally(next.keywordBox) && line.Pieces().size() > 1)
                        split = SplitLine(line, column);
                    if (split) {
                        items.push_back(split->GetText());
                        rowLines.insert(rowLines.begin() + static_cast<std::ptrdiff_t>(i), split.get());
                        splitLines.push_back(std::move(split));
                    } else {
                        items.push_back(line.GetText());
                    }
                    continue;
                }
                bool belongs;
                if (last) {
                    const float lead = column.left - box.right;
                    belongs = (column.right >= box.left && box.left > Field(kInvoiceTaxRate).keywordBox.right &&
                               lead > 0 && lead <= kTaxAmountLead) ||
                              (i + 1 == rowLines.size() && box.left > column.right);
                } else {
                    // In the gap between this header and the next.
                    belongs = box.left >= column.right && next.keywordBox.left > box.right;
                }
                if (belongs)
                    items.push_back(line.GetText());
            }
        }
    }
}

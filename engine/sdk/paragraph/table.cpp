/*
 * Stores a table as rows of cells and answers queries by index. A row has to be added before its
 * cells, which are appended in call order. Queries with a bad index answer 0, null or empty text.
 */
#include "sdk/paragraph/table.h"

#include "paragraphs/para_text_span.h"

int CPDF_Table::AddRow(const PageRect& rect) {
    rows_.push_back(Row{{}, rect});
    return CountRows() - 1;
}

bool CPDF_Table::AddCell(int row, const PageRect& rect, std::vector<const CParaTextPiece*> runs,
                         std::unique_ptr<CPDF_Table> nested) {
    if (row < 0 || row >= CountRows())
        return false;
    rows_[static_cast<size_t>(row)].cells.push_back(Cell{rect, std::move(nested), std::move(runs)});
    return true;
}

// Shared bounds check for the cell queries. The pointer leads into the row's vector, so adding
// cells or rows may invalidate it.
const CPDF_Table::Cell* CPDF_Table::CellAt(int row, int cell) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return nullptr;
    const auto& cells = rows_[static_cast<size_t>(row)].cells;
    if (cell < 0 || cell >= static_cast<int>(cells.size()))
        return nullptr;
    return &cells[static_cast<size_t>(cell)];
}

PageRect* CPDF_Table::GetRect(PageRect* out) {
    if (out)
        *out = rect_;
    return out;
}

int CPDF_Table::GetRowRect(int row, PageRect* out) {
    if (row < 0 || row >= CountRows() || !out)
        return 0;
    *out = rows_[static_cast<size_t>(row)].rect;
    return 1;
}

int CPDF_Table::CountCells(int row) {
    return row < 0 || row >= CountRows() ? 0 : static_cast<int>(rows_[static_cast<size_t>(row)].cells.size());
}

int CPDF_Table::GetCellRect(int row, int cell, PageRect* out) {
    const Cell* found = CellAt(row, cell);
    if (!found || !out)
        return 0;
    *out = found->rect;
    return 1;
}

// Joins the cell's runs in one buffer shared by the whole table, so the returned pointer holds
// only until the next call. A bad index gives an empty string, not null.
const char16_t* CPDF_Table::GetCellText(int row, int cell) {
    cellText_.clear();
    if (const Cell* found = CellAt(row, cell))
        for (const CParaTextPiece* run : found->runs)
            run->GetChars(cellText_);
    return cellText_.c_str();
}

// The cell keeps ownership of the nested table.
IPDF_Table* CPDF_Table::GetCellSpan(int row, int cell) {
    const Cell* found = CellAt(row, cell);
    return found ? found->nested.get() : nullptr;
}

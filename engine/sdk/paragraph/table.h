// CPDF_Table: the read-only view of a table found on a page: rows, the cells of each row, their
// rectangles and text, and tables nested in cells. The page's table analysis builds it and owns
// it; the text runs of its cells belong to that analysis.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "IPDF_Paragraph.h"

class CParaTextPiece;

class CPDF_Table : public IPDF_Table {
public:
    explicit CPDF_Table(const PageRect& rect) : rect_(rect) {}
    ~CPDF_Table() override = default;
    CPDF_Table(const CPDF_Table&) = delete;
    CPDF_Table& operator=(const CPDF_Table&) = delete;

    // Building, for the table analysis. Answers the new row's index.
    int AddRow(const PageRect& rect);
    // A cell at the end of the row, with its text runs in reading order and the table nested in it
    // (owned by the cell). False for a row that does not exist.
    bool AddCell(int row, const PageRect& rect, std::vector<const CParaTextPiece*> runs,
                 std::unique_ptr<CPDF_Table> nested = nullptr);

    PageRect* GetRect(PageRect* out) override;
    int CountRows() override { return static_cast<int>(rows_.size()); }
    int GetRowRect(int row, PageRect* out) override;
    int CountCells(int row) override;
    int GetCellRect(int row, int cell, PageRect* out) override;
    const char16_t* GetCellText(int row, int cell) override;
    IPDF_Table* GetCellSpan(int row, int cell) override;

private:
    struct Cell {
        PageRect rect;
        std::unique_ptr<CPDF_Table> nested;
        std::vector<const CParaTextPiece*> runs;
    };
    struct Row {
        std::vector<Cell> cells;
        PageRect rect;
    };
    const Cell* CellAt(int row, int cell) const;

    std::vector<Row> rows_;
    PageRect rect_;
    std::u16string cellText_;
};

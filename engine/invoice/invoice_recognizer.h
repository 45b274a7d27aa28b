// InvoiceRecognizer: reads the fields of a Chinese electronic tax invoice page from its
// text objects (IPDF_InvoiceRecognizer).
//
// A recognition walks the page once into text pieces and lines (CollectPieces), locates the
// keywords of the field table, reads the values printed right of them, reads the item table
// under its column headers and rebuilds the invoice date. Pieces and lines live only while it
// runs; the field table keeps the results until the next run.
#pragma once

#include <mupdf/fitz.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "IPDF_InvoiceRecognizer.h"
#include "invoice/invoice_field_value.h"
#include "invoice/invoice_keywords.h"

class ContentObjects;
class PageTextObject;
class InvoiceRow;
class InvoiceTextLine;
class InvoiceTextPiece;

// The object list of the library page behind an engine page; null when there is none.
using InvoicePageObjectsOf = const ContentObjects* (*)(IPDF_Page* page);

// A page is read up to this many text pieces: far above any invoice, and low enough that
// joining pieces into lines, which compares each with the lines before it, stays quick.
constexpr size_t kMaxInvoicePieces = 10'000;

class InvoiceRecognizer : public IPDF_InvoiceRecognizer {
public:
    explicit InvoiceRecognizer(InvoicePageObjectsOf pageObjectsOf);

    void Release() override { delete this; }
    void Recognize(IPDF_Page* page) override;
    void NoOperation() override {}
    const char16_t* GetField0Text() override { return Value(kInvoiceCode); }
    const char16_t* GetField1Text() override { return Value(kInvoiceNumber); }
    const char16_t* GetField2Text() override { return Value(kInvoiceDate); }
    const char16_t* GetField5Text() override { return Value(kInvoiceBuyerName); }
    const char16_t* GetField6Text() override { return Value(kInvoiceBuyerTaxNumber); }
    const char16_t* GetField8Text() override { return Value(kInvoiceSellerName); }
    const char16_t* GetField9Text() override { return Value(kInvoiceSellerTaxNumber); }
    int32_t GetField10Count() override;
    const char16_t* GetField10Item(int32_t index) override { return Item(kInvoiceItemName, index); }
    const char16_t* GetField11Item(int32_t index) override { return Item(kInvoiceModel, index); }
    const char16_t* GetField12Item(int32_t index) override { return Item(kInvoiceUnit, index); }
    int32_t GetField13Integer(int32_t index) override;
    float GetField14Number(int32_t index) override { return ItemNumber(kInvoiceUnitPrice, index); }
    float GetField15Number(int32_t index) override { return ItemNumber(kInvoiceAmount, index); }
    float GetField16Number(int32_t index) override { return ItemNumber(kInvoiceTaxRate, index); }
    float GetField17Number(int32_t index) override { return ItemNumber(kInvoiceTaxAmount, index); }
    float GetField18Number() override { return TotalRowAmount(0); }
    float GetField18Number2() override { return TotalRowAmount(1); }
    const char16_t* GetField19Value() override { return Value(kInvoiceTotalInWords); }
    float GetField20Number() override;
    int32_t GetCellCount() override { return 0; }
    int32_t GetCellValue1(int32_t, int32_t) override { return 0; }
    int32_t GetCellValue2(int32_t) override { return 0; }
    int32_t GetCellValue3(int32_t, int32_t, int32_t) override { return 0; }
    int32_t GetCellValue4(int32_t, int32_t) override { return 0; }
    int32_t GetCellValue5(int32_t, int32_t, int32_t, int32_t) override { return 0; }

    // Recognises a page's object list into an emptied table.
    void RecognizeObjects(const ContentObjects& page);
    // The field of the table (kInvoiceField order), also those no getter reads.
    const InvoiceFieldValue& Field(int field) const { return fields_[static_cast<size_t>(field)]; }

private:
    using PieceList = std::vector<std::unique_ptr<InvoiceTextPiece>>;
    using LineList = std::vector<std::unique_ptr<InvoiceTextLine>>;
    using RowList = std::vector<std::unique_ptr<InvoiceRow>>;

    // What a recognition works on; it owns the pieces and lines.
    struct PageText {
        PieceList pieces;
        LineList lines;
        std::vector<InvoiceTextPiece*> nameKeywordPieces;
        std::vector<InvoiceTextPiece*> taxNumberKeywordPieces;
    };

    void ClearTable();
    const char16_t* Value(int field) const;
    const char16_t* Item(int field, int32_t index) const;
    float ItemNumber(int field, int32_t index) const;
    float TotalRowAmount(size_t which) const;
    InvoiceFieldValue& FieldAt(int field) { return fields_[static_cast<size_t>(field)]; }
    // The field's keyword stands at the line, which is used from then on.
    void LocateAt(int field, InvoiceTextLine& line);

    // The page walk (invoice_page_collection.cpp).
    void CollectPieces(const ContentObjects& list, const std::optional<fz_matrix>& matrix, PageText& text);
    bool SplitHeaderObject(const std::optional<fz_matrix>& matrix, const PageTextObject& object);
    // Offers the piece to the lines, the newest first, or starts a line with it.
    void PlaceInLine(InvoiceTextPiece& piece, LineList& lines);
    // Locates a keyword that a piece spells alone; false when it spells none.
    bool MatchPieceToKeyword(InvoiceTextPiece& piece, PageText& text);
    bool MatchLineToKeyword(InvoiceTextLine& line);

    // Keywords and values (invoice_keyword_values.cpp).
    void LocateVerticalLabels(const LineList& lines);
    void LocateKeywordLines(const LineList& lines, const std::vector<InvoiceTextPiece*>& nameKeywordPieces,
                            const std::vector<InvoiceTextPiece*>& taxNumberKeywordPieces);
    void LocatePartyKeywords(const std::vector<InvoiceTextPiece*>& pieces);
    void ReadValuesRightOfKeywords(const LineList& lines);
    void NormalizeInvoiceDate(const LineList& lines);

    // The item table (invoice_item_table.cpp).
    void ReadItemTable(const LineList& lines);
    void LocateItemNameHeader(const LineList& lines);
    void CollectItemNameLines(const LineList& lines);
    void GroupItemNames(RowList& groups);
    void BuildItemRows(const LineList& lines, RowList& rows);
    void FillColumns(const RowList& rows, LineList& splitLines);

    InvoicePageObjectsOf pageObjectsOf_;
    std::array<InvoiceFieldValue, kInvoiceFieldCount> fields_;
};

// CPDSDK_FaPiaoRecognizer: reads the fields of a Chinese electronic tax invoice page from its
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
#include "invoice/fapiao_field.h"
#include "invoice/fapiao_keywords.h"

class CPDF_PageObjects;
class CPDF_TextObject;
class CFapiaoRow;
class CFapiaoTextLine;
class CFapiaoTextPiece;

// The object list of the library page behind an engine page; null when there is none.
using FapiaoPageObjectsOf = const CPDF_PageObjects* (*)(IPDF_Page* page);

// A page is read up to this many text pieces: far above any invoice, and low enough that
// joining pieces into lines, which compares each with the lines before it, stays quick.
constexpr size_t kMaxFapiaoPieces = 10'000;

class CPDSDK_FaPiaoRecognizer : public IPDF_InvoiceRecognizer {
public:
    explicit CPDSDK_FaPiaoRecognizer(FapiaoPageObjectsOf pageObjectsOf);

    void Release() override { delete this; }
    void Recognize(IPDF_Page* page) override;
    void NoOperation() override {}
    const char16_t* GetField0Text() override { return Value(kFapiaoInvoiceCode); }
    const char16_t* GetField1Text() override { return Value(kFapiaoInvoiceNumber); }
    const char16_t* GetField2Text() override { return Value(kFapiaoInvoiceDate); }
    const char16_t* GetField5Text() override { return Value(kFapiaoBuyerName); }
    const char16_t* GetField6Text() override { return Value(kFapiaoBuyerTaxNumber); }
    const char16_t* GetField8Text() override { return Value(kFapiaoSellerName); }
    const char16_t* GetField9Text() override { return Value(kFapiaoSellerTaxNumber); }
    int32_t GetField10Count() override;
    const char16_t* GetField10Item(int32_t index) override { return Item(kFapiaoItemName, index); }
    const char16_t* GetField11Item(int32_t index) override { return Item(kFapiaoModel, index); }
    const char16_t* GetField12Item(int32_t index) override { return Item(kFapiaoUnit, index); }
    int32_t GetField13Integer(int32_t index) override;
    float GetField14Number(int32_t index) override { return ItemNumber(kFapiaoUnitPrice, index); }
    float GetField15Number(int32_t index) override { return ItemNumber(kFapiaoAmount, index); }
    float GetField16Number(int32_t index) override { return ItemNumber(kFapiaoTaxRate, index); }
    float GetField17Number(int32_t index) override { return ItemNumber(kFapiaoTaxAmount, index); }
    float GetField18Number() override { return TotalRowAmount(0); }
    float GetField18Number2() override { return TotalRowAmount(1); }
    const char16_t* GetField19Value() override { return Value(kFapiaoTotalInWords); }
    float GetField20Number() override;
    int32_t GetCellCount() override { return 0; }
    int32_t GetCellValue1(int32_t, int32_t) override { return 0; }
    int32_t GetCellValue2(int32_t) override { return 0; }
    int32_t GetCellValue3(int32_t, int32_t, int32_t) override { return 0; }
    int32_t GetCellValue4(int32_t, int32_t) override { return 0; }
    int32_t GetCellValue5(int32_t, int32_t, int32_t, int32_t) override { return 0; }

    // Recognises a page's object list into an emptied table.
    void RecognizeObjects(const CPDF_PageObjects& page);
    // The field of the table (kFapiaoField order), also those no getter reads.
    const CFapiaoField& Field(int field) const { return fields_[static_cast<size_t>(field)]; }

private:
    using PieceList = std::vector<std::unique_ptr<CFapiaoTextPiece>>;
    using LineList = std::vector<std::unique_ptr<CFapiaoTextLine>>;
    using RowList = std::vector<std::unique_ptr<CFapiaoRow>>;

    // What a recognition works on; it owns the pieces and lines.
    struct PageText {
        PieceList pieces;
        LineList lines;
        std::vector<CFapiaoTextPiece*> nameKeywordPieces;
        std::vector<CFapiaoTextPiece*> taxNumberKeywordPieces;
    };

    void ClearTable();
    const char16_t* Value(int field) const;
    const char16_t* Item(int field, int32_t index) const;
    float ItemNumber(int field, int32_t index) const;
    float TotalRowAmount(size_t which) const;
    CFapiaoField& FieldAt(int field) { return fields_[static_cast<size_t>(field)]; }
    // The field's keyword stands at the line, which is used from then on.
    void LocateAt(int field, CFapiaoTextLine& line);

    // The page walk (fapiao_page_collection.cpp).
    void CollectPieces(const CPDF_PageObjects& list, const std::optional<fz_matrix>& matrix, PageText& text);
    bool SplitHeaderObject(const std::optional<fz_matrix>& matrix, const CPDF_TextObject& object);
    // Offers the piece to the lines, the newest first, or starts a line with it.
    void PlaceInLine(CFapiaoTextPiece& piece, LineList& lines);
    // Locates a keyword that a piece spells alone; false when it spells none.
    bool MatchPieceToKeyword(CFapiaoTextPiece& piece, PageText& text);
    bool MatchLineToKeyword(CFapiaoTextLine& line);

    // Keywords and values (fapiao_keyword_values.cpp).
    void LocateVerticalLabels(const LineList& lines);
    void LocateKeywordLines(const LineList& lines, const std::vector<CFapiaoTextPiece*>& nameKeywordPieces,
                            const std::vector<CFapiaoTextPiece*>& taxNumberKeywordPieces);
    void LocatePartyKeywords(const std::vector<CFapiaoTextPiece*>& pieces);
    void ReadValuesRightOfKeywords(const LineList& lines);
    void NormalizeInvoiceDate(const LineList& lines);

    // The item table (fapiao_item_table.cpp).
    void ReadItemTable(const LineList& lines);
    void LocateItemNameHeader(const LineList& lines);
    void CollectItemNameLines(const LineList& lines);
    void GroupItemNames(RowList& groups);
    void BuildItemRows(const LineList& lines, RowList& rows);
    void FillColumns(const RowList& rows, LineList& splitLines);

    FapiaoPageObjectsOf pageObjectsOf_;
    std::array<CFapiaoField, kFapiaoFieldCount> fields_;
};

// The e-invoice recogniser: reads the fields of one page of a Chinese electronic tax invoice
// from the page's text: invoice code, number and date, the buyer's and the seller's
// name and tax number, the item table, the total row and the grand total in words and in
// figures. Made by PDSDK_CreateFapiaoRecg; the caller ends it with Release.
//
// Recognize reads a page whose content was parsed (IPDF_Page::ParseContent); an unparsed
// page has no text and leaves every field empty. Each run starts from an empty table.
//
// Returned strings belong to the recogniser and stay valid until the next Recognize or
// Release; an empty field or an index outside a column's items gives "", and the numeric
// getters give 0 for them. Numbers are read without their yen signs (U+00A5 and U+FFE5) and
// across thousands separators ("¥1,060.00" reads 1060), up to the first other character
// ("13%" reads 13); integers stop at a decimal point ("2.5" reads 2).
#pragma once

#include <cstdint>

class IPDF_Page;

class IPDF_InvoiceRecognizer {
public:
    virtual void Release() = 0;
    virtual void Recognize(IPDF_Page* page) = 0;
    virtual void NoOperation() = 0;
    virtual const char16_t* GetField0Text() = 0;  // invoice code
    virtual const char16_t* GetField1Text() = 0;  // invoice number
    virtual const char16_t* GetField2Text() = 0;  // invoice date, with 年, 月 and 日
    virtual const char16_t* GetField5Text() = 0;  // buyer name
    virtual const char16_t* GetField6Text() = 0;  // buyer tax number
    virtual const char16_t* GetField8Text() = 0;  // seller name
    virtual const char16_t* GetField9Text() = 0;  // seller tax number
    // Item names, each with its category between asterisks ("*餐饮服务*餐费").
    virtual int32_t GetField10Count() = 0;
    virtual const char16_t* GetField10Item(int32_t index) = 0;
    virtual const char16_t* GetField11Item(int32_t index) = 0;  // model (规格型号)
    virtual const char16_t* GetField12Item(int32_t index) = 0;  // unit
    virtual int32_t GetField13Integer(int32_t index) = 0;       // quantity
    virtual float GetField14Number(int32_t index) = 0;          // unit price
    virtual float GetField15Number(int32_t index) = 0;          // amount
    virtual float GetField16Number(int32_t index) = 0;          // tax rate
    virtual float GetField17Number(int32_t index) = 0;          // tax amount
    // The first and the second amount of the total row (the total amount and the total tax).
    virtual float GetField18Number() = 0;
    virtual float GetField18Number2() = 0;
    virtual const char16_t* GetField19Value() = 0;  // grand total in words
    virtual float GetField20Number() = 0;           // grand total in figures
    // The recogniser keeps no cells: the count is 0 and the cell values are 0.
    virtual int32_t GetCellCount() = 0;
    virtual int32_t GetCellValue1(int32_t index, int32_t a) = 0;
    virtual int32_t GetCellValue2(int32_t index) = 0;
    virtual int32_t GetCellValue3(int32_t index, int32_t a, int32_t b) = 0;
    virtual int32_t GetCellValue4(int32_t index, int32_t a) = 0;
    virtual int32_t GetCellValue5(int32_t index, int32_t a, int32_t b, int32_t c) = 0;
    virtual ~IPDF_InvoiceRecognizer() = default;
};

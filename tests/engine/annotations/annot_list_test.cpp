// The page's annotation list: one wrapper per /Annots entry, in order, whatever the type;
// creation, insertion and removal keep the list and /Annots in step; what the engine writes
// stays as written when the page is loaded again and when the document is saved.
#include <gtest/gtest.h>

#include "IPDF_Matrix.h"
#include "annot_fixture.h"
#include "pdsdk.h"
#include "annotations/dict_access.h"
#include "support/test_env.h"

namespace {

using namespace annot_test;
namespace da = pdsdk::annot;

// A link, a note with its popup, a text field and a square, as other programs write them.
std::vector<std::string> MixedAnnots() {
    return {"<< /Type /Annot /Subtype /Link /Rect [10 10 60 30] /Border [0 0 0] >>",
            "<< /Type /Annot /Subtype /Text /Rect [100 100 120 120] /Popup 6 0 R >>",
            "<< /Type /Annot /Subtype /Popup /Rect [120 100 220 160] /Parent 5 0 R >>",
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [10 200 150 220] /P PAGE >>",
            "<< /Type /Annot /Subtype /Square /Rect [150 150 250 250] /C [1 0 0] >>"};
}

TEST(AnnotList, EveryEntryOfAnnotsIsInTheListInOrder) {
    DocumentPtr document = OpenPdf(PageWithAnnots(MixedAnnots()));
    ASSERT_TRUE(document);
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_AnnotList* list = page->GetAnnotList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, page->GetAnnotList());
    const std::vector<int> types = {kAnnotLink, kAnnotText, kAnnotPopup, kAnnotWidget, kAnnotSquare};
    ASSERT_EQ(list->GetCount(), static_cast<int>(types.size()));
    for (int i = 0; i < list->GetCount(); ++i) {
        EXPECT_EQ(list->GetAnnot(i)->GetType(), types[i]) << i;
        EXPECT_EQ(list->IndexOf(list->GetAnnot(i)), i);
        EXPECT_EQ(list->FindByDict(list->GetAnnot(i)->GetDict()), list->GetAnnot(i));
    }
    EXPECT_EQ(list->GetAnnot(1)->GetPopup(), list->GetAnnot(2));
    EXPECT_EQ(list->GetAnnot(5), nullptr);
    EXPECT_EQ(list->GetAnnot(-1), nullptr);
}

TEST(AnnotList, PageWithoutAnnotsAndUnknownTypeCodes) {
    DocumentPtr document = OpenPdf(PageWithAnnots({}));
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_AnnotList* list = page->GetAnnotList();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->CreateAnnot(32), nullptr);
    EXPECT_EQ(list->CreateAnnot(-1), nullptr);
    EXPECT_FALSE(da::Has(page->GetPageDict(), "Annots"));
    IPDF_Annot* kit = list->CreateAnnot(29);
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->GetType(), 29);
    EXPECT_TRUE(da::NameIs(da::Get(kit->GetDict(), "Subtype"), "Square"));
    EXPECT_TRUE(da::IsDict(da::Get(kit->GetDict(), "AAPL:AKExtras")));
    EXPECT_EQ(da::Length(da::Get(page->GetPageDict(), "Annots")), 1);
}

TEST(AnnotList, RemovalKeepsListAndAnnotsInStep) {
    DocumentPtr document = OpenPdf(PageWithAnnots(MixedAnnots()));
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_AnnotList* list = page->GetAnnotList();
    IPDF_Annot* third = list->GetAnnot(2);
    list->Remove(list->GetAnnot(1));
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetAnnot(1), third);
    pdf_obj* annots = da::Get(page->GetPageDict(), "Annots");
    ASSERT_EQ(da::Length(annots), 4);
    EXPECT_TRUE(da::SameObject(da::Item(annots, 1), third->GetDict()));
    list->RemoveByDict(third->GetDict());
    EXPECT_EQ(list->GetCount(), 3);
    list->RemoveAll();  // the widget goes with the rest
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_FALSE(da::Has(page->GetPageDict(), "Annots"));
}

TEST(AnnotList, PointPicksTheLowestIndexOfOverlappingShapes) {
    DocumentPtr document = OpenPdf(PageWithAnnots({
        "<< /Type /Annot /Subtype /Square /Rect [50 50 150 150] >>",
        "<< /Type /Annot /Subtype /Square /Rect [100 100 200 200] >>",
    }));
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_AnnotList* list = page->GetAnnotList();
    EXPECT_EQ(list->GetAnnotAtPoint({120, 120}), list->GetAnnot(0));
    EXPECT_EQ(list->GetAnnotAtPoint({180, 180}), list->GetAnnot(1));
    EXPECT_EQ(list->GetAnnotAtPoint({20, 20}), nullptr);
    list->SetRenderOptions(5, 20, 20, 0);
    EXPECT_EQ(list->GetRenderMode(), 5);
}

// Notes keep their size at every zoom when the render options ask for it: with mode 2 the
// options give the size in device units; the note's top-left corner stays where it was.
TEST(AnnotList, FixedSizeNotes) {
    DocumentPtr document = OpenPdf(PageWithAnnots({
        "<< /Type /Annot /Subtype /Text /Rect [100 100 110 110] >>",
        "<< /Type /Annot /Subtype /Square /Rect [100 100 110 110] >>",
    }));
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_AnnotList* list = page->GetAnnotList();
    Owned<IPDF_Matrix> zoomed(PDSDK_NewMatrix(3, 0, 0, -3, 0, 900));
    Owned<IPDF_Matrix> out(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    list->GetAnnotMatrix(list->GetAnnot(0), zoomed.get(), out.get());
    EXPECT_EQ(out->GetA(), 1);  // mode 0: nothing at a fixed size
    list->SetRenderOptions(2, 20, 20, 0);
    list->GetAnnotMatrix(list->GetAnnot(0), zoomed.get(), out.get());
    FloatPoint topLeft{100, 110}, bottomRight{110, 100};
    out->TransformPoint(&topLeft);
    out->TransformPoint(&bottomRight);
    EXPECT_FLOAT_EQ(topLeft.x, 300);
    EXPECT_FLOAT_EQ(topLeft.y, 900 - 330);
    EXPECT_FLOAT_EQ(bottomRight.x - topLeft.x, 20);
    EXPECT_FLOAT_EQ(bottomRight.y - topLeft.y, 20);
    Owned<IPDF_Matrix> untouched(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    list->GetAnnotMatrix(list->GetAnnot(1), zoomed.get(), untouched.get());
    EXPECT_EQ(untouched->GetA(), 1);  // a square zooms with the page
}

// A new square at the end of a page full of other programs' annotations: the order of the
// links, popups and widgets stays, and the square's appearance is the engine's, after the
// page is loaded again and after a save.
TEST(AnnotList, OrderAndOwnAppearanceSurviveReloadAndSave) {
    DocumentPtr document = OpenPdf(PageWithAnnots(MixedAnnots()));
    Owned<IPDF_Page> page(document->LoadPage(0));
    IPDF_AnnotList* list = page->GetAnnotList();
    IPDF_Annot* square = list->CreateAnnot(kAnnotSquare);
    FloatPoint a{40, 40}, b{90, 80};
    FloatPoint* corners[] = {&a, &b};
    square->SetColor(0x0000FF);
    square->SetBorderWidth(3);
    ASSERT_EQ(square->SetPoints(corners, 2, 0), 1);
    const std::string written = AppearanceText(square);
    ASSERT_NE(written.find(" re "), std::string::npos) << written;
    // Changing a property after the build dirties the dictionary as an editor does.
    square->SetOpacity(0.5f);
    square->GenerateAppearance();
    const std::string rebuilt = AppearanceText(square);

    // Loading the page again lets MuPDF look at the changed annotations.
    Owned<IPDF_Page> again(document->LoadPage(0));
    EXPECT_EQ(AppearanceText(again->GetAnnotList()->GetAnnot(5)), rebuilt);
    page->SetCropBox(0, 0, 300, 300);
    EXPECT_EQ(AppearanceText(square), rebuilt);

    const auto saved = SaveCopy(document.get(), "order.pdf");
    EXPECT_EQ(AppearanceText(list->GetAnnot(5)), rebuilt);  // the page follows the reopened file
    auto pdf = ReadWithQpdf(saved);
    const std::vector<int> numbers = AnnotObjectNumbers(*pdf);
    ASSERT_EQ(numbers.size(), 6u);
    const char* subtypes[] = {"/Link", "/Text", "/Popup", "/Widget", "/Square", "/Square"};
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(pdf->getObjectByID(numbers[i], 0).getKey("/Subtype").getName(), subtypes[i]) << i;
    EXPECT_EQ(NormalAppearanceData(*pdf, numbers[5]), rebuilt);
}

}  // namespace

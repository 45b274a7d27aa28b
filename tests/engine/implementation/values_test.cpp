// Matrices, bitmaps and page-dictionary snapshots.
#include <gtest/gtest.h>

#include <cmath>

#include "IPDF_DIBitmap.h"
#include "IPDF_Document.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "core/mupdf_guard.h"
#include "support/engine_handles.h"

namespace {

struct MatrixValues {
    float a, b, c, d, e, f;
};

MatrixValues Read(const IPDF_Matrix& m) { return {m.GetA(), m.GetB(), m.GetC(), m.GetD(), m.GetE(), m.GetF()}; }

// Expects rather than asserts, so one run reports each of the six values that differ.
void ExpectMatrix(const IPDF_Matrix& m, MatrixValues expected) {
    const MatrixValues v = Read(m);
    EXPECT_FLOAT_EQ(v.a, expected.a);
    EXPECT_FLOAT_EQ(v.b, expected.b);
    EXPECT_FLOAT_EQ(v.c, expected.c);
    EXPECT_FLOAT_EQ(v.d, expected.d);
    EXPECT_FLOAT_EQ(v.e, expected.e);
    EXPECT_FLOAT_EQ(v.f, expected.f);
}

using MatrixPtr = pelcaro_test::Released<IPDF_Matrix>;
using BitmapPtr = pelcaro_test::Released<IPDF_DIBitmap>;

}  // namespace

TEST(Matrix, NewMatrixHoldsItsValues) {
    MatrixPtr m(PDSDK_NewMatrix(2, 0, 0, 2, 10, 20));
    ExpectMatrix(*m, {2, 0, 0, 2, 10, 20});
}

// The last argument picks the side: 0 applies the new operation after what the matrix already
// does, 1 applies it before.
TEST(Matrix, PrependAndAppendOperations) {
    MatrixPtr m(PDSDK_NewMatrix(1, 0, 0, 1, 10, 20));
    // Appended, the scale also reaches the translation: 10 * 2 = 20 and 20 * 3 = 60. Prepended,
    // further down, it leaves 10 and 20 as they are.
    m->Scale(2, 3, 0);
    ExpectMatrix(*m, {2, 0, 0, 3, 20, 60});
    m->Set(1, 0, 0, 1, 10, 20);
    m->Scale(2, 3, 1);
    ExpectMatrix(*m, {2, 0, 0, 3, 10, 20});

    // Under a scale of 2 a prepended shift of 5 counts double and gives 10. The appended one is
    // added unscaled, 10 + 5 = 15.
    m->Set(2, 0, 0, 2, 0, 0);
    m->Translate(5, 5, 1);
    ExpectMatrix(*m, {2, 0, 0, 2, 10, 10});
    m->Translate(5, 5, 0);
    ExpectMatrix(*m, {2, 0, 0, 2, 15, 15});
}

TEST(Matrix, RotateAtKeepsThePivotWhenPrepended) {
    MatrixPtr m(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    m->RotateAt(static_cast<float>(M_PI / 2), 10, 10, 1);
    // A rotation about a point maps that point to itself. The tolerance takes up the float error
    // in the angle and its sine and cosine.
    FloatPoint pivot{10, 10};
    m->TransformPoint(&pivot);
    EXPECT_NEAR(pivot.x, 10, 1e-4);
    EXPECT_NEAR(pivot.y, 10, 1e-4);
}

// Halves round away from zero, so 5 * 0.5 = 2.5 becomes 3 and -2.5 becomes -3.
TEST(Matrix, TransformsRoundAndNormalise) {
    MatrixPtr m(PDSDK_NewMatrix(0.5f, 0, 0, 0.5f, 0, 0));
    IntPoint p{5, -5};
    m->TransformIntPoint(&p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, -3);

    // Negating both axes swaps the corners: x from 1 to 3 turns into -1 to -3. The result is put
    // back in order, with left below right and bottom below top.
    m->Set(-1, 0, 0, -1, 0, 0);
    FloatRect r{1, 2, 3, 4};
    m->TransformRect(&r);
    EXPECT_FLOAT_EQ(r.left, -3);
    EXPECT_FLOAT_EQ(r.bottom, -4);
    EXPECT_FLOAT_EQ(r.right, -1);
    EXPECT_FLOAT_EQ(r.top, -2);
}

// The target rectangle comes first, the source second. The source is 0 wide and 50 high, so only
// the height gives a ratio, 100 / 50 = 2.
TEST(Matrix, MatchRectAndInverse) {
    MatrixPtr m(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    m->MatchRect(FloatRect{0, 0, 200, 100}, FloatRect{10, 10, 10, 60});
    EXPECT_FLOAT_EQ(m->GetA(), 1);  // zero source width keeps the scale
    EXPECT_FLOAT_EQ(m->GetD(), 2);

    // The determinant is 1 * 4 - 2 * 2 = 0, so there is no inverse and the target must keep the
    // values it had.
    MatrixPtr singular(PDSDK_NewMatrix(1, 2, 2, 4, 0, 0));
    MatrixPtr target(PDSDK_NewMatrix(7, 0, 0, 7, 1, 1));
    target->SetInverseOf(singular.get());
    ExpectMatrix(*target, {7, 0, 0, 7, 1, 1});

    // The inverse is {0.5, 0, 0, 0.25, -5, -5}. Appending the scale to it cancels out, for example
    // -5 * 2 + 10 = 0, and leaves the identity.
    MatrixPtr scale(PDSDK_NewMatrix(2, 0, 0, 4, 10, 20));
    target->SetInverseOf(scale.get());
    target->Concat(scale.get(), 0);
    ExpectMatrix(*target, {1, 0, 0, 1, 0, 0});
}

// Rows are padded to a multiple of four bytes: 10 pixels of 3 bytes take 30 and get a pitch of 32,
// 3 pixels take 9 and get 12. At 32 bits per pixel no padding is needed.
TEST(Bitmap, FormatsSizesAndPitch) {
    struct Case {
        int type, width, height, bpp, pitch;
    };
    const Case cases[] = {{2, 100, 50, 32, 400}, {0, 10, 5, 24, 32}, {1, 3, 3, 24, 12}, {3, 7, 2, 32, 28}};
    for (const Case& c : cases) {
        BitmapPtr b(PDSDK_NewDIBitmap(c.type, c.width, c.height));
        EXPECT_EQ(b->GetWidth(), c.width) << c.type;
        EXPECT_EQ(b->GetHeight(), c.height) << c.type;
        EXPECT_EQ(b->GetBpp(), c.bpp) << c.type;
        EXPECT_EQ(b->GetPitch(), c.pitch) << c.type;
        EXPECT_NE(b->GetBuffer(), nullptr);
    }
    // An unknown type still gives an object to call and release, but one with no size and no
    // pixels.
    for (int badType : {4, -1}) {
        BitmapPtr b(PDSDK_NewDIBitmap(badType, 10, 10));
        EXPECT_EQ(b->GetWidth(), 0);
        EXPECT_EQ(b->GetHeight(), 0);
        EXPECT_EQ(b->GetBuffer(), nullptr);
        EXPECT_EQ(b->GetBufferAt(0, 0), nullptr);
    }
}

TEST(Bitmap, ClearCloneCompositeAndStretch) {
    BitmapPtr b(PDSDK_NewDIBitmap(2, 4, 4));
    // The colour is written as alpha, red, green, blue from the highest byte down, and lies in
    // memory in the reverse order.
    b->Clear(0xFF336699);
    const uint8_t* p = b->GetBuffer();
    EXPECT_EQ(p[0], 0x99);  // blue first
    EXPECT_EQ(p[1], 0x66);
    EXPECT_EQ(p[2], 0x33);
    EXPECT_EQ(p[3], 0xFF);

    // The clone has pixels of its own, so painting on it leaves the original's first byte at 0x99.
    BitmapPtr copy(b->Clone());
    copy->SetPixel(0, 0, 0xFF000000);
    EXPECT_EQ(b->GetBuffer()[0], 0x99);

    BitmapPtr overlay(PDSDK_NewDIBitmap(2, 2, 2));
    overlay->Clear(0xFFFF0000);
    EXPECT_NE(b->CompositeBitmap(1, 1, 2, 2, overlay.get(), 0, 0, 0), 0);
    // One row down and four bytes in is pixel (1, 1), the first one the overlay covers.
    const uint8_t* q = b->GetBuffer() + b->GetPitch() + 4;
    EXPECT_EQ(q[2], 0xFF);
    EXPECT_EQ(q[0], 0x00);
    EXPECT_EQ(b->GetBuffer()[2], 0x33);  // outside the target rectangle

    // Stretching changes the bitmap itself, and the pitch follows the new width: 8 * 4 = 32.
    b->StretchTo(8, 2);
    EXPECT_EQ(b->GetWidth(), 8);
    EXPECT_EQ(b->GetHeight(), 2);
    EXPECT_EQ(b->GetPitch(), 32);
}

TEST(PageDictionarySnapshot, RestoresEntriesButKeepsTypeAndParent) {
    IPDF_Document* document = PDSDK_NewDocument();
    ASSERT_EQ(document->CreateNew(200, 300, 1), 1);
    IPDF_Page* page = document->LoadPage(0);
    ASSERT_NE(page, nullptr);
    pdf_obj* dict = page->GetPageDict();
    fz_context* ctx = pdsdk::Ctx();

    pdf_obj* snapshot = PDSDK_ClonePageHandler(dict);
    ASSERT_NE(snapshot, nullptr);
    // Zero means the snapshot belongs to no numbered object of the file, so edits to the page
    // cannot reach it.
    EXPECT_EQ(pdf_obj_parent_num(ctx, snapshot), 0);
    page->SetRotation(1);
    // The call takes over the new integer's reference, so there is nothing to drop here.
    pdf_dict_puts_drop(ctx, dict, "Added", pdf_new_int(ctx, 5));

    // Restoring removes entries added since the snapshot as well as putting old values back.
    PDSDK_CopyPageHandler(dict, snapshot);
    EXPECT_EQ(pdf_dict_gets(ctx, dict, "Added"), nullptr);
    EXPECT_EQ(page->GetRotation(), 0);
    EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Type)), PDF_NAME(Page)));
    EXPECT_NE(pdf_dict_get(ctx, dict, PDF_NAME(Parent)), nullptr);

    // Destroying the snapshot gives up its one reference; a reference of our own keeps the
    // object readable to see that.
    pdf_keep_obj(ctx, snapshot);
    ASSERT_EQ(pdf_obj_refs(ctx, snapshot), 2);
    PDSDK_DestroyPageHandlerClone(snapshot);
    EXPECT_EQ(pdf_obj_refs(ctx, snapshot), 1);
    pdf_drop_obj(ctx, snapshot);

    // An indirect page dictionary stays intact, references and all.
    const int pageReferences = pdf_obj_refs(ctx, dict);
    PDSDK_DestroyPageHandlerClone(dict);
    EXPECT_EQ(pdf_obj_refs(ctx, dict), pageReferences);
    EXPECT_TRUE(pdf_is_dict(ctx, dict));
    // A null target is passed over, and a null source gives a null clone.
    PDSDK_CopyPageHandler(nullptr, dict);
    EXPECT_EQ(PDSDK_ClonePageHandler(nullptr), nullptr);

    page->Release();
    PDSDK_ReleaseDocument(document);
}

TEST(PageCropBox, WritesANewArrayAndLeavesOtherPagesAlone) {
    IPDF_Document* document = PDSDK_NewDocument();
    ASSERT_EQ(document->CreateNew(200, 300, 2), 1);
    IPDF_Page* first = document->LoadPage(0);
    IPDF_Page* second = document->LoadPage(1);
    fz_context* ctx = pdsdk::Ctx();
    // Both pages share one crop-box array, as files made by other programs may.
    pdf_obj* shared = pdf_new_array(ctx, nullptr, 4);
    // Both dictionaries get the same indirect reference. A crop box written into the array in
    // place would therefore change the second page too.
    for (float v : {0.0f, 0.0f, 200.0f, 300.0f})
        pdf_array_push_real(ctx, shared, v);
    pdf_obj* reference = pdf_add_object(ctx, pdf_get_bound_document(ctx, first->GetPageDict()), shared);
    pdf_dict_put(ctx, first->GetPageDict(), PDF_NAME(CropBox), reference);
    pdf_dict_put(ctx, second->GetPageDict(), PDF_NAME(CropBox), reference);

    // The arguments are left, bottom, width and height, so the top edge reads back as 20 + 50 =
    // 70.
    first->SetCropBox(10, 20, 100, 50);
    PageRect crop{};
    ASSERT_TRUE(first->GetCropBox(&crop));
    EXPECT_FLOAT_EQ(crop.left, 10);
    EXPECT_FLOAT_EQ(crop.top, 70);
    ASSERT_TRUE(second->GetCropBox(&crop));
    EXPECT_FLOAT_EQ(crop.left, 0);
    EXPECT_FLOAT_EQ(crop.top, 300);

    // Setting it again on a page that now owns its array.
    first->SetCropBox(0, 0, 50, 50);
    ASSERT_TRUE(first->GetCropBox(&crop));
    EXPECT_FLOAT_EQ(crop.right, 50);

    // The dictionaries hold references of their own; these two are the test's.
    pdf_drop_obj(ctx, reference);
    pdf_drop_obj(ctx, shared);
    first->Release();
    second->Release();
    PDSDK_ReleaseDocument(document);
}

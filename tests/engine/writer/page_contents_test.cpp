// Contents normalising and the indirect-object walker.
#include <gtest/gtest.h>

#include "pdf-extensions/indirect_objects.h"
#include "pdf-extensions/page_contents.h"
#include "scratch_pdf.h"

using namespace pdsdk;
using writer_test::ScratchPdf;

namespace {

// Runs the normaliser under TryMu, so a MuPDF error fails the test at this point and gives null
// instead of escaping into the test body.
pdf_obj* Normalize(ScratchPdf& pdf, pdf_obj* page) {
    pdf_obj* target = nullptr;
    EXPECT_TRUE(TryMu(pdf.Ctx(), [&] { target = NormalizePageContents(pdf.Ctx(), pdf.Doc(), page); }));
    return target;
}

// For an indirect reference this is the object number, which the tests compare to tell whether two
// references mean the same object.
int NumberOf(ScratchPdf& pdf, pdf_obj* obj) { return pdf_to_num(pdf.Ctx(), obj); }

pdf_obj* Contents(ScratchPdf& pdf, pdf_obj* page) { return pdf_dict_get(pdf.Ctx(), page, PDF_NAME(Contents)); }

}  // namespace

TEST(PageContents, PageWithoutContentsGetsANewEmptyStream) {
    ScratchPdf pdf;
    pdf_obj* page = pdf.AddPage(nullptr);
    pdf_obj* target = Normalize(pdf, page);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(pdf_is_stream(pdf.Ctx(), target));
    // The new stream must also be hooked into the page, not just returned.
    EXPECT_EQ(NumberOf(pdf, Contents(pdf, page)), NumberOf(pdf, target));
    EXPECT_EQ(pdf.StreamText(target), "");
}

TEST(PageContents, ArrayOfOwnStreamsCollapsesOntoTheFirst) {
    ScratchPdf pdf;
    pdf_obj* s1 = pdf.AddStream("1 0 0 RG");
    pdf_obj* s2 = pdf.AddStream("0 0 m 10 10 l S");
    pdf_obj* s3 = pdf.AddStream("q Q");
    pdf_obj* page = pdf.AddPage(pdf.NewArray({s1, s2, s3}));

    // No other page shows these streams, so the first can be reused as the page's single stream
    // and the rest emptied. Contents changes from an array to a plain reference.
    pdf_obj* target = Normalize(pdf, page);
    EXPECT_EQ(NumberOf(pdf, target), NumberOf(pdf, s1));
    EXPECT_FALSE(pdf_is_array(pdf.Ctx(), Contents(pdf, page)));
    EXPECT_EQ(NumberOf(pdf, Contents(pdf, page)), NumberOf(pdf, s1));
    EXPECT_EQ(pdf.StreamText(s1), "1 0 0 RG");  // rewritten by the writer, not here
    EXPECT_EQ(pdf.StreamText(s2), "");
    EXPECT_EQ(pdf.StreamText(s3), "");
}

TEST(PageContents, StreamSharedWithAnotherPageIsNeverTouched) {
    ScratchPdf pdf;
    pdf_obj* shared = pdf.AddStream("0 0 m 10 10 l S");
    pdf_obj* first = pdf.AddPage(shared);
    pdf_obj* second = pdf.AddPage(shared);

    pdf_obj* target = Normalize(pdf, first);
    // The page gets another stream, because the writer would otherwise overwrite what the second
    // page shows.
    EXPECT_NE(NumberOf(pdf, target), NumberOf(pdf, shared));
    EXPECT_EQ(NumberOf(pdf, Contents(pdf, second)), NumberOf(pdf, shared));
    EXPECT_EQ(pdf.StreamText(shared), "0 0 m 10 10 l S");
}

TEST(PageContents, SharedStreamsInsideAnArrayKeepTheirData) {
    struct Case {
        const char* name;
        int sharedIndex;  // which element of [s1 s2] the other page also shows
        bool firstKept;   // whether s1 stays the page's stream
    };
    // When s2 is shared, s1 stays the page's stream and s2 keeps its data. When s1 is shared, a
    // new empty stream takes its place, and s2, which belongs to this page alone, is emptied.
    const Case cases[] = {{"second shared", 1, true}, {"first shared", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchPdf pdf;
        pdf_obj* s1 = pdf.AddStream("first");
        pdf_obj* s2 = pdf.AddStream("second");
        pdf_obj* page = pdf.AddPage(pdf.NewArray({s1, s2}));
        // The other page shows the stream directly and not through an array. It is added before
        // normalising, so that the sharing can be found.
        pdf.AddPage(c.sharedIndex == 0 ? s1 : s2);

        pdf_obj* target = Normalize(pdf, page);
        EXPECT_EQ(NumberOf(pdf, target) == NumberOf(pdf, s1), c.firstKept);
        EXPECT_EQ(pdf.StreamText(s1), "first");
        EXPECT_EQ(pdf.StreamText(s2), c.sharedIndex == 1 ? "second" : "");
        // A kept s1 still has its old data, while a new target starts empty.
        EXPECT_EQ(pdf.StreamText(target), c.firstKept ? "first" : "");
    }
}

TEST(PageContents, StreamThatIsAlsoAFormIsNeverTouched) {
    struct Case {
        const char* name;
        int formIndex;  // -1: the page's only stream; else its element in [s1 s2]
    };
    // The form may be the only stream, the one that would be reused or one that would be emptied.
    // Each of these would destroy its data if it were treated as plain page content.
    const Case cases[] = {{"only stream", -1}, {"first of an array", 0}, {"second of an array", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchPdf pdf;
        pdf_obj* s1 = pdf.AddStream("first");
        pdf_obj* s2 = pdf.AddStream("second");
        pdf_obj* form = c.formIndex == 1 ? s2 : s1;
        // Only the dictionary entries make the stream a form here: no page lists it among its
        // resources and no second page shows it. The normaliser has to recognise it from the
        // stream's own dictionary.
        ASSERT_TRUE(TryMu(pdf.Ctx(), [&] {
            pdf_obj* dict = pdf_resolve_indirect(pdf.Ctx(), form);
            pdf_dict_put(pdf.Ctx(), dict, PDF_NAME(Subtype), PDF_NAME(Form));
            pdf_dict_put(pdf.Ctx(), dict, PDF_NAME(BBox), pdf.Parse("[0 0 10 10]"));
        }));
        pdf_obj* page = pdf.AddPage(c.formIndex < 0 ? s1 : pdf.NewArray({s1, s2}));

        pdf_obj* target = Normalize(pdf, page);
        ASSERT_NE(target, nullptr);
        // The target is always another object than the form, even where the form is the second
        // element and s1 could be reused.
        EXPECT_NE(NumberOf(pdf, target), NumberOf(pdf, form));
        EXPECT_EQ(pdf.StreamText(form), c.formIndex == 1 ? "second" : "first");
    }
}

TEST(PageContents, ContentsOfAnotherKindIsLeftAlone) {
    ScratchPdf pdf;
    pdf_obj* page = pdf.AddPage(pdf.Parse("/NotAStream"));
    // A name is neither a stream nor an array, so there is nothing to write into. The caller gets
    // null and the page entry is not replaced.
    EXPECT_EQ(Normalize(pdf, page), nullptr);
    EXPECT_TRUE(pdf_is_name(pdf.Ctx(), Contents(pdf, page)));
}

TEST(IndirectWalker, NestedDictionariesBecomeIndirectOnlyWhenAsked) {
    for (bool dictionaries : {true, false}) {
        SCOPED_TRACE(dictionaries ? "with dictionaries" : "streams only");
        ScratchPdf pdf;
        pdf_obj* fontFile = pdf.AddStream("font program");
        // The inner dictionary sits in an array inside the descriptor, so the walker has to go
        // through arrays as well as dictionaries to reach it.
        pdf_obj* font = pdf.Parse("<< /Type /Font /FontDescriptor << /Flags 32 /Widths [<< /Inner 1 >>] >> >>");
        // Puts the stream into the nested descriptor by path. It is already an indirect object,
        // and the check below wants it to keep its number in both modes.
        pdf_dict_putp(pdf.Ctx(), font, "FontDescriptor/FontFile2", fontFile);

        ASSERT_TRUE(TryMu(pdf.Ctx(), [&] { MakeObjectsIndirect(pdf.Ctx(), pdf.Doc(), font, dictionaries); }));
        fz_context* ctx = pdf.Ctx();
        pdf_obj* descriptor = pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor));
        // The same font is walked twice, with and without the flag: the descriptor and the
        // dictionary in the array become references only when dictionaries is true.
        EXPECT_EQ(pdf_is_indirect(ctx, descriptor) != 0, dictionaries);
        EXPECT_EQ(pdf_is_indirect(ctx, pdf_array_get(ctx, pdf_dict_gets(ctx, descriptor, "Widths"), 0)) != 0,
                  dictionaries);
        EXPECT_EQ(pdf_to_num(ctx, pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2))), NumberOf(pdf, fontFile));
        EXPECT_FALSE(pdf_is_indirect(ctx, font)) << "the root stays as the caller holds it";
    }
}

TEST(IndirectWalker, SelfReferenceIsWalkedOnce) {
    ScratchPdf pdf;
    fz_context* ctx = pdf.Ctx();
    pdf_obj* pattern = nullptr;
    ASSERT_TRUE(TryMu(ctx, [&] {
        // The dictionary is made as an indirect object, so the Self entry is a reference back to
        // it. A walk that did not remember where it had been would never end.
        pattern = pdf_add_new_dict(ctx, pdf.Doc(), 2);
        pdf_dict_puts(ctx, pattern, "Self", pattern);
        // The call hands over the only reference to the new dictionary, so it needs no drop of its
        // own.
        pdf_dict_puts_drop(ctx, pattern, "Nested", pdf_new_dict(ctx, pdf.Doc(), 1));
        MakeObjectsIndirect(ctx, pdf.Doc(), pattern, true);
    }));
    // Finding Nested converted shows that the walk did visit the dictionary's entries and did not
    // just stop at the cycle.
    EXPECT_TRUE(pdf_is_indirect(ctx, pdf_dict_gets(ctx, pattern, "Nested")));
    pdf_dict_dels(ctx, pattern, "Self");  // break the cycle so the document can be freed
    // Gives back the reference that pdf_add_new_dict returned to the test.
    pdf_drop_obj(ctx, pattern);
}

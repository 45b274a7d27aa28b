// Systematic resource names for a form filled from another document's page: entries and
// content are renamed together, by the operator that uses each name.
#include <gtest/gtest.h>

#include "page-design/resource_rename.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "support/engine_handles.h"
#include "core/mupdf_guard.h"

using namespace pelcaro_test;

namespace {

// An object written in PDF syntax. Runs inside TryMu.
pdf_obj* ParseObject(fz_context* ctx, pdf_document* doc, const char* text) {
    fz_stream* stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(text), strlen(text));
    pdf_lexbuf lexbuf;
    pdf_lexbuf_init(ctx, &lexbuf, PDF_LEXBUF_SMALL);
    pdf_obj* obj = nullptr;
    fz_try(ctx) { obj = pdf_parse_stm_obj(ctx, doc, stream, &lexbuf); }
    fz_always(ctx) {
        pdf_lexbuf_fin(ctx, &lexbuf);
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) { fz_rethrow(ctx); }
    return obj;
}

struct FormFixture {
    DocumentPtr document{PDSDK_NewDocument()};
    pdf_document* doc = nullptr;
    pdf_obj* form = nullptr;

    // A form with the content and the resources given in PDF syntax.
    FormFixture(const char* content, const char* resources) {
        EXPECT_EQ(document->CreateNew(612, 792, 1), 1);
        doc = static_cast<DocumentImpl*>(document.get())->Pdf();
        fz_context* ctx = pdsdk::Ctx();
        pdsdk::TryMu(ctx, [&] {
            pdf_obj* dict = pdf_new_dict(ctx, doc, 3);
            pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
            pdf_dict_put_drop(ctx, dict, PDF_NAME(Resources), ParseObject(ctx, doc, resources));
            fz_buffer* data =
                fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(content), strlen(content));
            form = pdf_add_stream(ctx, doc, data, dict, 0);
            fz_drop_buffer(ctx, data);
            pdf_drop_obj(ctx, dict);
        });
    }
    ~FormFixture() { pdf_drop_obj(pdsdk::Ctx(), form); }

    std::string Content() const {
        fz_context* ctx = pdsdk::Ctx();
        fz_buffer* buffer = pdf_load_stream(ctx, form);
        unsigned char* data = nullptr;
        const size_t size = fz_buffer_storage(ctx, buffer, &data);
        std::string text(reinterpret_cast<const char*>(data), size);
        fz_drop_buffer(ctx, buffer);
        return text;
    }
    std::vector<std::string> Keys(const char* category) const {
        fz_context* ctx = pdsdk::Ctx();
        std::vector<std::string> keys;
        pdf_obj* dict = pdf_dict_gets(ctx, pdf_dict_get(ctx, form, PDF_NAME(Resources)), category);
        for (int i = 0; i < pdf_dict_len(ctx, dict); ++i)
            keys.push_back(pdf_to_name(ctx, pdf_dict_get_key(ctx, dict, i)));
        return keys;
    }
    // The graphics state a name of the ExtGState category names, by its /ca.
    float AlphaOf(const char* name) const {
        fz_context* ctx = pdsdk::Ctx();
        pdf_obj* dict = pdf_dict_gets(ctx, pdf_dict_get(ctx, form, PDF_NAME(Resources)), "ExtGState");
        return pdf_dict_get_real(ctx, pdf_dict_gets(ctx, dict, name), PDF_NAME(ca));
    }
};

// A name followed by a line break or a delimiter is renamed like one followed by a space.
TEST(ResourceRename, NamesAreRenamedWhateverFollowsThem) {
    FormFixture f("q /Foo\ngs /GS7 gs BT/F1 12 Tf(x)Tj ET/X0 Do Q",
                  "<< /ExtGState << /GS7 << /ca 0.25 >> /Foo << /ca 0.5 >> >>"
                  " /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
    ASSERT_TRUE(pdsdk::RenameFormResources(f.doc, f.form));
    EXPECT_EQ(f.Keys("ExtGState"), (std::vector<std::string>{"GS0", "GS1"}));
    EXPECT_EQ(f.Content(), "q /GS1\ngs /GS0 gs BT/F1 12 Tf(x)Tj ET/X0 Do Q");
    EXPECT_FLOAT_EQ(f.AlphaOf("GS0"), 0.25f);
    EXPECT_FLOAT_EQ(f.AlphaOf("GS1"), 0.5f);
    // A font held directly, not through a reference, keeps its name.
    EXPECT_EQ(f.Keys("Font"), (std::vector<std::string>{"F1"}));
}

// Taking the name of another entry exchanges nothing: every used entry gets a fresh name,
// and names only a string or a dictionary operand holds are left alone.
TEST(ResourceRename, TakenNamesAndNonOperandsStayConsistent) {
    FormFixture f("/A gs /GS0 gs (/A gs) Tj /Tag <</A 1>> BDC EMC",
                  "<< /ExtGState << /A << /ca 0.1 >> /GS0 << /ca 0.2 >> >> >>");
    ASSERT_TRUE(pdsdk::RenameFormResources(f.doc, f.form));
    const std::string content = f.Content();
    EXPECT_EQ(content, "/GS0 gs /GS1 gs (/A gs) Tj /Tag <</A 1>> BDC EMC");
    EXPECT_FLOAT_EQ(f.AlphaOf("GS0"), 0.1f);
    EXPECT_FLOAT_EQ(f.AlphaOf("GS1"), 0.2f);
}

}  // namespace

// Resource registration, naming and ExtGState reuse.
#include <gtest/gtest.h>

#include <optional>

#include "pdf-extensions/extgstate_registry.h"
#include "pdf-extensions/resource_registry.h"
#include "scratch_pdf.h"

using namespace pdsdk;
using writer_test::ScratchPdf;

namespace {

// A fresh page together with the holder that registers resources on it. The holder is given the
// address of this object's own cache, so keep a PageHolder where it was built instead of copying
// it. A test raises objectCount to make the page count as a large one.
struct PageHolder {
    explicit PageHolder(ScratchPdf& pdf, int objectCount = 3) : page(pdf.AddPage(nullptr)) {
        holder = ResourceHolder{pdf.Doc(), page, true, objectCount, &cache};
    }
    pdf_obj* page;
    std::optional<ResourceNameCache> cache;
    ResourceHolder holder;
};

// Returns a borrowed pointer, or null when the page has no dictionary of that type; do not drop
// it.
pdf_obj* TypeDict(ScratchPdf& pdf, PageHolder& page, const char* type) {
    return pdf_dict_gets(pdf.Ctx(), pdf_dict_get(pdf.Ctx(), page.page, PDF_NAME(Resources)), type);
}

// Puts an entry under a chosen key, bypassing the registry's naming, to set up what a page already
// holds. A failed assertion ends only this helper, not the test that called it.
void PutEntry(ScratchPdf& pdf, PageHolder& page, const char* type, const char* key, pdf_obj* value) {
    ASSERT_TRUE(TryMu(pdf.Ctx(), [&] { pdf_dict_puts(pdf.Ctx(), HolderTypeDict(page.holder, type), key, value); }));
}

}  // namespace

TEST(ResourceNames, LegacyPrefixesAreRewritten) {
    // A leading FX becomes VKT, and so does a trailing one once the key starts that way, as in
    // FXX3FX. FAAAA, FAAAB and plain FAAA each have their own replacement. XFX stays because its
    // FX is not at the start.
    const std::pair<const char*, const char*> cases[] = {
        {"FXE1", "VKTE1"},  {"FXX3FX", "VKTX3VKT"}, {"FAAAA2", "VKTFT2"}, {"FAAAB7", "VKTBF7"},
        {"FAAAZ", "VKTNZ"}, {"RWF1", "RWF1"},       {"F1", "F1"},         {"XFX", "XFX"},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(RewrittenResourceKey(key), expected) << key;
}

TEST(ResourceRegistry, SameObjectTwiceGivesOneEntry) {
    ScratchPdf pdf;
    PageHolder page(pdf);
    pdf_obj* font = pdf.Parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const std::string first = RegisterResource(page.holder, font, "Font");
    const std::string again = RegisterResource(page.holder, font, "Font");
    EXPECT_EQ(first, "RWF1");
    EXPECT_EQ(again, "RWF1");
    EXPECT_EQ(pdf_dict_len(pdf.Ctx(), TypeDict(pdf, page, "Font")), 1);
    // The dictionary must hold a reference to the font, not a copy of it.
    EXPECT_TRUE(pdf_is_indirect(pdf.Ctx(), pdf_dict_gets(pdf.Ctx(), TypeDict(pdf, page, "Font"), "RWF1")));
}

TEST(ResourceRegistry, NewNamesSkipTakenKeys) {
    ScratchPdf pdf;
    PageHolder page(pdf);
    // With numbers 1 and 2 taken, the next font gets 3. XObject names are counted separately and
    // still start at 1.
    PutEntry(pdf, page, "Font", "RWF1", pdf.Parse("<< /BaseFont /Times-Roman >>"));
    PutEntry(pdf, page, "Font", "RWF2", pdf.Parse("<< /BaseFont /Courier >>"));
    EXPECT_EQ(RegisterResource(page.holder, pdf.Parse("<< /BaseFont /Symbol >>"), "Font"), "RWF3");
    EXPECT_EQ(RegisterResource(page.holder, pdf.AddStream("form"), "XObject"), "RWX1");
}

TEST(ResourceRegistry, ReusedLegacyKeyGetsANewNameAndKeepsTheOld) {
    ScratchPdf pdf;
    PageHolder page(pdf);
    // The font registered next is a second parse of the same text, so the existing entry has to be
    // recognised by its content. Its key FXF1 is then rewritten to VKTF1.
    PutEntry(pdf, page, "Font", "FXF1", pdf.Parse("<< /BaseFont /Helvetica >>"));
    EXPECT_EQ(RegisterResource(page.holder, pdf.Parse("<< /BaseFont /Helvetica >>"), "Font"), "VKTF1");
    pdf_obj* fonts = TypeDict(pdf, page, "Font");
    EXPECT_NE(pdf_dict_gets(pdf.Ctx(), fonts, "VKTF1"), nullptr);
    EXPECT_NE(pdf_dict_gets(pdf.Ctx(), fonts, "FXF1"), nullptr) << "other content may still name the old key";
}

TEST(ResourceRegistry, LegacyKeyStaysWhenItsNewNameIsTaken) {
    ScratchPdf pdf;
    PageHolder page(pdf);
    PutEntry(pdf, page, "Font", "FXF1", pdf.Parse("<< /BaseFont /Helvetica >>"));
    // A different font already holds the rewritten name. Renaming FXF1 would replace Courier for
    // any content that names VKTF1, so the old key is returned and Courier must survive.
    PutEntry(pdf, page, "Font", "VKTF1", pdf.Parse("<< /BaseFont /Courier >>"));
    EXPECT_EQ(RegisterResource(page.holder, pdf.Parse("<< /BaseFont /Helvetica >>"), "Font"), "FXF1");
    EXPECT_STREQ(pdf_dict_get_name(pdf.Ctx(), pdf_dict_gets(pdf.Ctx(), TypeDict(pdf, page, "Font"), "VKTF1"),
                                   PDF_NAME(BaseFont)),
                 "Courier");
}

TEST(ResourceRegistry, ImageColourSpaceIsRegisteredToo) {
    ScratchPdf pdf;
    PageHolder page(pdf);
    pdf_obj* image = pdf.AddStream("\xff\x00");
    pdf_obj* dict = pdf_resolve_indirect(pdf.Ctx(), image);
    pdf_dict_put_drop(pdf.Ctx(), dict, PDF_NAME(Subtype), PDF_NAME(Image));
    pdf_dict_put(pdf.Ctx(), dict, PDF_NAME(ColorSpace), pdf.Parse("[/Indexed /DeviceRGB 1 <FF000000FF00>]"));
    EXPECT_EQ(RegisterResource(page.holder, image, "XObject"), "RWX1");
    // Registering the image alone must also enter its colour space, under a number of its own
    // type.
    EXPECT_NE(pdf_dict_gets(pdf.Ctx(), TypeDict(pdf, page, "ColorSpace"), "RWC1"), nullptr);
}

TEST(ResourceRegistry, LargeHoldersNameFromTheirCache) {
    ScratchPdf pdf;
    // The count of 5000, against the default 3, is what makes this holder a large one.
    PageHolder page(pdf, 5000);
    PutEntry(pdf, page, "ExtGState", "RWE0", pdf.Parse("<< /ca 0.25 >>"));
    std::vector<std::string> names;
    for (float alpha : {0.1f, 0.2f, 0.3f}) {
        // Each turn wants another fill alpha, and none equals the existing 0.25, so no state can
        // be reused and three new names are needed.
        TransparencyState from, to;
        to.fillAlpha = alpha;
        bool failed = false;
        names.push_back(FindOrAddExtGState(page.holder, &from, to, &failed));
        EXPECT_FALSE(failed);
    }
    // The names must be distinct and avoid RWE0, but they need not be consecutive: the step from
    // RWE1 to RWE11 is expected here, unlike the numbering of small holders.
    EXPECT_EQ(names, (std::vector<std::string>{"RWE1", "RWE11", "RWE12"}));
}

TEST(ExtGStateRegistry, NewStateHoldsOnlyWhatChanges) {
    ScratchPdf pdf;
    PageHolder page(pdf);
    TransparencyState opaque, half;
    half.fillAlpha = 0.5f;
    bool failed = false;

    // Only the fill alpha differs between the two states, so the new dictionary holds ca and
    // nothing else, not even a Type entry.
    const std::string changed = FindOrAddExtGState(page.holder, &opaque, half, &failed);
    pdf_obj* states = TypeDict(pdf, page, "ExtGState");
    pdf_obj* state = pdf_dict_gets(pdf.Ctx(), states, changed.c_str());
    EXPECT_EQ(changed, "RWE1");
    EXPECT_EQ(pdf_dict_len(pdf.Ctx(), state), 1);
    EXPECT_EQ(pdf_dict_get_real(pdf.Ctx(), state, PDF_NAME(ca)), 0.5f);

    // Without a previous state nothing can be assumed, so all five entries are written. The
    // one-entry state made above does not set enough to be reused.
    const std::string full = FindOrAddExtGState(page.holder, nullptr, half, &failed);
    EXPECT_EQ(pdf_dict_len(pdf.Ctx(), pdf_dict_gets(pdf.Ctx(), states, full.c_str())), 5);
    // Equal states need no dictionary, and the empty name is not an error: failed must stay false.
    EXPECT_EQ(FindOrAddExtGState(page.holder, &half, half, &failed), "") << "nothing changes";
    EXPECT_FALSE(failed);
}

TEST(ExtGStateRegistry, ReuseOnlyStatesWithKnownKeys) {
    struct Case {
        const char* existing;
        bool reused;
    };
    // A state is reusable when it sets the wanted fill alpha and its other keys change nothing
    // that matters to the writer.
    const Case cases[] = {
        {"<< /Type /ExtGState /ca 0.5 >>", true},
        {"<< /ca 0.5 /OP true >>", true},  // known key the writer never sets
        {"<< /ca 0.5 /LW 3 >>", false},    // line width would change too
        {"<< /ca 0.5 /CA 0.5 >>", false},  // stroke alpha is not wanted at 0.5
        {"<< /CA 1 >>", false},            // does not set the fill alpha
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing);
        // A new document for each case keeps a state added in one case from being found in the
        // next.
        ScratchPdf pdf;
        PageHolder page(pdf);
        // The key GS0 is unlike the names the registry makes, so the returned name alone tells
        // reuse from a new entry.
        PutEntry(pdf, page, "ExtGState", "GS0", pdf.Parse(c.existing));
        TransparencyState opaque, half;
        half.fillAlpha = 0.5f;
        bool failed = false;
        const std::string name = FindOrAddExtGState(page.holder, &opaque, half, &failed);
        EXPECT_EQ(name == "GS0", c.reused) << name;
    }
}

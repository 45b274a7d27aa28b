// One outline item: title, colour, style and destination.
#include <gtest/gtest.h>

#include "engine/bookmarks/outline_walk.h"
#include "pdsdk.h"
#include "support/pdf_builder.h"

using namespace pelcaro_test;
using namespace save_test;
using namespace outline_test;

namespace {

// Gives each test a new five-page document with one top-level bookmark. The tests change the
// bookmark through the SDK and check the PDF objects behind it, or edit those objects and check
// what the SDK reads.
class BookmarkItem : public ::testing::Test {
protected:
    void SetUp() override {
        document_.reset(PDSDK_NewDocument());
        ASSERT_EQ(document_->CreateNew(200, 200, 5), 1);
        tree_.reset(document_->CreateBookmarkTree());
        item_.reset(tree_->InsertBookmark("Item", nullptr, nullptr));
        ASSERT_TRUE(item_);
    }

    // Looks up the first top-level outline item, which is item_ as it is the only one. The
    // reference is borrowed from the document, so callers must not drop it.
    pdf_obj* Dict() const {
        pdf_document* doc = static_cast<DocumentImpl*>(document_.get())->Pdf();
        return pdf_dict_getp(pdsdk::Ctx(), pdf_trailer(pdsdk::Ctx(), doc), "Root/Outlines/First");
    }

    // The order matters: members are destroyed last to first, so the bookmark and the tree are
    // released before the document they came from.
    DocumentPtr document_;
    TreePtr tree_;
    BookmarkPtr item_;
};

}  // namespace

// SetColor takes red in the high byte and GetColor returns it in the low byte, so a value does not
// come back as it was set: 0x336699 is read as 0x996633. An item without /C reads as 0.
TEST_F(BookmarkItem, ColourIsWrittenAsRgbAndReadAsColorref) {
    fz_context* ctx = pdsdk::Ctx();
    EXPECT_EQ(item_->GetColor(), 0u);
    item_->SetColor(0xFF0000);
    pdf_obj* c = pdf_dict_get(ctx, Dict(), PDF_NAME(C));
    EXPECT_EQ(std::vector<float>(
                  {pdf_array_get_real(ctx, c, 0), pdf_array_get_real(ctx, c, 1), pdf_array_get_real(ctx, c, 2)}),
              std::vector<float>({1, 0, 0}));
    EXPECT_EQ(item_->GetColor(), 0x0000FFu);
    item_->SetColor(0x336699);
    EXPECT_EQ(item_->GetColor(), 0x996633u);
}

TEST_F(BookmarkItem, StyleAndTitle) {
    EXPECT_EQ(item_->GetStyle(), 0);
    item_->SetStyle(3);
    EXPECT_EQ(item_->GetStyle(), 3);
    // A line break or tab in a title becomes a space, and both getters return the cleaned text.
    item_->SetTitle("Line\nbreak\ttab");
    EXPECT_EQ(std::u16string(item_->GetTitle()), u"Line break tab");
    EXPECT_STREQ(item_->GetTitleUtf8(), "Line break tab");
}

TEST_F(BookmarkItem, DestinationRoundTrip) {
    fz_context* ctx = pdsdk::Ctx();
    pdf_document* doc = static_cast<DocumentImpl*>(document_.get())->Pdf();
    // Each case gives what is set, the array stored for it and what is read back. Coordinates that
    // a fit type does not use are not stored and come back as -1. kFitB is stored as the page
    // alone and so reads as kFitUnknown. Index 7 lies beyond the five pages, so the plain number
    // is stored in place of a page reference.
    const struct {
        PDSDK_Destination written;
        const char* array;  // as MuPDF prints it, tight, with "P" for the reference to the page
        PDSDK_Destination read;
    } cases[] = {
        {{3, kFitXYZ, 10, 700, 0, 0}, "[P/XYZ 10 700 0]", {3, kFitXYZ, 10, 700, 0, -1}},
        {{1, kFitFit, 5, 5, 5, 5}, "[P/Fit]", {1, kFitFit, -1, -1, -1, -1}},
        {{2, kFitH, 500, 0, 0, 0}, "[P/FitH 500]", {2, kFitH, 500, -1, -1, -1}},
        {{4, kFitR, 1, 2, 3, 4}, "[P/FitR 1 2 3 4]", {4, kFitR, 1, 2, 3, 4}},
        {{0, kFitB, 1, 2, 3, 4}, "[P]", {0, kFitUnknown, -1, -1, -1, -1}},
        {{7, kFitFit, 0, 0, 0, 0}, "[7/Fit]", {7, kFitFit, -1, -1, -1, -1}},  // no such page
    };
    for (const auto& c : cases) {
        // An action is planted first because an outline item may not have both /A and /Dest;
        // SetDest has to remove it.
        pdf_dict_put_dict(ctx, Dict(), PDF_NAME(A), 1);
        item_->SetDest(&c.written, document_.get());
        EXPECT_FALSE(pdf_dict_get(ctx, Dict(), PDF_NAME(A)));
        pdf_obj* dest = pdf_dict_get(ctx, Dict(), PDF_NAME(Dest));
        // The destination is an object of its own, so it must be resolved before printing, or only
        // its reference would be printed.
        EXPECT_TRUE(pdf_is_indirect(ctx, dest));
        fz_buffer* text = fz_new_buffer(ctx, 64);
        fz_output* out = fz_new_output_with_buffer(ctx, text);
        pdf_print_obj(ctx, out, pdf_resolve_indirect(ctx, dest), 1, 0);
        // Closing flushes the output; the buffer may be incomplete before that.
        fz_close_output(ctx, out);
        fz_drop_output(ctx, out);
        std::string expected = c.array;
        // Only the first P is replaced, which is the page. If the page were object 12, "[P/Fit]"
        // would become "[12 0 R/Fit]". The case for page 7 has no P and is compared as it stands.
        if (const std::size_t at = expected.find('P'); at != std::string::npos)
            expected.replace(
                at, 1, std::to_string(pdf_to_num(ctx, pdf_lookup_page_obj(ctx, doc, c.written.pageIndex))) + " 0 R");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text->data), text->len), expected);
        fz_drop_buffer(ctx, text);

        PDSDK_Destination read{-1, -1, -1, -1, -1, -1};
        item_->GetDest(&read, document_.get());
        EXPECT_EQ(std::vector<float>({float(read.pageIndex), float(read.fitType), read.coordinate1, read.coordinate2,
                                      read.coordinate3, read.coordinate4}),
                  std::vector<float>({float(c.read.pageIndex), float(c.read.fitType), c.read.coordinate1,
                                      c.read.coordinate2, c.read.coordinate3, c.read.coordinate4}))
            << c.array;
    }
}

TEST_F(BookmarkItem, DestinationsThroughPagesNamesAndActions) {
    fz_context* ctx = pdsdk::Ctx();
    pdf_document* doc = static_cast<DocumentImpl*>(document_.get())->Pdf();
    pdf_obj* array = pdf_new_array(ctx, doc, 3);
    pdf_array_push(ctx, array, pdf_lookup_page_obj(ctx, doc, 2));
    pdf_array_push(ctx, array, PDF_NAME(FitV));
    pdf_array_push_real(ctx, array, 72);
    pdf_obj* names =
        pdf_dict_put_dict(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)), PDF_NAME(Dests), 1);
    // The dictionary takes its own reference to the array, so the test drops the one it got from
    // pdf_new_array.
    pdf_dict_puts(ctx, names, "chapter", array);
    pdf_drop_obj(ctx, array);

    // Here /Dest is a name and not an array, so GetDest has to look it up in the catalog's /Dests
    // to reach page 2.
    pdf_dict_put_name(ctx, Dict(), PDF_NAME(Dest), "chapter");
    PDSDK_Destination read{-1, -1, -1, -1, -1, -1};
    item_->GetDest(&read, document_.get());
    EXPECT_EQ(read.pageIndex, 2);
    EXPECT_EQ(read.fitType, kFitV);
    EXPECT_EQ(read.coordinate1, 72);

    // With /Dest gone, the GoTo action is the only way left to the same named destination.
    pdf_dict_del(ctx, Dict(), PDF_NAME(Dest));
    pdf_obj* action = pdf_dict_put_dict(ctx, Dict(), PDF_NAME(A), 2);
    pdf_dict_put_name(ctx, action, PDF_NAME(S), "GoTo");
    pdf_dict_put_name(ctx, action, PDF_NAME(D), "chapter");
    PDSDK_Destination viaAction{-1, -1, -1, -1, -1, -1};
    item_->GetDest(&viaAction, document_.get());
    EXPECT_EQ(viaAction.pageIndex, 2);

    pdf_dict_del(ctx, Dict(), PDF_NAME(A));
    // The item now has neither /Dest nor /A. The sevens show that GetDest then leaves the page and
    // fit type it was given unchanged.
    PDSDK_Destination untouched{7, 7, 7, 7, 7, 7};
    item_->GetDest(&untouched, document_.get());
    EXPECT_EQ(untouched.pageIndex, 7);
    EXPECT_EQ(untouched.fitType, 7);
}

TEST_F(BookmarkItem, ASiblingLinkToItselfEndsTheWalk) {
    // Parent/First leads back to this same item, so its /Next now points to itself. GetNextSibling
    // must return null here, or a loop over the siblings would never end.
    pdf_dict_put(pdsdk::Ctx(), Dict(), PDF_NAME(Next), pdf_dict_getp(pdsdk::Ctx(), Dict(), "Parent/First"));
    EXPECT_FALSE(BookmarkPtr(tree_->GetNextSibling(item_.get())));
}

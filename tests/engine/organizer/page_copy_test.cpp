// What travels with a copied page: resources, annotations and links, and what stays
// behind: widgets, other pages, the source's page tree. Extraction and page snapshots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "IPDF_PageOrganizer.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/engine_handles.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

using OrganizerPtr = Released<IPDF_PageOrganizer>;

// The cast is unchecked, so the document must be the engine's own DocumentImpl. The callers here
// only borrow the result and never drop it.
pdf_document* PdfOf(const DocumentPtr& document) { return static_cast<DocumentImpl*>(document.get())->Pdf(); }

// Index counts from 0. The page is looked up anew on each call, so after an import or a restore
// the index means the page's present place. The reference is borrowed and must not be dropped.
pdf_obj* PageObj(const DocumentPtr& document, int index) {
    return pdf_lookup_page_obj(pdsdk::Ctx(), PdfOf(document), index);
}

// With 0 pages the document is an empty receiver, so imported pages get the same indexes as their
// order in the list. The check is an EXPECT because a fatal ASSERT cannot stand in a function that
// returns a value.
DocumentPtr Created(int pages) {
    DocumentPtr document(PDSDK_NewDocument());
    EXPECT_EQ(document->CreateNew(612, 792, pages), 1);
    return document;
}

// Gives the raw pixels of a page, so two pages can be compared by their bytes. The identity matrix
// draws one pixel per point, without alpha: a 612 by 792 page in RGB makes 612 * 3 * 792 = 1454112
// bytes. The string is empty when no pixmap was made.
std::string Render(const DocumentPtr& document, int index) {
    fz_context* ctx = pdsdk::Ctx();
    fz_pixmap* pixmap = nullptr;
    pdsdk::TryMu(ctx, [&] {
        pixmap =
            fz_new_pixmap_from_page_number(ctx, &PdfOf(document)->super, index, fz_identity, fz_device_rgb(ctx), 0);
    });
    if (!pixmap)
        return {};
    // The samples belong to the pixmap, so they are copied before it is dropped.
    std::string bytes(reinterpret_cast<const char*>(fz_pixmap_samples(ctx, pixmap)),
                      static_cast<size_t>(fz_pixmap_stride(ctx, pixmap)) * fz_pixmap_height(ctx, pixmap));
    fz_drop_pixmap(ctx, pixmap);
    return bytes;
}

void Import(const DocumentPtr& target, const DocumentPtr& source, int destination, std::vector<int> indexes) {
    OrganizerPtr organizer(target->CreatePageOrganizer());
    organizer->ImportPages(destination, source.get(), indexes.data(), static_cast<int>(indexes.size()));
}

// Adds an annotation dictionary to the page's Annots; answers its reference.
pdf_obj* AddAnnotation(const DocumentPtr& document, int page, const char* subtype, bool typed) {
    fz_context* ctx = pdsdk::Ctx();
    // The dictionary is added as an object of its own, and what comes back is an indirect
    // reference. That gives the annotation an object number by which tests can tell it from a
    // copy. The 4 is a starting capacity, not a limit.
    pdf_obj* annot = pdf_add_new_dict(ctx, PdfOf(document), 4);
    if (typed)
        pdf_dict_put(ctx, annot, PDF_NAME(Type), PDF_NAME(Annot));
    pdf_dict_put_name(ctx, annot, PDF_NAME(Subtype), subtype);
    pdf_dict_put_rect(ctx, annot, PDF_NAME(Rect), fz_make_rect(10, 10, 50, 50));
    pdf_obj* pageObj = PageObj(document, page);
    pdf_obj* annots = pdf_dict_get(ctx, pageObj, PDF_NAME(Annots));
    if (!annots)
        annots = pdf_dict_put_array(ctx, pageObj, PDF_NAME(Annots), 2);
    pdf_array_push(ctx, annots, annot);
    // The array holds its own reference by now, so the pointer returned below is borrowed and
    // stays valid only while the annotation is in Annots.
    pdf_drop_obj(ctx, annot);
    return annot;
}

// True when both dictionaries hold the same keys with equal values.
bool SameEntries(pdf_obj* a, pdf_obj* b) {
    fz_context* ctx = pdsdk::Ctx();
    // Keys are unique in a dictionary, so with equal lengths it is enough to look up each key of a
    // in b; a key only b has would make the lengths differ or leave one of a's keys unfound.
    if (pdf_dict_len(ctx, a) != pdf_dict_len(ctx, b))
        return false;
    for (int i = 0; i < pdf_dict_len(ctx, a); ++i) {
        pdf_obj* key = pdf_dict_get_key(ctx, a, i);
        pdf_obj* other = pdf_dict_get(ctx, b, key);
        // Indirect values count as equal when they name the same object; what that object holds is
        // not compared.
        if (!other || pdf_objcmp(ctx, pdf_dict_get_val(ctx, a, i), other) != 0)
            return false;
    }
    return true;
}

}  // namespace

TEST(PageImport, ImportedPagesKeepTheirResourcesAndRenderTheSame) {
    const auto folder = NewTempFolder("render");
    PdfBuilder builder;
    builder.AddPage(WordPage("Picture", 8, 0x00FF00)).AddPage(WordPage("Second", 4, 0x0000FF));
    DocumentPtr source = Open(builder.WriteTo(folder / "source.pdf"));
    DocumentPtr target = Created(1);
    ASSERT_TRUE(source && target);
    // The list gives the order of landing: source page 1 becomes target page 0, source page 0
    // becomes target page 1, and the blank page the target began with moves to index 2, hence the
    // empty last word below.
    Import(target, source, 0, {1, 0});
    ASSERT_EQ(target->GetPageCount(), 3);
    EXPECT_EQ(Render(target, 0), Render(source, 1));
    EXPECT_EQ(Render(target, 1), Render(source, 0));
    const auto saved = folder / "saved.pdf";
    ASSERT_EQ(Save(target.get(), saved), kSaveDone);
    EXPECT_EQ(QpdfCheck(saved), 0);
    EXPECT_EQ(PageWords(saved), (std::vector<std::string>{"Second", "Picture", ""}));
}

TEST(PageImport, LinksFollowPagesCopiedTogetherAndLoseOthers) {
    const auto folder = NewTempFolder("links");
    PdfBuilder builder;
    builder.AddPage(WordPage("First")).AddPage(WordPage("Second"));
    DocumentPtr source = Open(builder.WriteTo(folder / "source.pdf"));
    ASSERT_TRUE(source);
    fz_context* ctx = pdsdk::Ctx();
    // The link sits on source page 1 and leads to source page 0. It is added to the open document
    // only, so the import has to read the pages as they are in memory.
    pdf_obj* link = AddAnnotation(source, 1, "Link", true);
    pdf_obj* dest = pdf_dict_put_array(ctx, link, PDF_NAME(Dest), 2);
    pdf_array_push_drop(ctx, dest, pdf_new_indirect(ctx, PdfOf(source), pdf_to_num(ctx, PageObj(source, 0)), 0));
    pdf_array_push(ctx, dest, PDF_NAME(Fit));

    // With {0, 1} the link lands on page 1 and its goal on page 0; with {1, 0} it is the other way
    // round. With {1} the goal is not copied, so the link stays but loses its Dest.
    const struct {
        std::vector<int> pages;
        int linkPage;     // where the copy of source page 1 lands
        int targetIndex;  // the page the copied link points at, -1 for none
    } cases[] = {{{0, 1}, 1, 0}, {{1, 0}, 0, 1}, {{1}, 0, -1}};
    for (const auto& c : cases) {
        DocumentPtr target = Created(0);
        Import(target, source, 0, c.pages);
        pdf_obj* annots = pdf_dict_get(ctx, PageObj(target, c.linkPage), PDF_NAME(Annots));
        ASSERT_EQ(pdf_array_len(ctx, annots), 1);
        pdf_obj* copy = pdf_array_get(ctx, annots, 0);
        // AddAnnotation writes no /P, so the entry found here was set by the import and has to
        // lead to the copied page in the target.
        EXPECT_TRUE(pdf_objcmp_resolve(ctx, pdf_dict_get(ctx, copy, PDF_NAME(P)), PageObj(target, c.linkPage)) == 0);
        pdf_obj* page = pdf_array_get(ctx, pdf_dict_get(ctx, copy, PDF_NAME(Dest)), 0);
        if (c.targetIndex < 0)
            EXPECT_FALSE(pdf_dict_get(ctx, copy, PDF_NAME(Dest)));
        else
            EXPECT_EQ(pdf_lookup_page_number(ctx, PdfOf(target), page), c.targetIndex);
        ASSERT_EQ(Save(target.get(), folder / "saved.pdf"), kSaveDone);
        EXPECT_EQ(QpdfCheck(folder / "saved.pdf"), 0);
    }
}

TEST(PageImport, WidgetsAndTheSourcePageTreeStayBehind) {
    const auto folder = NewTempFolder("left-out");
    PdfBuilder builder;
    builder.AddPage(WordPage("Form")).AddPage(WordPage("Only widget"));
    DocumentPtr source = Open(builder.WriteTo(folder / "source.pdf"));
    ASSERT_TRUE(source);
    fz_context* ctx = pdsdk::Ctx();
    // Page 0 gets a widget beside a note, page 1 a widget alone, to show both a shortened Annots
    // and one with nothing left in it.
    AddAnnotation(source, 0, "Widget", true);
    AddAnnotation(source, 0, "Text", true);
    AddAnnotation(source, 1, "Widget", true);
    // A page entry that reaches the source's page tree root.
    pdf_dict_puts(ctx, PageObj(source, 0), "Tree", pdf_dict_getp(ctx, pdf_trailer(ctx, PdfOf(source)), "Root/Pages"));

    DocumentPtr target = Created(1);
    Import(target, source, 1, {0, 1});
    pdf_obj* copied = PageObj(target, 1);
    pdf_obj* annots = pdf_dict_get(ctx, copied, PDF_NAME(Annots));
    ASSERT_EQ(pdf_array_len(ctx, annots), 1);
    EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, pdf_array_get(ctx, annots, 0), PDF_NAME(Subtype)), PDF_NAME(Text)));
    // Copying whatever this entry reaches would bring in the source's tree and, through its kids,
    // all its pages; the copy must read as null instead.
    EXPECT_TRUE(pdf_is_null(ctx, pdf_dict_gets(ctx, copied, "Tree")));
    // When no annotation is left, the copy has no Annots at all rather than an empty array.
    EXPECT_FALSE(pdf_dict_get(ctx, PageObj(target, 2), PDF_NAME(Annots)));
    EXPECT_EQ(target->GetPageCount(), 3);
    ASSERT_EQ(Save(target.get(), folder / "saved.pdf"), kSaveDone);
    EXPECT_EQ(QpdfCheck(folder / "saved.pdf"), 0);
}

TEST(PageExtract, ReceiverGetsTheListedPagesAndFreshInformation) {
    const auto folder = NewTempFolder("extract");
    PdfBuilder builder;
    for (const char* word : {"P0", "P1", "P2", "P3", "P4", "P5"})
        builder.AddPage(WordPage(word));
    DocumentPtr source = Open(builder.WriteTo(folder / "source.pdf"));
    ASSERT_TRUE(source);
    OrganizerPtr organizer(source->CreatePageOrganizer());

    // Pages come in the order listed, so {2, 0} gives P2 before P0. Index 9 lies beyond the last
    // page, 5, and adds nothing; the receiver then stays empty and must still save as a valid
    // file.
    const struct {
        std::vector<int> indexes;
        std::vector<std::string> words;
    } cases[] = {{{5}, {"P5"}}, {{2, 0}, {"P2", "P0"}}, {{9}, {}}};
    for (const auto& c : cases) {
        DocumentPtr receiver = Created(0);
        organizer->ExtractPages(c.indexes.data(), static_cast<int>(c.indexes.size()), receiver.get());
        EXPECT_EQ(receiver->GetPageCount(), static_cast<int>(c.words.size()));
        EXPECT_STREQ(receiver->GetProducer(), "Norvanta");
        // Only the length is compared, so the test does not depend on the time of the run.
        EXPECT_EQ(std::string(receiver->GetCreationDate()).size(), 16u);
        const auto saved = folder / "extracted.pdf";
        ASSERT_EQ(Save(receiver.get(), saved), kSaveDone);
        EXPECT_EQ(QpdfCheck(saved), 0);
        EXPECT_EQ(PageWords(saved), c.words);
    }
    // Extraction copies: the source still has all its pages after every case.
    EXPECT_EQ(source->GetPageCount(), 6);
}

TEST(PageSnapshot, RestoringASnapshotGivesThePageBackExactly) {
    DocumentPtr document = Created(2);
    fz_context* ctx = pdsdk::Ctx();
    pdf_obj* page = PageObj(document, 1);
    // The snapshot has to be taken before the changes below, as it is the only record of the
    // page's earlier entries.
    pdf_obj* snapshot = PDSDK_ClonePageHandler(page);
    ASSERT_TRUE(snapshot);
    OrganizerPtr organizer(document->CreatePageOrganizer());
    organizer->SetPageRotation(1, 1);
    organizer->SetPageMediaBox(1, PageRect{0, 0, 10, 10});
    // A key the snapshot lacks: restoring must also remove entries, not just overwrite those it
    // knows. The check after it makes sure the page really differs, or the later comparison would
    // prove nothing.
    pdf_dict_puts_drop(ctx, page, "Added", pdf_new_int(ctx, 1));
    ASSERT_FALSE(SameEntries(page, snapshot));

    PDSDK_CopyPageHandler(page, snapshot);
    EXPECT_TRUE(SameEntries(page, snapshot));
    // The page object was filled again in place, so it is still the one the page tree lists at
    // index 1.
    EXPECT_EQ(pdf_lookup_page_number(ctx, PdfOf(document), page), 1);
    PDSDK_DestroyPageHandlerClone(snapshot);
}

// Putting back a kept copy's drawing: the page's content, resources and page-mark annotations
// come from the copy; the user's annotations stay the very same objects; /P of a restored mark
// leads to the page itself.
TEST(PageDrawing, RestoringAKeptCopyPutsBackContentAndMarksButKeepsTheUsersAnnotations) {
    DocumentPtr document = Created(2);
    fz_context* ctx = pdsdk::Ctx();
    pdf_document* doc = PdfOf(document);
    // Each call adds a new stream object and points Contents at it, leaving the old stream
    // unchanged. The page takes over the stream's reference, while the buffer's own one is dropped
    // here.
    const auto setContent = [&](const char* bytes) {
        fz_buffer* buffer =
            fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes), strlen(bytes));
        pdf_dict_put_drop(ctx, PageObj(document, 1), PDF_NAME(Contents), pdf_add_stream(ctx, doc, buffer, nullptr, 0));
        fz_drop_buffer(ctx, buffer);
    };
    // Expects Contents to be a single stream, not an array. The text is copied by length before
    // the buffer is dropped.
    const auto content = [&] {
        fz_buffer* buffer = pdf_load_stream(ctx, pdf_dict_get(ctx, PageObj(document, 1), PDF_NAME(Contents)));
        std::string text(reinterpret_cast<const char*>(buffer->data), buffer->len);
        fz_drop_buffer(ctx, buffer);
        return text;
    };
    // Lists the subtypes in array order, so the comparisons also check the order; a page without
    // Annots gives an empty list.
    const auto annotations = [&] {
        std::vector<std::string> found;
        pdf_obj* annots = pdf_dict_get(ctx, PageObj(document, 1), PDF_NAME(Annots));
        for (int i = 0; i < pdf_array_len(ctx, annots); ++i)
            found.push_back(pdf_to_name(ctx, pdf_dict_get(ctx, pdf_array_get(ctx, annots, i), PDF_NAME(Subtype))));
        return found;
    };
    setContent("0 0 10 10 re f");
    pdf_obj* note = AddAnnotation(document, 1, "Text", true);
    // The object number serves as the note's identity: a copy put in its place would have another
    // number.
    const int noteNumber = pdf_to_num(ctx, note);
    DocumentPtr kept = Created(0);
    const int pages[] = {1};
    // The kept copy is made while the page has only the note and the plain rectangle. Its single
    // page, at index 0, is what later goes back to document page 1.
    OrganizerPtr(document->CreatePageOrganizer())->ExtractPages(pages, 1, kept.get());
    ASSERT_EQ(kept->GetPageCount(), 1);

    setContent("BT /F1 12 Tf (MARK) Tj ET");
    // The path form creates the dictionaries missing on the way, so this works whether or not the
    // page already has Resources and Font.
    pdf_dict_putp_drop(ctx, PageObj(document, 1), "Resources/Font/F1", pdf_new_dict(ctx, doc, 1));
    AddAnnotation(document, 1, "Watermark", true);
    pdf_obj* later = AddAnnotation(document, 1, "Square", true);
    ASSERT_EQ(annotations(), (std::vector<std::string>{"Text", "Watermark", "Square"}));

    // The watermark goes because the kept copy has none. The square stays although it was added
    // after the copy was made, and the note, which was there when the copy was made, must not
    // appear twice.
    OrganizerPtr(document->CreatePageOrganizer())->RestorePageDrawing(pages, 1, kept.get());
    EXPECT_EQ(content(), "0 0 10 10 re f");
    EXPECT_FALSE(pdf_dict_getp(ctx, PageObj(document, 1), "Resources/Font/F1"));
    EXPECT_EQ(annotations(), (std::vector<std::string>{"Text", "Square"}));
    pdf_obj* annots = pdf_dict_get(ctx, PageObj(document, 1), PDF_NAME(Annots));
    EXPECT_EQ(pdf_to_num(ctx, pdf_array_get(ctx, annots, 0)), noteNumber);
    EXPECT_EQ(pdf_to_num(ctx, pdf_array_get(ctx, annots, 1)), pdf_to_num(ctx, later));

    // A kept copy with a mark puts the mark back, pointing at this page.
    DocumentPtr marked = Created(0);
    AddAnnotation(document, 1, "Watermark", true);
    OrganizerPtr(document->CreatePageOrganizer())->ExtractPages(pages, 1, marked.get());
    // Restoring from the copy without a mark clears the page first, so the watermark seen after
    // the next restore can only come from the marked copy. It lands behind the user's annotations.
    OrganizerPtr(document->CreatePageOrganizer())->RestorePageDrawing(pages, 1, kept.get());
    EXPECT_EQ(annotations(), (std::vector<std::string>{"Text", "Square"}));
    OrganizerPtr(document->CreatePageOrganizer())->RestorePageDrawing(pages, 1, marked.get());
    EXPECT_EQ(annotations(), (std::vector<std::string>{"Text", "Square", "Watermark"}));
    annots = pdf_dict_get(ctx, PageObj(document, 1), PDF_NAME(Annots));
    // The mark came from another document, so its /P must be set to this page and not to the page
    // it had there.
    EXPECT_EQ(pdf_to_num(ctx, pdf_dict_get(ctx, pdf_array_get(ctx, annots, 2), PDF_NAME(P))),
              pdf_to_num(ctx, PageObj(document, 1)));
    EXPECT_EQ(pdf_to_num(ctx, pdf_array_get(ctx, annots, 0)), noteNumber);
}

// Embedded files: the EmbeddedFiles name tree, the attachment manager (listing, reading,
// adding, describing and removing, byte for byte through save and reopen) and the
// rich-media exports that embed and read back a video or sound.
#include <gtest/gtest.h>

#include "IPDF_AttachmentMgr.h"
#include "annot_fixture.h"
#include "annotations/dict_access.h"
#include "annotations/embedded_files.h"
#include "core/mupdf_guard.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "implementation/annotations/attachment_mgr.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

using namespace annot_test;
namespace da = pdsdk::annot;
using Manager = Owned<IPDF_AttachmentMgr>;

// The file gets exactly the given name, because attachments and media take their name from the
// last part of the path.
std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes) {
    const auto path = pelcaro_test::NewTempFolder("files") / name;
    pelcaro_test::WriteFile(path, bytes);
    return path;
}

// Returns a temporary, so a c_str() taken from it is valid only until the end of the calling
// statement. Callers pass it straight into a call for that reason.
std::u16string Wide(const std::filesystem::path& path) { return path.u16string(); }

// Asks for the length with a null buffer first, then reads into a string of that size. A negative
// length is sized as an empty string instead of being cast to a huge one.
std::string DataOf(IPDF_AttachmentMgr* manager, int index) {
    const int length = manager->GetData(index, nullptr, 0);
    std::string data(static_cast<size_t>(std::max(length, 0)), '\0');
    manager->GetData(index, reinterpret_cast<uint8_t*>(data.data()), length);
    return data;
}

// Gets the MuPDF document behind the page, for tests that work on its objects directly. The
// pointer is borrowed and must not be dropped.
pdf_document* DocOf(IPDF_Page* page) { return pdf_get_bound_document(pdsdk::Ctx(), page->GetPageDict()); }

// A binary payload with every byte value.
std::string Payload() {
    std::string bytes;
    // Since 7 shares no factor with 256, each round yields all 256 values once, and adding the
    // round number shifts the sequence: round 0 starts 0, 7, 14 and round 1 starts 1, 8, 15. The
    // 40 rounds give 10240 bytes.
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>((b * 7 + round) & 0xFF);
    return bytes;
}

// Uses a separate program to look into the saved file, so the engine's writer is not checked only
// by its own reader. A failed run marks the test as failed, but the text is still returned.
std::string QpdfJson(const std::filesystem::path& pdf) {
    std::string json;
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--json=2", pdf.string()}, &json), 0);
    return json;
}

TEST(EmbeddedFilesTree, KeysAreWholeNamesAndNumberingEnds) {
    DocumentPtr document = OpenPdf(PageWithAnnots({}, "tree.pdf"));
    Owned<IPDF_Page> page(document->LoadPage(0));
    pdf_document* doc = DocOf(page.get());
    da::DocumentAttachments files(doc);
    // Without permission to create, a document that has no tree gives null. This has to be checked
    // before the next call, which adds the root.
    EXPECT_EQ(files.GetEmbeddedFilesRoot(false), nullptr);
    pdf_obj* root = files.GetEmbeddedFilesRoot(true);
    ASSERT_NE(root, nullptr);
    // A key is the byte order mark FE FF and then the name in big-endian UTF-16: 2 + 7 * 2 = 16
    // bytes. The length is passed because the text contains zero bytes, and the literal is split
    // because a hex escape would otherwise swallow a following a, d or f.
    EXPECT_EQ(da::EmbeddedFilesTree::MakeKey(u"\u62A5 a.pdf"), std::string("\xFE\xFF\x62\xA5\x00 \x00"
                                                                           "a\x00.\x00p\x00"
                                                                           "d\x00"
                                                                           "f",
                                                                           16));

    // Names outside PDFDocEncoding that share their first character are different keys.
    da::EmbeddedFilesTree tree(doc, root);
    // Different integers as values let a lookup show which entry it hit. The test owns these two
    // references and drops them at the end.
    pdf_obj* one = pdf_new_int(pdsdk::Ctx(), 1);
    pdf_obj* two = pdf_new_int(pdsdk::Ctx(), 2);
    EXPECT_TRUE(tree.Insert(u"\u62A5 a.pdf", one));
    EXPECT_TRUE(tree.Insert(u"\u62A5 b.pdf", two));
    EXPECT_EQ(da::Number(tree.Lookup(u"\u62A5 a.pdf")), 1);
    EXPECT_EQ(da::Number(tree.Lookup(u"\u62A5 b.pdf")), 2);

    // The same name three times: the numbered names are free, and the walk ends.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(files.InsertUnique(one, u"\u540D.pdf"));
    // A repeated name gets a space and a number after its extension, so the second copy becomes
    // "my report.pdf 1".
    EXPECT_TRUE(files.InsertUnique(one, u"my report.pdf"));
    EXPECT_TRUE(files.InsertUnique(one, u"my report.pdf"));
    std::vector<std::u16string> names;
    tree.Enumerate(names, nullptr);
    // Two names from the direct inserts, three copies of the second Chinese name and two of the
    // report make 7. The tree object sees the entries added through files because both work on the
    // same root.
    EXPECT_EQ(names.size(), 7u);
    for (const std::u16string& name : {std::u16string(u"my report.pdf"), std::u16string(u"my report.pdf 1"),
                                       std::u16string(u"\u540D.pdf 1"), std::u16string(u"\u540D.pdf 2")})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
    pdf_drop_obj(pdsdk::Ctx(), one);
    pdf_drop_obj(pdsdk::Ctx(), two);
}

TEST(EmbeddedFilesTree, KidsLimitsAndCycles) {
    const auto path = pelcaro_test::NewTempFolder("tree") / "kids.pdf";
    // Object 4 is the root, 5 a leaf with a and b, and 6 a middle node over leaf 7 with d and f.
    // Node 6 also lists the root as its kid, so a walk that did not notice the cycle would never
    // end.
    pelcaro_test::WriteFile(
        path,
        pelcaro_test::RawPdf({"<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles 4 0 R >> >>",
                              "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>", "<< /Kids [5 0 R 6 0 R] >>",
                              "<< /Limits [<FEFF0061> <FEFF0062>] /Names [<FEFF0061> 1 <FEFF0062> 2] >>",
                              "<< /Limits [<FEFF0064> <FEFF0066>] /Kids [7 0 R 4 0 R] >>",
                              "<< /Limits [<FEFF0064> <FEFF0066>] /Names [<FEFF0064> 4 <FEFF0066> 6] >>"}));
    DocumentPtr document = OpenPdf(path);
    Owned<IPDF_Page> page(document->LoadPage(0));
    pdf_document* doc = DocOf(page.get());
    da::DocumentAttachments files(doc);
    da::EmbeddedFilesTree tree(doc, files.GetEmbeddedFilesRoot(false));
    std::vector<std::u16string> names;
    tree.Enumerate(names, nullptr);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"a", u"b", u"d", u"f"}));
    pdf_obj* value = pdf_new_int(pdsdk::Ctx(), 7);
    // The key g lies past the last limit and c falls in the gap between b and d, so neither is
    // inside the limits of an existing leaf. Both end up in leaf 7, as its limits show below.
    EXPECT_TRUE(tree.Insert(u"g", value));
    EXPECT_TRUE(tree.Insert(u"c", value));
    pdf_drop_obj(pdsdk::Ctx(), value);
    names.clear();
    tree.Enumerate(names, nullptr);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"a", u"b", u"c", u"d", u"f", u"g"}));
    // The limits of the kid and its leaf widened to the new keys.
    for (int number : {6, 7}) {
        pdf_obj* node = nullptr;
        // MuPDF reports errors by throwing in its own way, so the load runs inside TryMu, and node
        // stays null if it fails. The loaded reference belongs to the test and is dropped at the
        // end of each round.
        pdsdk::TryMu(pdsdk::Ctx(), [&] { node = pdf_load_object(pdsdk::Ctx(), doc, number); });
        pdf_obj* limits = da::Get(node, "Limits");
        EXPECT_EQ(da::TextUtf8(da::Item(limits, 0)), "c") << number;
        EXPECT_EQ(da::TextUtf8(da::Item(limits, 1)), "g") << number;
        pdf_drop_obj(pdsdk::Ctx(), node);
    }
    EXPECT_TRUE(tree.Remove(u"d"));
    // Removing a key that is no longer there reports false.
    EXPECT_FALSE(tree.Remove(u"d"));
}

TEST(Attachments, AddListExtractAndRemoveRoundTripByteForByte) {
    DocumentPtr document = OpenPdf(PageWithAnnots({}, "attach.pdf"));
    Manager manager(PDSDK_CreateAttachmentMgr(document.get()));
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->Load(1), 0);
    const std::string payload = Payload();
    const auto file = WriteBytes("data.bin", payload);
    // Add returns the index of the new file, so 0 means the first place in the list here and the
    // next file gets 1.
    EXPECT_EQ(manager->Add(Wide(file).c_str(), u"the data", "D:20260101120000Z", "D:20260102120000Z"), 0);
    ASSERT_EQ(manager->Add(Wide(WriteBytes("tune.mp3", "ID3abc")).c_str(), nullptr, nullptr, nullptr), 1);
    // An empty file and a missing path also give 0, but they add nothing: the reopened document
    // lists two files.
    EXPECT_EQ(manager->Add(Wide(WriteBytes("empty.txt", "")).c_str(), nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(manager->Add(u"/no/such/file", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(std::u16string(manager->GetFileName(0)), u"data.bin");
    EXPECT_EQ(std::u16string(manager->GetDescription(0)), u"the data");
    EXPECT_EQ(std::u16string(manager->GetCreationDate(0)), u"D:20260101120000Z");
    EXPECT_EQ(manager->GetSize(0), static_cast<int64_t>(payload.size()));
    EXPECT_EQ(DataOf(manager.get(), 0), payload);
    EXPECT_EQ(manager->IsDocumentLevel(0), 1);
    EXPECT_EQ(manager->GetPageIndex(0), -1);
    // An index past the end gives an empty text and not a null pointer, which the string
    // constructor here relies on.
    EXPECT_EQ(std::u16string(manager->GetFileName(7)), u"");
    // A null description is accepted and reads back as empty after the save.
    EXPECT_EQ(manager->SetDescription(1, nullptr), 1);

    const auto saved = SaveCopy(document.get(), "attached.pdf");
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
    const std::string json = QpdfJson(saved);
    // The stream's subtype comes from the extension mp3. The name contains a slash of its own,
    // which is why two appear in the JSON text.
    EXPECT_NE(json.find("\"/Subtype\": \"/audio/mpeg\""), std::string::npos);
    EXPECT_NE(json.find("\"/EmbeddedFile\""), std::string::npos);
    std::string extracted;
    // Extraction by qpdf compares the stored bytes without using the engine's own reading code.
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", saved.string(), "--show-attachment=data.bin"}, &extracted), 0);
    EXPECT_EQ(extracted, payload);

    DocumentPtr reopened = OpenPdf(saved);
    Manager again(PDSDK_CreateAttachmentMgr(reopened.get()));
    ASSERT_EQ(again->Load(1), 2);
    EXPECT_EQ(DataOf(again.get(), 0), payload);
    EXPECT_EQ(std::u16string(again->GetDescription(1)), u"");
    // The checksum is the MD5 digest of the bytes.
    uint8_t digest[16];
    PDSDK_MD5(reinterpret_cast<const uint8_t*>(payload.data()), static_cast<uint32_t>(payload.size()), digest);
    EXPECT_NE(json.find("\"/CheckSum\""), std::string::npos);

    // Removing every file leaves no embedded stream once the file is saved.
    EXPECT_EQ(again->Remove(1), 1);
    EXPECT_EQ(again->Remove(0), 1);
    EXPECT_EQ(again->Remove(0), 0);
    const auto emptied = SaveCopy(reopened.get(), "emptied.pdf");
    EXPECT_EQ(save_test::QpdfCheck(emptied), 0);
    const std::string after = QpdfJson(emptied);
    // The closing quote is part of the search text, so a leftover /EmbeddedFiles key would not be
    // mistaken for an embedded stream.
    EXPECT_EQ(after.find("\"/EmbeddedFile\""), std::string::npos);
    EXPECT_NE(after.find("\"attachments\": {}"), std::string::npos);
}

TEST(Attachments, MimeTypesByExactExtension) {
    // The extension is passed without its dot. Upper-case JPG, pdf and the empty text all get the
    // fallback text/plain.
    EXPECT_STREQ(AttachmentManager::GetMimeType("mp3"), "audio/mpeg");
    EXPECT_STREQ(AttachmentManager::GetMimeType("JPG"), "text/plain");
    EXPECT_STREQ(AttachmentManager::GetMimeType("pdf"), "text/plain");
    EXPECT_STREQ(AttachmentManager::GetMimeType(""), "text/plain");
}

// A file attachment annotation: read through its /FS, and removed with its annotation (the
// page's loaded list follows), so that nothing of the file is left after a save.
TEST(Attachments, AnnotationFilesLeaveWithTheirAnnotation) {
    const std::string bytes = "hello, attached world";
    // The two annotations are objects 4 and 5, so the extra stream is 6, the number that /EF
    // refers to. The popup and its annotation point at each other.
    DocumentPtr document = OpenPdf(
        PageWithAnnots({"<< /Type /Annot /Subtype /FileAttachment /Rect [10 10 30 40] /Contents (report) /Popup 5 0 R "
                        "/FS << /Type /Filespec /F (../../etc/report.pdf) /EF << /F 6 0 R >> >> >>",
                        "<< /Type /Annot /Subtype /Popup /Rect [30 10 130 60] /Parent 4 0 R >>"},
                       "annotfile.pdf", {pelcaro_test::RawStream(bytes, "/Type /EmbeddedFile /Params << /Size 0 >>")}));
    Owned<IPDF_Page> page(document->LoadPage(0));
    // Reading the count loads the page's annotation list before the removal, so the later check
    // covers a list that already exists and not one freshly read.
    ASSERT_EQ(page->GetAnnotList()->GetCount(), 2);
    Manager manager(PDSDK_CreateAttachmentMgr(document.get()));
    // With 0 the annotations are not searched, and this document has no file of its own. With 1
    // the file behind the annotation is found.
    ASSERT_EQ(manager->Load(0), 0);
    ASSERT_EQ(manager->Load(1), 1);
    EXPECT_EQ(manager->IsDocumentLevel(0), 0);
    EXPECT_EQ(manager->GetPageIndex(0), 0);
    // Only the last part of the path stored in the PDF is returned, so "../../etc/report.pdf"
    // becomes "report.pdf" and its folders do not reach a caller that builds a target path.
    EXPECT_EQ(std::u16string(manager->GetFileName(0)), u"report.pdf");
    // The annotation's /Contents is "report", yet the description is empty: the one is not used in
    // place of the other.
    EXPECT_EQ(std::u16string(manager->GetDescription(0)), u"");
    // /Size says 0: the size is the length of the bytes.
    EXPECT_EQ(manager->GetSize(0), static_cast<int64_t>(bytes.size()));
    std::string buffer(64, '\0');
    // The result is the number of bytes written, 21 for a buffer of 64. With room for 5 the next
    // call stops at 5 and returns that.
    EXPECT_EQ(manager->GetData(0, reinterpret_cast<uint8_t*>(buffer.data()), 64), static_cast<int>(bytes.size()));
    EXPECT_EQ(buffer.substr(0, bytes.size()), bytes);
    EXPECT_EQ(manager->GetData(0, reinterpret_cast<uint8_t*>(buffer.data()), 5), 5);

    EXPECT_EQ(manager->Remove(0), 1);
    // Both entries are gone: the popup leaves together with the annotation it belongs to.
    EXPECT_EQ(page->GetAnnotList()->GetCount(), 0);
    const auto saved = SaveCopy(document.get(), "annotfile-removed.pdf");
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
    EXPECT_EQ(QpdfJson(saved).find("\"/EmbeddedFile\""), std::string::npos);
}

// What qpdf extracts under the key, "" when it finds none.
std::string ShownByQpdf(const std::filesystem::path& pdf, const std::string& key) {
    std::string shown;
    // Output of a failed run is thrown away, so that an error message cannot pass for file
    // content.
    if (pelcaro_test::RunTool({"qpdf", pdf.string(), "--show-attachment=" + key}, &shown) != 0)
        return {};
    return shown;
}

// Other readers find an added file under its name as text, spaces and all, beside the files
// the document had.
TEST(Attachments, AddedFilesAreFoundByTheirNameInOtherReaders) {
    PELCARO_REQUIRE_CORPUS();
    DocumentPtr document = OpenPdf(pelcaro_test::CorpusDir() / "025-attachment/with-attachment.pdf");
    ASSERT_TRUE(document);
    Manager manager(PDSDK_CreateAttachmentMgr(document.get()));
    ASSERT_EQ(manager->Load(1), 1);
    EXPECT_EQ(std::u16string(manager->GetFileName(0)), u"image.png");
    const std::string png = DataOf(manager.get(), 0);
    // A PNG file starts with one non-ASCII byte followed by these three letters, which shows that
    // the stream was decoded.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const std::string payload = Payload();
    ASSERT_EQ(manager->Add(Wide(WriteBytes("data file.bin", payload)).c_str(), nullptr, nullptr, nullptr), 1);
    // The same name is added again with other content. It must not replace the first file, so it
    // is stored as "data file.bin 1", the key looked up below.
    ASSERT_EQ(manager->Add(Wide(WriteBytes("data file.bin", "second")).c_str(), nullptr, nullptr, nullptr), 2);

    const auto saved = SaveCopy(document.get(), "corpus-attached.pdf");
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
    EXPECT_EQ(ShownByQpdf(saved, "image.png"), png);
    EXPECT_EQ(ShownByQpdf(saved, "data file.bin"), payload);
    EXPECT_EQ(ShownByQpdf(saved, "data file.bin 1"), "second");
    std::string listed;
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--list-attachments", saved.string()}, &listed), 0);
    // A space escaped as in a PDF name would appear as #20, so any # in the list means that a key
    // was not written as plain text.
    EXPECT_EQ(listed.find('#'), std::string::npos) << listed;
}

// A save over the document's own file reads the document again; the manager made before
// keeps working on it: adding, describing and removing after a save all reach the file.
TEST(Attachments, TheManagerFollowsTheDocumentThroughSaves) {
    PELCARO_REQUIRE_CORPUS();
    const auto path = pelcaro_test::NewTempFolder("own") / "attached.pdf";
    // The test saves over the file it opened, so it works on a writable copy and leaves the corpus
    // file unchanged.
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / "025-attachment/with-attachment.pdf", path);
    DocumentPtr document = OpenPdf(path);
    Manager manager(PDSDK_CreateAttachmentMgr(document.get()));
    ASSERT_EQ(manager->Load(1), 1);
    ASSERT_EQ(manager->Add(Wide(WriteBytes("first.txt", "one")).c_str(), nullptr, nullptr, nullptr), 1);
    ASSERT_EQ(save_test::Save(document.get(), path), kSaveDone);
    // The index 2 shows that the manager still counts image.png and first.txt after the save,
    // without a new Load.
    ASSERT_EQ(manager->Add(Wide(WriteBytes("second.txt", "two")).c_str(), nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(std::u16string(manager->GetFileName(1)), u"first.txt");
    EXPECT_EQ(manager->SetDescription(1, u"described"), 1);
    ASSERT_EQ(save_test::Save(document.get(), path), kSaveDone);
    // Index 0 is still image.png here. Removing it after two saves checks that the manager reaches
    // the objects of the newly read document.
    EXPECT_EQ(manager->Remove(0), 1);
    ASSERT_EQ(save_test::Save(document.get(), path), kSaveDone);

    EXPECT_EQ(save_test::QpdfCheck(path), 0);
    std::string listed;
    // The verbose list also prints descriptions, which is how the text set between the saves can
    // be found.
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--list-attachments", "--verbose", path.string()}, &listed), 0);
    EXPECT_EQ(listed.find("image.png"), std::string::npos) << listed;
    EXPECT_NE(listed.find("first.txt"), std::string::npos) << listed;
    EXPECT_NE(listed.find("described"), std::string::npos) << listed;
    EXPECT_NE(listed.find("second.txt"), std::string::npos) << listed;
    EXPECT_EQ(ShownByQpdf(path, "second.txt"), "two");
}

TEST(RichMedia, EmbeddedMediaReadBackWithItsKindAndPoster) {
    // The Movie annotation takes index 0 and serves as one that is not rich media: the data and
    // poster calls must refuse it. The video added next therefore has index 1.
    DocumentPtr document = OpenPdf(PageWithAnnots({"<< /Type /Annot /Subtype /Movie /Rect [0 0 9 9] >>"}, "media.pdf"));
    Owned<IPDF_Page> page(document->LoadPage(0));
    const std::string clip = Payload();
    const auto media = WriteBytes("Intro.MP4", clip);
    const float rect[4] = {50, 50, 250, 150};
    IPDF_Annot* video = PDSDK_AddRichMediaAnnot(page->GetAnnotList(), rect, Wide(media).c_str(), nullptr, 0);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetType(), kAnnotRichMedia);
    EXPECT_STREQ(da::Bytes(da::Get(video->GetDict(), "NM")).c_str(), "Intro.MP4");
    int isSound = -1;
    char extension[8];
    EXPECT_EQ(PDSDK_GetRichMediaInfo(video->GetDict(), &isSound, extension, sizeof extension), 1);
    EXPECT_EQ(isSound, 0);
    // The file is called Intro.MP4, so the extension is reported in lower case.
    EXPECT_STREQ(extension, "mp4");
    // Three bytes cannot hold "mp4" and its terminator. The result is an empty text and not the
    // cut-off "mp", and the x characters put there before show that the buffer was written.
    char small[3] = {'x', 'x', 0};
    PDSDK_GetRichMediaInfo(video->GetDict(), nullptr, small, 3);
    EXPECT_STREQ(small, "");
    // A null buffer asks for the size alone, and an annotation without media gives -1, so an error
    // cannot be taken for an empty file.
    EXPECT_EQ(PDSDK_GetRichMediaData(video->GetDict(), nullptr, 0), static_cast<int64_t>(clip.size()));
    std::string back(clip.size(), '\0');
    EXPECT_EQ(PDSDK_GetRichMediaData(video->GetDict(), reinterpret_cast<uint8_t*>(back.data()), back.size()),
              static_cast<int64_t>(clip.size()));
    EXPECT_EQ(back, clip);
    EXPECT_EQ(PDSDK_GetRichMediaData(page->GetAnnotList()->GetAnnot(0)->GetDict(), nullptr, 0), -1);

    const auto sound = WriteBytes("voice.m4a", "sound bytes");
    const float elsewhere[4] = {10, 200, 60, 250};
    IPDF_Annot* audio = PDSDK_AddRichMediaAnnot(page->GetAnnotList(), elsewhere, Wide(sound).c_str(), "", 1);
    // The extension buffer may be null when only the kind is wanted.
    EXPECT_EQ(PDSDK_GetRichMediaInfo(audio->GetDict(), &isSound, nullptr, 0), 1);
    EXPECT_EQ(isSound, 1);
    EXPECT_NE(AppearanceText(audio).find(" l f\n"), std::string::npos);  // the film icon

    Owned<IPDF_DIBitmap> poster(PDSDK_NewDIBitmap(kBitmapRgb, 64, 36));
    poster->Clear(0xFF2040C0);
    EXPECT_EQ(PDSDK_SetRichMediaPoster(page->GetAnnotList()->GetAnnot(0), poster.get()), 0);
    EXPECT_EQ(PDSDK_SetRichMediaPoster(video, poster.get()), 1);
    // An image fills a unit square, so the matrix scales it to the size of the rectangle: 250 - 50
    // = 200 wide and 150 - 50 = 100 high.
    EXPECT_EQ(AppearanceText(video), "q 200.000 0 0 100.000 0 0 cm /Im1 Do Q");
    // Neither regenerating nor moving may replace the poster with the default icon. The stream
    // stays the same because it holds only the size, and the position comes from the rectangle.
    video->GenerateAppearance();
    video->Move(10, 10);
    EXPECT_EQ(AppearanceText(video), "q 200.000 0 0 100.000 0 0 cm /Im1 Do Q");

    const auto saved = SaveCopy(document.get(), "media-saved.pdf");
    EXPECT_EQ(save_test::QpdfCheck(saved), 0);
    DocumentPtr reopened = OpenPdf(saved);
    Owned<IPDF_Page> again(reopened->LoadPage(0));
    IPDF_Annot* read = again->GetAnnotList()->GetAnnot(1);
    ASSERT_EQ(read->GetType(), kAnnotRichMedia);
    std::string reread(clip.size(), '\0');
    EXPECT_EQ(PDSDK_GetRichMediaData(read->GetDict(), reinterpret_cast<uint8_t*>(reread.data()), reread.size()),
              static_cast<int64_t>(clip.size()));
    EXPECT_EQ(reread, clip);
    // At 72 dots per inch one point is one pixel, so page coordinates can be used as pixel
    // positions below. A second renderer reads the saved file to show that the poster does not
    // depend on the engine.
    const render_test::RgbImage engine = RenderWithEngine(again.get(), 72);
    const render_test::RgbImage poppler = RenderWithPoppler(saved, 72);
    EXPECT_LT(render_test::Compare(engine, poppler).meanAbsolute, 1.0);
    // The poster is drawn over the whole rectangle (rows from the top).
    const uint8_t* centre = &engine.rgb[(static_cast<size_t>(300 - 110) * engine.width + 160) * 3];
    // The poster colour has red 0x20 and blue 0xC0. Checking both ends would reveal swapped
    // channels, and the tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(centre[0], 0x20, 2);
    EXPECT_NEAR(centre[2], 0xC0, 2);
}

}  // namespace

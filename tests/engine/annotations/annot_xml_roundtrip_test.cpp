// Annotations taken off their page as XML text and made again from it, as a deleted
// annotation comes back by undo: each keeps what it owns (actions, files, sound, media,
// appearances with their images) and the page looks the same to mutool afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "IPDF_AttachmentMgr.h"
#include "IPDF_SysCallbacks.h"
#include "annot_fixture.h"
#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"
#include "engine/save/saved_pdf.h"
#include "IPDF_XmlElement.h"
#include "pdsdk.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"

namespace {

using namespace annot_test;
namespace da = pdsdk::annot;

// A host that keeps large stream data in files of one folder, as the program does.
class StreamFiles : public IPDF_SysCallbacks {
public:
    // Registers itself as the one host for the whole process, so only one StreamFiles may live at
    // a time, and it must exist before XML that refers to stream files is written or read.
    StreamFiles() : folder_(pelcaro_test::NewTempFolder("streams")) { PDSDK_SetSysCallbacks(this); }
    ~StreamFiles() override { PDSDK_SetSysCallbacks(nullptr); }
    // The returned pointer refers to folderText_, which keeps the text alive after the call; the
    // next call overwrites it.
    const char16_t* GetExportFolder(const char16_t*) override {
        folderText_ = folder_.u16string();
        return folderText_.c_str();
    }
    void Reserved1() override {}
    void Reserved2() override {}
    // Names are the prefix plus one character counted up from 'a': the first file ends in "a", the
    // second in "b". count_ never goes back, so two streams of one host cannot share a file, even
    // with the same prefix. The pointer holds until the next call.
    const char16_t* GetExportFilePath(const char16_t* folder, const char16_t* prefix, int) override {
        path_ = std::u16string(folder) + u"/" + prefix + std::u16string(1, static_cast<char16_t>(u'a' + count_++));
        return path_.c_str();
    }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::u16string folderText_;
    std::u16string path_;
    int count_ = 0;
};

// Repeatable bytes that can be made again for comparison. The seed shifts every byte, so streams
// swapped by mistake do not compare equal, and the i / 320 term breaks the 256-byte period of i *
// 7. With seed 1, byte 0 is 1, byte 1 is 8, and byte 320 is 2240 + 13 + 1 = 2254, cut to 206.
std::string Pattern(size_t size, int seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 320 * 13 + seed) & 0xFF);
    return bytes;
}

// The result is the 16 raw digest bytes, not hex digits: the PDF source needs HexString around it,
// while the check after the round trip compares it raw.
std::string Md5(const std::string& bytes) {
    uint8_t digest[16];
    PDSDK_MD5(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

// Writes the bytes as a PDF hex string, which needs no escaping whatever the bytes are: 0x1F
// becomes "1F" between angle brackets.
std::string HexString(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out = "<";
    // The bytes must be unsigned: where char is signed, a byte from 0x80 up would shift to a
    // negative index into kDigits.
    for (unsigned char c : bytes)
        out += std::string{kDigits[c >> 4], kDigits[c & 15]};
    return out + ">";
}

// The sizes are repeated as literals in SourcePdf's dictionaries (/Size 20000 here, /Width 320
// /Height 320 for kImage), so change both together.
const std::string kAttached = Pattern(20000, 1);
const std::string kSound = Pattern(4000, 2);
const std::string kImage = Pattern(320 * 320 * 3, 3);  // 300 KiB of pixels, stored raw
const std::string kClip = Pattern(150000, 4);

// Two pages; on the first a file attachment, a sound and an image stamp as other programs
// write them. The second page is what a destination names ("chapter").
std::filesystem::path SourcePdf() {
    // Objects are numbered by their place in the list, from 1: pages 3 and 4, annotations 5 to 7,
    // the attached file 8, the sound 9, the stamp's form 10 and its image 11. Inserting one shifts
    // every reference after it, and also the "3 0 R" that the test looks for in the XML.
    const auto path = pelcaro_test::NewTempFolder("source") / "source.pdf";
    pelcaro_test::WriteFile(
        path,
        pelcaro_test::RawPdf(
            {"<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Names [(chapter) [4 0 R /Fit]] >> >> >>",
             "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << >> /Annots [5 0 R 6 0 R 7 0 R] >>",
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << >> >>",
             "<< /Type /Annot /Subtype /FileAttachment /Rect [20 20 40 50] /C [0 0 1] /Contents (data)"
             " /FS << /Type /Filespec /F (data.bin) /UF (data.bin) /EF << /F 8 0 R >> >> >>",
             "<< /Type /Annot /Subtype /Sound /Rect [60 20 80 40] /C [0 0.5 0] /Sound 9 0 R >>",
             "<< /Type /Annot /Subtype /Stamp /Rect [100 100 200 200] /AP << /N 10 0 R >> >>",
             pelcaro_test::RawStream(kAttached, "/Type /EmbeddedFile /Params << /Size 20000 /CheckSum " +
                                                    HexString(Md5(kAttached)) + " >>"),
             pelcaro_test::RawStream(kSound, "/Type /Sound /R 8000 /C 1 /B 8 /E /Raw"),
             pelcaro_test::RawStream("q 100 0 0 100 0 0 cm /Im1 Do Q",
                                     "/Type /XObject /Subtype /Form /BBox [0 0 100 100]"
                                     " /Resources << /XObject << /Im1 11 0 R >> >>"),
             pelcaro_test::RawStream(kImage,
                                     "/Type /XObject /Subtype /Image /Width 320 /Height 320"
                                     " /ColorSpace /DeviceRGB /BitsPerComponent 8")}));
    return path;
}

IPDF_Annot* NewLink(IPDF_AnnotList* list, float left, float bottom) {
    IPDF_Annot* link = list->CreateAnnot(kAnnotLink);
    link->SetRect(PageRect{left, bottom, left + 60, bottom + 20});
    return link;
}

// The engine adds links of four kinds, an ink of 10,000 points and a video with its poster.
void AddEngineAnnotations(IPDF_Page* page) {
    // The order of creation is fixed by the test, which reads annotations by index: the source's
    // three are 0 to 2, the links 3 to 6, the ink 7 and the video 8.
    IPDF_AnnotList* list = page->GetAnnotList();
    NewLink(list, 20, 250)->SetURI("https://example.org/a");
    // Page index 1 is the second page, counted from zero; the 300 comes back as coordinate2.
    NewLink(list, 100, 250)->SetDestination(PDSDK_Destination{1, kFitXYZ, 0, 300, 0, 0});
    NewLink(list, 180, 250)->SetLaunchFileUtf8("other.pdf");
    // The name has to be the one in SourcePdf's /Dests, or the link has nothing to resolve to.
    ASSERT_EQ(NewLink(list, 20, 220)->SetNamedDestination(u"chapter"), 1);
    IPDF_Annot* ink = list->CreateAnnot(kAnnotInk);
    std::vector<FloatPoint> points;
    // A zigzag of 50 rows with 200 points each, rising 3 at every odd point. Point 201 is x = 30 +
    // 1.2 = 31.2, y = 60 + 0.8 + 3 = 63.8. The whole stroke stays within 30 to 268.8 across and 60
    // to 102.2 up, inside the 300 x 300 page.
    for (int i = 0; i < 10000; ++i)
        points.push_back(FloatPoint{30 + (i % 200) * 1.2f, 60 + (i / 200) * 0.8f + (i % 2) * 3.0f});
    // Pointers are taken only once points is complete, as growing the vector would move its
    // elements and leave earlier pointers dangling.
    std::vector<FloatPoint*> pointers;
    for (FloatPoint& p : points)
        pointers.push_back(&p);
    ink->AddStroke(pointers.data(), static_cast<int>(pointers.size()));
    ink->SetColor(0x0000FF);
    // Comes after the stroke and the colour, so that the appearance is built from both.
    ink->GenerateAppearance();
    const auto media = pelcaro_test::NewTempFolder("media") / "clip.mp4";
    pelcaro_test::WriteFile(media, kClip);
    const float rect[4] = {210, 100, 290, 160};
    IPDF_Annot* video = PDSDK_AddRichMediaAnnot(list, rect, media.u16string().c_str(), "video/mp4", 0);
    ASSERT_NE(video, nullptr);
    Owned<IPDF_DIBitmap> poster(PDSDK_NewDIBitmap(kBitmapRgb, 64, 48));
    poster->Clear(0xFF20C040);
    ASSERT_EQ(PDSDK_SetRichMediaPoster(video, poster.get()), 1);
}

// Every annotation of the page as the clipboard's XML text, then off the page.
std::string TakeOffAsXml(IPDF_AnnotList* list) {
    Owned<IPDF_XmlElement> root(PDSDK_NewXmlElement(nullptr, "Annots"));
    for (int i = 0; i < list->GetCount(); ++i) {
        Owned<IPDF_XmlElement> element(list->GetAnnot(i)->ExportXml());
        root->AppendChild(element.get());
    }
    // The first call only asks for the length, the second fills the string.
    std::string text(static_cast<size_t>(root->Serialize(nullptr, -1)), '\0');
    root->Serialize(text.data(), static_cast<int>(text.size()));
    // Removal waits until the text is complete, because the export reads the live annotations.
    // From here on the text and the files it names are all that is left of them.
    list->RemoveAll();
    return text;
}

// A failed ASSERT leaves only this function, not the calling test; annotations missing because of
// it show up in the count of 9 after reopening.
void PutBackFromXml(const std::string& text, IPDF_Document* document, IPDF_AnnotList* list) {
    Owned<IPDF_XmlElement> root(PDSDK_ParseXmlFromBuf(text.data(), static_cast<int>(text.size())));
    ASSERT_TRUE(root);
    for (int i = 0; i < root->CountChildren(); ++i) {
        Owned<IPDF_XmlElement> element(root->GetChildElement(i));
        IPDF_Annot* annot = PDSDK_NewAnnotFromXML(element.get(), document);
        ASSERT_NE(annot, nullptr) << i;
        // Appending in document order gives each annotation its old index again. The list keeps
        // the annotation, which is why it is not held in Owned as in the test that never appends
        // it.
        list->Append(annot);
    }
}

TEST(AnnotXmlRoundTrip, WhatAnnotationsOwnComesBackAndThePageLooksTheSame) {
    // Declared first so that it is destroyed last, after the page and the document.
    StreamFiles files;
    DocumentPtr document = OpenPdf(SourcePdf());
    Owned<IPDF_Page> page(document->LoadPage(0));
    AddEngineAnnotations(page.get());
    const auto before = SaveCopy(document.get(), "before.pdf");
    IPDF_AnnotList* list = page->GetAnnotList();
    ASSERT_EQ(list->GetCount(), 9);

    const std::string xml = TakeOffAsXml(list);
    // The stamp's image, the ink's appearance and the video go through files; the rest inline.
    size_t inFiles = 0;
    // Type 99 marks stream data kept in a file, with the path as its value. The 307,200-byte image
    // and the 150,000-byte video are large enough for that; the 20,000-byte attachment and the
    // 4,000-byte sound are not.
    for (size_t at = xml.find("Type=\"99\""); at != std::string::npos; at = xml.find("Type=\"99\"", at + 1))
        ++inFiles;
    EXPECT_EQ(inFiles, 3u);
    // Object 3 is the page itself. A reference to it by number would mean some other object once
    // the text is pasted into another document.
    EXPECT_EQ(xml.find(" Value=\"3 0 R\""), std::string::npos);
    PutBackFromXml(xml, document.get(), list);
    const auto after = SaveCopy(document.get(), "after.pdf");
    EXPECT_EQ(save_test::QpdfCheck(before), 0);
    EXPECT_EQ(save_test::QpdfCheck(after), 0);
    const render_test::Difference difference =
        render_test::Compare(RenderWithMutool(before, 72), RenderWithMutool(after, 72));
    EXPECT_LT(difference.strongFraction, 0.0005);
    EXPECT_LT(difference.meanAbsolute, 0.2);

    // The checks below read the saved file, so a value that lives only in the first document's
    // memory does not pass.
    DocumentPtr reopened = OpenPdf(after);
    Owned<IPDF_Page> again(reopened->LoadPage(0));
    IPDF_AnnotList* read = again->GetAnnotList();
    ASSERT_EQ(read->GetCount(), 9);
    // The file, with the checksum of its bytes.
    Owned<IPDF_AttachmentMgr> attachments(PDSDK_CreateAttachmentMgr(reopened.get()));
    ASSERT_EQ(attachments->Load(1), 1);
    std::string data(kAttached.size(), '\0');
    EXPECT_EQ(attachments->GetData(0, reinterpret_cast<uint8_t*>(data.data()), static_cast<int>(data.size())),
              static_cast<int>(kAttached.size()));
    // EXPECT_TRUE on a comparison, rather than EXPECT_EQ, keeps thousands of binary bytes out of a
    // failure message.
    EXPECT_TRUE(data == kAttached);
    pdf_obj* fileStream = da::Get(da::Get(da::Get(read->GetAnnot(0)->GetDict(), "FS"), "EF"), "F");
    EXPECT_TRUE(da::Bytes(da::Get(da::Get(fileStream, "Params"), "CheckSum")) == Md5(kAttached));
    EXPECT_TRUE(DecodedStream(da::Get(read->GetAnnot(1)->GetDict(), "Sound")) == kSound);
    // The image hangs below the form's resources, so finding it shows that the export followed
    // references through nested objects.
    pdf_obj* stampImage = da::Get(
        da::Get(da::Get(da::Get(da::Get(read->GetAnnot(2)->GetDict(), "AP"), "N"), "Resources"), "XObject"), "Im1");
    EXPECT_TRUE(DecodedStream(stampImage) == kImage);
    // The links lead where they led.
    EXPECT_STREQ(read->GetAnnot(3)->GetURI(), "https://example.org/a");
    PDSDK_Destination destination{};
    ASSERT_EQ(read->GetAnnot(4)->GetDestination(&destination), 1);
    EXPECT_EQ(destination.pageIndex, 1);
    EXPECT_FLOAT_EQ(destination.coordinate2, 300);
    EXPECT_EQ(std::u16string(read->GetAnnot(5)->GetLaunchFile()), u"other.pdf");
    // The destination has to resolve, and the next line checks that the link still stores the name
    // instead of the page it resolved to.
    EXPECT_EQ(read->GetAnnot(6)->GetDestination(&destination), 1);
    EXPECT_EQ(da::Bytes(da::Get(da::Get(read->GetAnnot(6)->GetDict(), "A"), "D")), "chapter");
    // list now holds the annotations rebuilt from XML, so this compares them with their saved and
    // reopened selves.
    for (int i = 3; i <= 6; ++i)
        EXPECT_EQ(read->GetAnnot(i)->GetSubKind(), list->GetAnnot(i)->GetSubKind()) << i;
    EXPECT_EQ(read->GetAnnot(7)->GetStrokePointCount(0), 10000);
    // The video, once: the instance's asset is the file of the asset list.
    pdf_obj* video = read->GetAnnot(8)->GetDict();
    std::string clip(kClip.size(), '\0');
    EXPECT_EQ(PDSDK_GetRichMediaData(video, reinterpret_cast<uint8_t*>(clip.data()), clip.size()),
              static_cast<int64_t>(kClip.size()));
    EXPECT_TRUE(clip == kClip);
    pdf_obj* content = da::Get(video, "RichMediaContent");
    pdf_obj* instance = da::Item(da::Get(da::Item(da::Get(content, "Configurations"), 0), "Instances"), 0);
    // A name tree's array alternates names and values, so item 1 is the first asset's file. Being
    // the same object as the instance's asset, the 150,000 bytes are stored once.
    EXPECT_TRUE(da::SameObject(da::Get(instance, "Asset"), da::Item(da::Get(da::Get(content, "Assets"), "Names"), 1)));
}

// Stream data in a file is read only from a file of the host's folder: pasted XML cannot
// bring other files of the user into a document.
TEST(AnnotXmlRoundTrip, StreamFilesAreReadOnlyFromTheHostsFolder) {
    DocumentPtr document = OpenPdf(PageWithAnnots({}, "pasted-sound.pdf"));
    // Pastes a sound whose data is the first 5 bytes of the given file. "no annotation" tells a
    // failed parse from a refused file, where the annotation is still made but its sound is empty.
    auto soundFrom = [&](const std::filesystem::path& file) {
        const std::string xml =
            R"(<Annots><Annot><Subtype Type="4" Value="Sound"/><Sound Type="9"><Sound Type="7">)"
            R"(<Sound Type="6"><Type Type="4" Value="Sound"/></Sound><Stream Type="99" Size="5" Value=")" +
            file.string() + R"("/></Sound></Sound></Annot></Annots>)";
        Owned<IPDF_XmlElement> root(PDSDK_ParseXmlFromBuf(xml.data(), static_cast<int>(xml.size())));
        Owned<IPDF_XmlElement> element(root->GetChildElement(0));
        Owned<IPDF_Annot> annot(PDSDK_NewAnnotFromXML(element.get(), document.get()));
        return annot ? DecodedStream(da::Get(annot->GetDict(), "Sound")) : std::string("no annotation");
    };
    // Were this file read, the result would be "secre", so an empty string shows that nothing of
    // it came through.
    const auto outside = pelcaro_test::NewTempFolder("private") / "secret";
    pelcaro_test::WriteFile(outside, "secret");
    // The host has to be registered before soundFrom runs, since its folder is the one that files
    // may come from.
    StreamFiles files;
    const auto inside = files.Folder() / "VktPDFz";
    pelcaro_test::WriteFile(inside, "sound and more");
    const auto link = files.Folder() / "VktPDFy";
    // The link's own path lies in the host's folder and only its target is outside, so comparing
    // the path as written would not be enough.
    std::filesystem::create_symlink(outside, link);
    EXPECT_EQ(soundFrom(inside), "sound");
    EXPECT_EQ(soundFrom(outside), "");
    EXPECT_EQ(soundFrom(link), "");
    // This path begins with the host's folder too, but steps out of it through "..".
    EXPECT_EQ(soundFrom(files.Folder() / ".." / outside.parent_path().filename() / "secret"), "");
}

}  // namespace

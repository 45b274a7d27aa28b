// The font folder enumerator: which files are read, face names, styles and charsets.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "IPDF_AndroidFontEnum.h"
#include "font_folder_fixture.h"
#include "pdsdk.h"
#include "support/test_env.h"

namespace {

// What the test keeps of a face. The charsets stay in the order the enumerator gives them, since
// the test also checks which one comes last.
struct FaceSummary {
    bool bold;
    bool italic;
    std::vector<int> charsets;
};

// Cuts each UTF-16 unit down to one char, which is right for ASCII text only. The text must not be
// null, because its length is read first.
std::string Narrow(const char16_t* text) { return std::string(text, text + std::char_traits<char16_t>::length(text)); }

// Collects the faces by name in a multimap, so that faces sharing a name are all kept and size()
// equals the number of faces listed.
std::multimap<std::string, FaceSummary> Faces(IPDF_AndroidFontEnum* fonts) {
    std::multimap<std::string, FaceSummary> faces;
    for (int i = 0; i < fonts->CountFaces(); ++i) {
        IPDF_FolderFontInfo* face = fonts->GetFace(i);
        EXPECT_EQ(Narrow(face->GetFaceName()), Narrow(face->GetFaceNameAlt()));
        std::vector<int> charsets;
        for (int k = 0; k < face->CountCharsets(); ++k)
            charsets.push_back(face->GetCharset(k));
        faces.emplace(Narrow(face->GetFaceName()), FaceSummary{face->IsBold() != 0, face->IsItalic() != 0, charsets});
    }
    return faces;
}

TEST(FontFolderEnum, ListsTheFacesOfFontFilesBelowItsFolders) {
    const auto folder = pelcaro_test::NewTempFolder("font-enum");
    LinkFont(folder, "serif.ttf", kDejaVuSerifBoldItalic);
    LinkFont(folder, "inter.OTF", kInterRegular);
    LinkFont(folder, "cjk.TtC", kNotoSansCjk);
    // The same font program as sans.ttf below, so only the extension can keep it out. The
    // mixed-case extensions above must be accepted.
    LinkFont(folder, "sans.fon", kDejaVuSans);
    LinkFont(folder, "deeper/still/sans.ttf", kDejaVuSans);
    // In the OS/2 code-page field bit 18 is Simplified Chinese and bit 31 is the symbol set. They
    // come back as charsets 134 and 2, followed by 0 although bit 0 is not set.
    WriteWithCodePages(kDejaVuSansBold, folder / "pages.ttf", (1u << 18) | (1u << 31));

    IPDF_AndroidFontEnum* fonts = PDSDK_NewAndroidFontEnum();
    fonts->AddFolder(folder.c_str());
    // Neither a missing folder nor a null one may make the scan fail or add a face.
    fonts->AddFolder("/no/such/folder");
    fonts->AddFolder(nullptr);
    ASSERT_EQ(fonts->EnumFonts(), 1);
    const auto faces = Faces(fonts);

    EXPECT_EQ(faces.size(), 14u);  // 1 + 1 + the collection's 10 + 1 + 1; the .fon file is not read
    ASSERT_EQ(faces.count("DejaVu Serif Bold Italic"), 1u);
    EXPECT_TRUE(faces.find("DejaVu Serif Bold Italic")->second.bold);
    EXPECT_TRUE(faces.find("DejaVu Serif Bold Italic")->second.italic);
    ASSERT_EQ(faces.count("Inter"), 1u);  // a Regular style adds nothing to the name
    EXPECT_FALSE(faces.find("Inter")->second.bold);
    EXPECT_EQ(faces.count("DejaVu Sans Book"), 1u);
    EXPECT_EQ(faces.count("Noto Sans Mono CJK KR"), 1u);
    ASSERT_EQ(faces.count("DejaVu Sans Bold"), 1u);
    EXPECT_EQ(faces.find("DejaVu Sans Bold")->second.charsets, (std::vector<int>{134, 2, 0}));
    const auto& japanese = faces.find("Noto Sans CJK JP")->second.charsets;
    EXPECT_NE(std::find(japanese.begin(), japanese.end(), 128), japanese.end());
    EXPECT_EQ(japanese.back(), 0);

    // rfind from position 0 can match only at the start, so 0 means the path begins with the
    // folder: the link's path is reported, not its target under /usr/share/fonts.
    for (int i = 0; i < fonts->CountFaces(); ++i)
        EXPECT_EQ(Narrow(fonts->GetFace(i)->GetFilePath()).rfind(folder.string(), 0), 0u);
    EXPECT_EQ(fonts->GetFace(fonts->CountFaces()), nullptr);

    ASSERT_EQ(fonts->EnumFonts(), 1);  // a second scan lists every face again
    // The entries of the first scan stay and the second adds its own: 14 + 14.
    EXPECT_EQ(fonts->CountFaces(), 28);
    fonts->Release();
}

}  // namespace

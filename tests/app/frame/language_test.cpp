/*
 * Checks how the program's texts are taken from an XML language pack or, failing that, from the
 * built-in English ones. The language id in ProfileStore names a pack below the program folder;
 * LanguageLayer parses it on LoadLanguagePack, and LoadLangString, LocalizeDialog and LocalizeMenu
 * then look entries up by section and id. A test must therefore store the id and write the pack
 * before it calls LoadLanguagePack. The settings are shared between tests, so the fixture clears
 * them before each one.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <thread>
#include <vector>

#include "platform/settings/SettingsFile.h"
#include "qt_printers.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/settings/ProfileStore.h"
#include "support/test_env.h"

namespace {

// The pack below spells this element in capitals and is still found, so section names are matched
// without regard to letter case.
constexpr char kSection[] = "Norvanta";

// A raw literal, so \n and \t reach the file as a backslash and a letter and become control
// characters only when the text is looked up. The odd entries are deliberate: a string without
// text, one with percent signs, and a control with width 0.
const char kGermanPack[] = R"(<Sprachpaket>
  <NORVANTA>
    <strings>
      <s id="34073" text="Speichern..."/>
      <s id="33912" text="Zeile eins\nZeile zwei"/>
      <s id="33978"/>
      <s id="36002" text="Fehler %s %n %x"/>
    </strings>
    <Dialogs>
      <d id="676" text="Frage">
        <group>
          <c id="1" text="Jawohl"/>
          <c id="2" text="Abbrechen" left="0" top="0" width="200" height="100"/>
          <c id="3" text="Verschoben" left="10" top="5" width="80" height="20"/>
          <c id="4" text="Ohne Breite" left="10" top="5" width="0" height="20"/>
        </group>
      </d>
    </Dialogs>
    <Menus>
      <m id="200">
        <i id="|1" text="Bearbeiten"/>
        <i id="|1|2" text="Drehen"/>
        <i id="32771" text="Links\tCtrl+L"/>
      </m>
    </Menus>
  </NORVANTA>
</Sprachpaket>
)";

class LanguageTest : public testing::Test {
protected:
    // Also called by hand inside loops to give each case a clean start. The names must be set
    // first, since the settings file is found by them; removing it takes away any language stored
    // by an earlier case. The fresh folder does the same for packs.
    void SetUp() override {
        QCoreApplication::setOrganizationName(QStringLiteral("Pelcaro"));
        QCoreApplication::setApplicationName(QStringLiteral("Pelcaro"));
        QFile::remove(platform::SettingsFilePath(QStringLiteral("Pelcaro"), QStringLiteral("Pelcaro")));
        folder_ = QString::fromStdString(pelcaro_test::NewTempFolder("program").string());
    }

    // Takes the text exactly as it is kept, a number followed by "d", so that a test can also
    // store values that are not valid.
    void StoreLanguage(const QString& value) {
        ProfileStore().WriteProfileString(QStringLiteral("CmnSettings\\Lan"), QStringLiteral("lang_id"), value);
    }
    static QString StoredLanguage() {
        return ProfileStore().GetProfileString(QStringLiteral("CmnSettings\\Lan"), QStringLiteral("lang_id"));
    }
    // Puts the bytes where the layer will look: "de_de" gives lang/de_de/lang_de_de.xml below
    // folder_. The file is closed when the function returns, so the pack is complete on disk
    // before a layer reads it.
    void DropPack(const char* code, const QByteArray& bytes) {
        QDir().mkpath(folder_ + QStringLiteral("/lang/") + code);
        QFile file(folder_ + QStringLiteral("/lang/") + code + QStringLiteral("/lang_") + code +
                   QStringLiteral(".xml"));
        // A failed assertion leaves only this function. The calling test is marked as failed but
        // goes on without a pack.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString folder_;
};

TEST_F(LanguageTest, TheStoredLanguageChoosesThePackAtStart) {
    struct Case {
        const char* stored;  // null: no value
        bool packPresent;
        bool expectPack;
        const char* storedAfter;
    };
    // Only 15 with its pack present loads anything. A missing pack, an unknown number, a value
    // that is no number or no value at all ends with "0d" stored, even if the German pack lies in
    // the folder.
    const Case cases[] = {
        {"15d", true, true, "15d"},   {"15d", false, false, "0d"}, {"0d", true, false, "0d"},
        {nullptr, true, false, "0d"}, {"99d", true, false, "0d"},  {"abc", true, false, "0d"},
    };
    for (const Case& c : cases) {
        // Without this, the pack and language of the previous case would still be there, and the
        // second case, which needs the pack to be absent, would fail.
        SetUp();
        if (c.stored)
            StoreLanguage(QString::fromLatin1(c.stored));
        if (c.packPresent)
            DropPack("de_de", kGermanPack);
        LanguageLayer layer(folder_);
        layer.LoadLanguagePack();
        EXPECT_EQ(layer.IsPackLoaded(), c.expectPack) << (c.stored ? c.stored : "none");
        EXPECT_EQ(StoredLanguage(), QString::fromLatin1(c.storedAfter)) << (c.stored ? c.stored : "none");
        EXPECT_EQ(layer.LoadLangString(kSection, 34073),
                  c.expectPack ? QStringLiteral("Speichern...") : QStringLiteral("Saving..."));
    }
}

TEST_F(LanguageTest, PackTextsOverrideAndMissingOnesFallBack) {
    StoreLanguage(QStringLiteral("15d"));
    DropPack("de_de", kGermanPack);
    LanguageLayer layer(folder_);
    layer.LoadLanguagePack();
    ASSERT_TRUE(layer.IsPackLoaded());
    // The two characters \n in the pack have become one real line feed.
    EXPECT_EQ(layer.LoadLangString(kSection, 33912), QStringLiteral("Zeile eins\nZeile zwei"));
    // An entry that exists but has no text counts as missing, so the built-in text is used instead
    // of an empty one.
    EXPECT_EQ(layer.LoadLangString(kSection, 33978), QStringLiteral("Encrypted")) << "entry without text";
    EXPECT_EQ(layer.LoadLangString(kSection, 34135), ResourceString(34135)) << "entry missing";
    EXPECT_EQ(layer.LoadLangString(kSection, 99999), QString()) << "nowhere";
    EXPECT_EQ(layer.LoadLangString("Other", 34073), QStringLiteral("Saving...")) << "other section";
    // Nothing treats the text as a format, so even %n comes through unchanged.
    EXPECT_EQ(layer.LoadLangString(kSection, 36002), QStringLiteral("Fehler %s %n %x")) << "kept as plain text";
}

TEST_F(LanguageTest, ADamagedPackLeavesTheBuiltInTexts) {
    // An empty file, text without markup, a tag that is never closed, and a UTF-16 byte order mark
    // followed by too few bytes for a document.
    const QByteArray broken[] = {"", "plain text", "<Sprachpaket", "\xff\xfe<a"};
    for (const QByteArray& bytes : broken) {
        SetUp();
        StoreLanguage(QStringLiteral("15d"));
        DropPack("de_de", bytes);
        LanguageLayer layer(folder_);
        layer.LoadLanguagePack();
        EXPECT_FALSE(layer.IsPackLoaded()) << bytes.toStdString();
        EXPECT_EQ(layer.LoadLangString(kSection, 34073), QStringLiteral("Saving..."));
        // Unlike a missing pack, a damaged one leaves the stored language alone, so a repaired
        // file is used at the next start.
        EXPECT_EQ(StoredLanguage(), QStringLiteral("15d"));
    }
}

TEST_F(LanguageTest, ADeeplyNestedPackIsSearchedWithoutRunningOutOfStack) {
    // Deep enough that code using one call per level would exhaust the stack. That applies to
    // parsing, to searching and to freeing the tree when root goes out of scope.
    constexpr int kDepth = 200000;
    QByteArray bytes = "<p><Norvanta><Dialogs><d id=\"676\">";
    for (int i = 0; i < kDepth; ++i)
        bytes += "<e>";
    bytes += "<c id=\"9\" text=\"Tief\"/>";
    for (int i = 0; i < kDepth; ++i)
        bytes += "</e>";
    bytes += "</d></Dialogs></Norvanta></p>";
    const QString path = folder_ + QStringLiteral("/deep.xml");
    pelcaro_test::WriteFile(path.toStdString(), bytes.toStdString());
    XmlHandle root = LanguageLayer::ParseLanguageFile(path);
    ASSERT_NE(root, nullptr);
    const auto lookup = [&root](const char* item) {
        return LookupLangEntry(root.get(), kSection, "Dialogs", QStringLiteral("676"), QString::fromLatin1(item),
                               LangTextMode::Text);
    };
    // The control lies 200000 levels below the dialog, so the search has to look through all
    // descendants and not just direct children.
    EXPECT_EQ(lookup("9"), QStringLiteral("Tief"));
    // An id that does not occur makes the search visit the whole tree before it gives an empty
    // string.
    EXPECT_EQ(lookup("10"), QString());
}

TEST_F(LanguageTest, APackLargerThanAnyRealOneIsNotRead) {
    const QString path = folder_ + QStringLiteral("/huge.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p><Norvanta><Strings><s id=\"34073\" text=\"Speichern...\"/></Strings></Norvanta></p>");
    // One byte over the limit is the smallest size that must be refused. The file begins with a
    // usable pack, so a reader that ignored the size would have something to find.
    ASSERT_TRUE(file.resize(LanguageLayer::kMaxPackBytes + 1));
    file.close();
    EXPECT_EQ(LanguageLayer::ParseLanguageFile(path), nullptr);
}

TEST_F(LanguageTest, PackPathsNameEachLanguagesOwnFolder) {
    LanguageLayer layer(folder_);
    EXPECT_EQ(layer.GetLanguagePackPath(15), folder_ + QStringLiteral("/lang/de_de/lang_de_de.xml"));
    EXPECT_EQ(layer.GetLanguagePackPath(38), folder_ + QStringLiteral("/lang/es_la/lang_es_la.xml"));
    // 0 is the built-in language and has no pack file, and 40 is not a known language; both give
    // an empty path.
    EXPECT_EQ(layer.GetLanguagePackPath(0), QString());
    EXPECT_EQ(layer.GetLanguagePackPath(40), QString());
}

TEST_F(LanguageTest, SettingTheLanguageStoresItForTheNextStart) {
    LanguageLayer layer(folder_);
    // No pack is in the folder and none is loaded, so the choice is stored without checking that a
    // pack exists. The id 15 is written as "15d" and read back as a number.
    layer.SetLanguageId(15);
    EXPECT_EQ(StoredLanguage(), QStringLiteral("15d"));
    EXPECT_EQ(LanguageLayer::GetLanguageId(), 15);
    EXPECT_EQ(layer.CurrentLanguageId(), 15);
}

TEST_F(LanguageTest, EscapesBecomeTabsAndLineFeedsUpToTheFirstOtherBackslash) {
    struct Case {
        QString in;
        QString out;
    };
    // Conversion runs from the left and stops for good at the first backslash not followed by n or
    // t. In a\xb\n that is the \x, so the later \n stays as two characters; a backslash at the
    // very end stays too.
    const Case cases[] = {
        {QStringLiteral("a\\nb"), QStringLiteral("a\nb")},
        {QStringLiteral("a\\tb\\n"), QStringLiteral("a\tb\n")},
        {QStringLiteral("a\\xb\\n"), QStringLiteral("a\\xb\\n")},
        {QStringLiteral("end\\"), QStringLiteral("end\\")},
        {QStringLiteral("\\n\\\\n"), QStringLiteral("\n\\\\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnescapeLangText(c.in), c.out) << c.in.toStdString();
}

TEST_F(LanguageTest, GeometryPartsAreKeptOnlyWhenUsable) {
    // The parts are text, left, top, width and height, divided by three bars. Left 10, top 0,
    // width 200 and height 100 are complete, since 0 is a valid position.
    const LangGeometry full = SplitAllAttrib(QStringLiteral("T|||10|||0|||200|||100|||"));
    EXPECT_EQ(full.text, QStringLiteral("T"));
    EXPECT_TRUE(full.Complete());
    EXPECT_EQ(full.left, 10);
    // A width of 0 or a negative left makes the geometry incomplete, so a caller can keep the
    // control where it is.
    EXPECT_FALSE(SplitAllAttrib(QStringLiteral("T|||10|||5|||0|||100|||")).Complete());
    EXPECT_FALSE(SplitAllAttrib(QStringLiteral("T|||-1|||5|||10|||100|||")).Complete());
    EXPECT_EQ(SplitAllAttrib(QStringLiteral("plain")).text, QStringLiteral("plain"));
}

TEST_F(LanguageTest, DialogsTakeTheirTextsAndGeometryFromThePack) {
    StoreLanguage(QStringLiteral("15d"));
    DropPack("de_de", kGermanPack);
    LanguageLayer layer(folder_);
    layer.LoadLanguagePack();

    QWidget dialog;
    dialog.setWindowTitle(QStringLiteral("Pelcaro"));
    // The controls belong to the dialog, which deletes them when it goes out of scope.
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    auto* moved = new QLabel(QStringLiteral("Moved"), &dialog);
    auto* noWidth = new QLabel(QStringLiteral("No width"), &dialog);
    // Gets no control id below, so no pack entry can match it and its text must survive.
    auto* unnamed = new QLabel(QStringLiteral("Unnamed"), &dialog);
    SetControlId(ok, 1);
    SetControlId(cancel, 2);
    SetControlId(moved, 3);
    SetControlId(noWidth, 4);
    // A start position other than 0, 0 is needed to tell resizing in place from moving: the pack
    // gives 0, 0, 200, 100, and the control must end at 30, 40 with the new size.
    cancel->setGeometry(30, 40, 50, 20);
    noWidth->setGeometry(1, 2, 3, 4);

    LocalizeDialog(layer, kSection, &dialog, QStringLiteral("676"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Frage"));
    EXPECT_EQ(ok->text(), QStringLiteral("Jawohl"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(cancel->geometry(), QRect(30, 40, 200, 100)) << "0, 0 resizes in place";
    EXPECT_EQ(moved->geometry(), QRect(10, 5, 80, 20));
    EXPECT_EQ(noWidth->text(), QStringLiteral("Ohne Breite"));
    // Text and geometry are applied independently: with width 0 the label takes the new text but
    // keeps its old rectangle.
    EXPECT_EQ(noWidth->geometry(), QRect(1, 2, 3, 4));
    EXPECT_EQ(unnamed->text(), QStringLiteral("Unnamed"));
}

TEST_F(LanguageTest, MenusAreKeyedByCommandOrByPosition) {
    StoreLanguage(QStringLiteral("15d"));
    DropPack("de_de", kGermanPack);
    LanguageLayer layer(folder_);
    layer.LoadLanguagePack();

    QMenu menu;
    menu.addAction(QStringLiteral("File"));
    QMenu* edit = menu.addMenu(QStringLiteral("Edit"));
    edit->addAction(QStringLiteral("Undo"));
    // The separator counts as a position. Inside Edit, Undo is 0, the separator 1 and Rotate 2,
    // which makes Rotate "|1|2" in the pack, Edit itself being "|1".
    edit->addSeparator();
    QMenu* rotate = edit->addMenu(QStringLiteral("Rotate"));
    QAction* left = rotate->addAction(QStringLiteral("Left"));
    // An item with a command id is looked up by that number, whatever its place in the menu.
    SetCommandId(left, 32771);

    // Mirrors the menu entry by entry, with an empty one for the separator, because positions in
    // both must agree. It keeps the English texts, which can no longer be read from the menu once
    // it has been translated.
    const MenuTemplate english = {
        {QStringLiteral("File"), 32770, {}, false},
        {QStringLiteral("Edit"),
         0,
         {{QStringLiteral("Undo"), 0, {}, false},
          {QString(), 0, {}, false},
          {QStringLiteral("Rotate"), 0, {{QStringLiteral("Left"), 32771, {}, false}}, true}},
         true},
    };
    LocalizeMenu(layer, kSection, &menu, QStringLiteral("200"), english);
    EXPECT_EQ(edit->menuAction()->text(), QStringLiteral("Bearbeiten"));
    EXPECT_EQ(rotate->menuAction()->text(), QStringLiteral("Drehen"));
    EXPECT_EQ(left->text(), QStringLiteral("Links")) << "the item shows its own keys, not the pack's key text";

    // Without a pack the English texts come back.
    LanguageLayer english_only(folder_);
    // This layer never calls LoadLanguagePack, so it has no texts of its own even though German is
    // still the stored language.
    LocalizeMenu(english_only, kSection, &menu, QStringLiteral("200"), english);
    EXPECT_EQ(edit->menuAction()->text(), QStringLiteral("Edit"));
    EXPECT_EQ(rotate->menuAction()->text(), QStringLiteral("Rotate"));
    EXPECT_EQ(left->text(), QStringLiteral("Left"));
}

TEST_F(LanguageTest, StringsCanBeAskedForFromSeveralThreads) {
    StoreLanguage(QStringLiteral("15d"));
    DropPack("de_de", kGermanPack);
    LanguageLayer layer(folder_);
    layer.LoadLanguagePack();
    std::vector<std::thread> workers;
    // Each thread counts in its own slot, and the vector has its full size before the first thread
    // starts, so the counters need no lock.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&layer, &wrong, t] {
            for (int i = 0; i < 200; ++i) {
                if (layer.LoadLangString(kSection, 34073) != QStringLiteral("Speichern..."))
                    ++wrong[static_cast<size_t>(t)];
            }
        });
    }
    // The counters may be read only after all threads have ended; a thread still joinable at its
    // destruction would also end the program.
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST_F(LanguageTest, TheShippedEnglishPackParsesAndMatchesTheBuiltInTexts) {
    const QString shipped =
        QString::fromStdString((pelcaro_test::SourceDir() / "app/base/resources/lang/en_us/lang_en_us.xml").string());
    XmlHandle root = LanguageLayer::ParseLanguageFile(shipped);
    ASSERT_NE(root, nullptr);
    // The built-in table is the reference. An id missing from the shipped pack gives an empty
    // string here, since LookupLangEntry itself does not fall back, and so shows up as a
    // difference.
    for (unsigned id : {130u, 306u, 33912u, 34073u, 34104u, 34134u, 34135u, 34691u, 34692u, 36001u, 36004u, 36850u,
                        36851u, 36852u, 36853u, 36854u, 57344u}) {
        EXPECT_EQ(LookupLangEntry(root.get(), kSection, "Strings", QString::number(id), QString(), LangTextMode::Text),
                  ResourceString(id))
            << id;
    }
}

}  // namespace

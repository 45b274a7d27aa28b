// The preset store: names that stay file names inside the kind's folder, presets saved,
// listed, loaded and removed, no password ever written, and a save cut short leaving the old
// preset whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "page-design/PageDesignPresetStore.h"
#include "support/test_env.h"

namespace {

PageDesignPresetStore FreshStore(const char* hint) {
    return PageDesignPresetStore::InFolder(QString::fromStdString(pelcaro_test::NewTempFolder(hint).string()));
}

TEST(PresetStoreTest, HostileNamesAreRefused) {
    const struct {
        QString name;
        bool valid;
    } cases[] = {
        {QStringLiteral("Confidential"), true},
        {QStringLiteral("Draft 2 (final)"), true},
        {QString(100, u'a'), true},
        {QString(101, u'a'), false},
        {QString(), false},
        {QStringLiteral("../evil"), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral(".hidden"), false},
        {QStringLiteral("a..b"), false},
        {QStringLiteral("line\nbreak"), false},
        {QStringLiteral("tab\there"), false},
        {QStringLiteral("c:name"), false},
        {QStringLiteral(" padded "), false},
        {QStringLiteral("bell\x07"), false},
    };
    const PageDesignPresetStore store = FreshStore("names");
    for (const auto& c : cases) {
        EXPECT_EQ(PageDesignPresetStore::IsValidName(c.name), c.valid) << c.name.toStdString();
        EXPECT_EQ(store.Save(c.name, {{QStringLiteral("Opacity"), QStringLiteral("50")}}), c.valid)
            << c.name.toStdString();
    }
    // Nothing was written outside the folder.
    EXPECT_FALSE(QFile::exists(QDir(store.Folder()).filePath(QStringLiteral("../evil.xml"))));
    EXPECT_EQ(store.Names().size(), 3);
}

TEST(PresetStoreTest, SavedListedLoadedAndRemoved) {
    const PageDesignPresetStore store = FreshStore("presets");
    const PresetValues values = {{QStringLiteral("Text"), QStringLiteral("<<DRAFT>> & \"more\"")},
                                 {QStringLiteral("Rotation"), QStringLiteral("45")}};
    ASSERT_TRUE(store.Save(QStringLiteral("b"), values));
    ASSERT_TRUE(store.Save(QStringLiteral("a"), {{QStringLiteral("Rotation"), QStringLiteral("0")}}));
    EXPECT_EQ(store.Names(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    const std::optional<PresetValues> loaded = store.Load(QStringLiteral("b"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, values);
    EXPECT_FALSE(store.Load(QStringLiteral("missing")));
    EXPECT_FALSE(store.Load(QStringLiteral("../b")));
    ASSERT_TRUE(store.Remove(QStringLiteral("b")));
    EXPECT_EQ(store.Names(), QStringList({QStringLiteral("a")}));
}

// Each kind keeps its presets in its own folder of the user's application data.
TEST(PresetStoreTest, KindsLiveInTheirOwnFolders) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_EQ(PageDesignPresetStore(QLatin1String(preset_kinds::kWatermark)).Folder(),
              QDir(base).filePath(QStringLiteral("PageDesign/Watermark")));
    EXPECT_EQ(PageDesignPresetStore(QLatin1String(preset_kinds::kBates)).Folder(),
              QDir(base).filePath(QStringLiteral("PageDesign/Bates")));
}

// Whatever a caller hands it, the store writes no password and reads none back.
TEST(PresetStoreTest, PasswordsAreNeverWritten) {
    const PageDesignPresetStore store = FreshStore("secrets");
    ASSERT_TRUE(store.Save(QStringLiteral("pdf"), {{QStringLiteral("FileName"), QStringLiteral("/tmp/x.pdf")},
                                                   {QStringLiteral("Password"), QStringLiteral("hunter2")},
                                                   {QStringLiteral("SourcePassword"), QStringLiteral("hunter3")}}));
    const std::string bytes =
        pelcaro_test::ReadFile(QDir(store.Folder()).filePath(QStringLiteral("pdf.xml")).toStdString());
    EXPECT_NE(bytes.find("x.pdf"), std::string::npos);
    EXPECT_EQ(bytes.find("hunter"), std::string::npos);
    EXPECT_EQ(bytes.find("assword"), std::string::npos);
}

// A save killed while it writes leaves the old preset as it was: the new one goes to a
// temporary file that replaces the old only when complete.
TEST(PresetStoreTest, AKilledSaveLeavesTheOldPreset) {
    const PageDesignPresetStore store = FreshStore("killed");
    const PresetValues old = {{QStringLiteral("Text"), QStringLiteral("old")}};
    ASSERT_TRUE(store.Save(QStringLiteral("p"), old));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A preset large enough to be caught half written.
        const QString huge(64 * 1024 * 1024, u'x');
        store.Save(QStringLiteral("p"), {{QStringLiteral("Text"), huge}});
        _exit(0);
    }
    // Wait until the writer holds its temporary file in the folder open, then kill it.
    const std::filesystem::path fds = "/proc/" + std::to_string(child) + "/fd";
    const std::string folder = store.Folder().toStdString();
    const auto writing = [&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
            const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
            if (!error && target.string().rfind(folder, 0) == 0)
                return true;
        }
        return false;
    };
    while (!writing()) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            FAIL() << "the writer ended before it could be stopped";
        usleep(1000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::optional<PresetValues> loaded = store.Load(QStringLiteral("p"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, old);
    EXPECT_EQ(store.Names(), QStringList({QStringLiteral("p")}));
}

}  // namespace

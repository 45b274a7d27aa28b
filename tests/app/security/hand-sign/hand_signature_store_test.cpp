// The store of hand signatures: a picture becomes the newest stored signature (checked with
// pdfinfo and pdfimages), a sixth drops the oldest, a store that cannot make room puts every
// name back, and files other than 1.pdf to 5.pdf are never touched.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <string>

#include "app/view/view_test_support.h"
#include "security/hand-sign/HandSignatureStore.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

// Stores drawn pictures as signature PDFs in a fresh folder for each test and checks the numbered
// files that result. The newest signature is 1.pdf, and each store moves the older ones up by one
// number. The tests give their pictures different sizes, so that a page size read with pdfinfo, or
// a digest of the file, tells which signature sits under which number. The Qt engine and theme are
// started once for the whole suite.
class HandSignatureStoreTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }
    void SetUp() override { folder_ = QString::fromStdString(pelcaro_test::NewTempFolder("hand-sign").string()); }

    // A picture of that many pixels: black strokes on white.
    static QImage Picture(int width, int height) {
        QImage picture(width, height, QImage::Format_RGB888);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black, 5));
        painter.drawLine(5, height - 5, width - 5, 5);
        return picture;
    }

    // The page size pdfinfo reads from the file, as "W x H".
    static std::string PageSize(const QString& path) {
        std::string info;
        EXPECT_EQ(pelcaro_test::RunTool({"pdfinfo", path.toStdString()}, &info), 0);
        const size_t at = info.find("Page size:");
        if (at == std::string::npos)
            return {};
        // "Page size:" is 10 characters long, so the search for the value starts right behind it
        // and skips the padding; "Page size:   300 x 90 pts" gives "300 x 90".
        const size_t start = info.find_first_not_of(' ', at + 10);
        return info.substr(start, info.find(" pts", start) - start);
    }

    // A file that cannot be opened gives an empty digest, so a signature that went missing differs
    // from the digest taken while it was there.
    static QByteArray Digest(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    }

    QString folder_;
};

TEST_F(HandSignatureStoreTest, APictureBecomesTheNewestSignatureAtOneHundredTwentyPixelsAnInch) {
    const HandSignatureStore store(folder_);
    EXPECT_EQ(store.Count(), 0) << "an empty folder lists nothing";
    const HandSignatureStore::Stored stored = store.Store(Picture(500, 150));
    ASSERT_TRUE(stored.error.isEmpty()) << stored.error.toStdString();
    EXPECT_EQ(stored.path, store.SlotPath(1));
    // At 120 pixels an inch and 72 points an inch, 500 pixels are 500 / 120 x 72 = 300 points and
    // 150 are 90.
    EXPECT_EQ(PageSize(stored.path), "300 x 90");
    std::string images;
    EXPECT_EQ(pelcaro_test::RunTool({"pdfimages", "-list", stored.path.toStdString()}, &images), 0);
    // The picture itself keeps all its pixels; only the page size is worked out from them.
    EXPECT_NE(images.find(" 500   150 "), std::string::npos) << images;
    EXPECT_EQ(QFile::permissions(stored.path) & (QFile::ReadOther | QFile::ReadGroup), 0);
    const QImage preview = RenderSignaturePreview(stored.path, QSize(200, 52), true);
    // The height is the tighter limit: 52 / 90 = 0.578 against 200 / 300 = 0.667, and 300 x 0.578
    // gives 173. Without fitting, the next check gets exactly the size it asked for.
    EXPECT_EQ(preview.size(), QSize(173, 52)) << "a fitted preview keeps the page's proportions";
    EXPECT_EQ(RenderSignaturePreview(stored.path, QSize(180, 80), false).size(), QSize(180, 80));
}

TEST_F(HandSignatureStoreTest, ASixthSignatureDropsTheOldestAndMovesTheOthersUp) {
    const HandSignatureStore store(folder_);
    // Signatures one to six inches wide: 72 to 432 points.
    for (int inches = 1; inches <= 6; ++inches)
        ASSERT_TRUE(store.Store(Picture(120 * inches, 120)).error.isEmpty());
    EXPECT_EQ(store.Count(), 5);
    // The last one stored, six inches wide, is number 1 with 72 x 6 = 432 points; number 5 is the
    // two-inch one with 144. The one-inch signature is gone.
    for (int number = 1; number <= 5; ++number)
        EXPECT_EQ(PageSize(store.SlotPath(number)), std::to_string(72 * (7 - number)) + " x 72") << number;
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files).size(), 5) << "nothing is left over";
}

TEST_F(HandSignatureStoreTest, AStoreThatCannotMakeRoomPutsEveryNameBack) {
    const HandSignatureStore store(folder_);
    // Each width differs, from 120 to 160 pixels, so two files that ended up under each other's
    // names would show in the digests.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(store.Store(Picture(120 + 10 * i, 100)).error.isEmpty());
    // 2.pdf becomes a folder: moving 1.pdf up to it fails after 5.pdf was set aside and
    // 3.pdf and 4.pdf moved.
    QFile::remove(store.SlotPath(2));
    ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("2.pdf")));
    // Indexed by the file's own number, so places 0 and 2 stay empty.
    QByteArray before[6];
    for (int number : {1, 3, 4, 5})
        before[number] = Digest(store.SlotPath(number));
    const HandSignatureStore::Stored stored = store.Store(Picture(300, 100));
    EXPECT_TRUE(stored.path.isEmpty());
    EXPECT_FALSE(stored.error.isEmpty());
    for (int number : {1, 3, 4, 5})
        EXPECT_EQ(Digest(store.SlotPath(number)), before[number]) << number << ".pdf is as it was";
    // QDir::Files leaves out the folder named 2.pdf, so the four are 1, 3, 4 and 5.
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files).size(), 4) << "the new file is gone again";

    const HandSignatureStore::Stored empty = store.Store(QImage());
    EXPECT_TRUE(empty.path.isEmpty()) << "an empty picture is no signature";
    EXPECT_EQ(Digest(store.SlotPath(5)), before[5]);
}

TEST_F(HandSignatureStoreTest, FilesOtherThanTheFiveSignaturesAreNeverTouched) {
    const HandSignatureStore store(folder_);
    // Names close to the store's own: numbers just outside the range, a two-digit number made of
    // valid digits, and a letter.
    for (const char* name : {"a.pdf", "12.pdf", "0.pdf", "7.pdf"}) {
        QFile file(QDir(folder_).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file holds its own name, so the reading below also notices one that was renamed or
        // swapped with another.
        file.write(name);
    }
    ASSERT_TRUE(store.Store(Picture(240, 120)).error.isEmpty());
    ASSERT_TRUE(store.Store(Picture(360, 120)).error.isEmpty());
    EXPECT_EQ(store.Count(), 2);
    for (const char* name : {"a.pdf", "12.pdf", "0.pdf", "7.pdf"}) {
        QFile file(QDir(folder_).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file.readAll(), QByteArray(name));
    }
    // The second picture is the newest: 360 pixels are 3 inches or 216 points, and the first, 240
    // pixels wide, has moved to number 2 with 144.
    EXPECT_EQ(PageSize(store.SlotPath(1)), "216 x 72");
    EXPECT_EQ(PageSize(store.SlotPath(2)), "144 x 72");
}

}  // namespace

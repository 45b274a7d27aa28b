// The "Movie" and "Sound" tools in a running page view, with files made here by the ffmpeg
// command: chosen from the tool strip they ask for the file, a click places the media at its
// proportions, the saved file embeds the very bytes of the clip (read back by qpdf), a sound
// goes to the sound tool, and a right click drops a converted copy.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <string>

#include "annotations/media/CVktEdt_MediaTool.h"
#include "annotations/media/MediaInsertion.h"
#include "document/UndoManager.h"
#include "platform/media/MediaScratch.h"
#include "platform/media/Transcode.h"
#include "support/media_fixtures.h"
#include "tool_view_fixture.h"

namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

class MediaToolTest : public tool_test::ToolViewTest {
protected:
    static QString MakeMedia(const std::string& name, const std::string& arguments) {
        return QString::fromStdString(
            pelcaro_test::MakeMediaFixture(pelcaro_test::NewTempFolder("media-tool"), name, arguments).string());
    }
    static MediaSelection Probed(const QString& path) {
        MediaSelection selection;
        selection.path = path;
        EXPECT_TRUE(platform::ProbeMediaFile(path, true, 1280, &selection.info, &selection.poster));
        return selection;
    }
    CVktEdt_MediaTool* MediaTool(const char* name) { return dynamic_cast<CVktEdt_MediaTool*>(Tool(name)); }
    // Chooses the tool from the tool strip; the chooser answers instead of the user.
    void ChooseWith(const char* tool, std::optional<MediaSelection> answer) {
        for (const char* name : {CVktEdt_MediaTool::kMovieName, CVktEdt_MediaTool::kSoundName})
            MediaTool(name)->SetChooser([answer](bool) { return answer; });
        Choose(tool);
        QCoreApplication::processEvents();
    }
    void Click(QPoint at) { Drag({at, at}); }
};

// A click with a 16:9 clip places a box 320 pixels wide and 180 high centred on it, one undo
// step; the hand tool comes back; the saved file holds the clip's bytes as an embedded file.
TEST_F(MediaToolTest, AClickPlacesTheClipAndTheSavedFileEmbedsIt) {
    const QString clip = MakeMedia("clip.mp4", "-f lavfi -i testsrc=size=320x180:rate=10:duration=1 -c:v libx264 -pix_fmt yuv420p");
    Open(kFourPages, "movie.pdf");
    ChooseWith(CVktEdt_MediaTool::kMovieName, Probed(clip));
    ASSERT_EQ(Current(), CVktEdt_MediaTool::kMovieName);
    ASSERT_TRUE(MediaTool(CVktEdt_MediaTool::kMovieName)->HasMedia());
    const int steps = document_->GetUndoManager()->GetCount();
    Click(At(300, 500));
    const std::vector<IPDF_Annot*> placed = Made(kAnnotRichMedia);
    ASSERT_EQ(placed.size(), 1u);
    const IntRect box = DeviceRect(placed.front());
    EXPECT_NEAR(box.right - box.left, 320, 2);
    EXPECT_NEAR(box.bottom - box.top, 180, 2);
    EXPECT_NEAR((box.left + box.right) / 2, At(300, 500).x(), 2);
    EXPECT_EQ(document_->GetUndoManager()->GetCount(), steps + 1);
    EXPECT_EQ(Current(), "Hand");

    const std::string json = SaveAndDescribe();
    QFile original(clip);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    bool found = false;
    const QJsonObject objects = Objects(json);
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QJsonObject dict = it.value().toObject()["stream"].toObject()["dict"].toObject();
        if (dict["/Type"].toString() != QLatin1String("/EmbeddedFile"))
            continue;
        const std::string number = it.key().mid(4).section(QLatin1Char(' '), 0, 0).toStdString();
        std::string data;
        ASSERT_EQ(pelcaro_test::RunCommand("qpdf --show-object=" + number + " --filtered-stream-data '" + SavedPath() + "'",
                                           &data),
                  0);
        found = found || QByteArray::fromStdString(data) == bytes;
    }
    EXPECT_TRUE(found);
}

// A sound chosen from the video tool goes to the sound tool and takes a 72-pixel square; a
// converted copy dropped by a right click is removed with its folder.
TEST_F(MediaToolTest, SoundsGoToTheSoundToolAndARightClickDropsAConvertedCopy) {
    const QString tone = MakeMedia("tone.m4a", "-f lavfi -i sine=frequency=440:duration=1 -c:a aac");
    Open(kFourPages, "sound.pdf");
    ChooseWith(CVktEdt_MediaTool::kMovieName, Probed(tone));
    ASSERT_EQ(Current(), CVktEdt_MediaTool::kSoundName);
    Click(At(200, 400));
    const std::vector<IPDF_Annot*> placed = Made(kAnnotRichMedia);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(DeviceRect(placed.front()).right - DeviceRect(placed.front()).left, 72, 2);

    const std::optional<QString> media =
        platform::PrivateMediaFolder(QString::fromStdString(pelcaro_test::NewTempFolder("media-copy").string()));
    ASSERT_TRUE(media);
    const std::optional<QString> copy = platform::MakeTranscodeOutputPath(*media, tone);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(QFile::copy(tone, *copy));
    MediaSelection converted = Probed(*copy);
    converted.transcoded = true;
    ChooseWith(CVktEdt_MediaTool::kSoundName, converted);
    ASSERT_TRUE(MediaTool(CVktEdt_MediaTool::kSoundName)->HasMedia());
    Send(QEvent::MouseButtonPress, At(200, 300), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    Send(QEvent::MouseButtonRelease, At(200, 300), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(Current(), "Hand");
    EXPECT_FALSE(QFileInfo::exists(*copy));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(*copy).absolutePath()));
    EXPECT_EQ(Made(kAnnotRichMedia).size(), 1u);
}

// A user who gives no file gets the hand tool back; the size limits.
TEST_F(MediaToolTest, NoFileGivesTheHandBackAndSizesAreJudged) {
    Open(kFourPages, "none.pdf");
    ChooseWith(CVktEdt_MediaTool::kMovieName, std::nullopt);
    EXPECT_EQ(Current(), "Hand");
    struct Case {
        qint64 bytes;
        MediaSizeVerdict verdict;
    } cases[] = {{1000, MediaSizeVerdict::Fine},
                 {kMediaNoteBytes + 1, MediaSizeVerdict::Note},
                 {kMediaAskBytes, MediaSizeVerdict::Note},
                 {kMediaAskBytes + 1, MediaSizeVerdict::Ask},
                 {kMediaRefuseBytes, MediaSizeVerdict::Ask},
                 {kMediaRefuseBytes + 1, MediaSizeVerdict::Refuse},
                 {600LL * 1000 * 1000, MediaSizeVerdict::Refuse}};
    for (const Case& c : cases)
        EXPECT_EQ(JudgeMediaSize(c.bytes), c.verdict) << c.bytes;
}

}  // namespace

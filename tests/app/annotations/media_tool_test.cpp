// The "Movie" and "Sound" tools in a running page view, with files made here by the ffmpeg
// command: chosen from the tool strip they ask for the file, a click places the media at its
// proportions, the saved file embeds the very bytes of the clip (read back by qpdf), a sound
// goes to the sound tool, and a right click drops a converted copy.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <filesystem>
#include <string>
#include <vector>

#include "annotations/media/MediaInsertTool.h"
#include "annotations/media/MediaInsertion.h"
#include "document/UndoManager.h"
#include "platform/media/MediaScratch.h"
#include "platform/media/Transcode.h"
#include "support/media_fixtures.h"
#include "support/tool_run.h"
#include "tool_view_fixture.h"

namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";

class MediaToolTest : public tool_test::ToolViewTest {
protected:
    static QString MakeMedia(const std::string& name, const std::string& arguments, const QString& input = {}) {
        return QString::fromStdString(pelcaro_test::MakeMediaFixture(pelcaro_test::NewTempFolder("media-tool"), name,
                                                                     arguments, input.toStdString())
                                          .string());
    }
    static MediaSelection Probed(const QString& path) {
        MediaSelection selection;
        selection.path = path;
        EXPECT_TRUE(platform::ProbeMediaFile(path, true, 1280, &selection.info, &selection.poster));
        return selection;
    }
    MediaInsertTool* MediaTool(const char* name) { return dynamic_cast<MediaInsertTool*>(Tool(name)); }
    // Chooses the tool from the tool strip; the chooser answers instead of the user.
    void ChooseWith(const char* tool, std::optional<MediaSelection> answer) {
        for (const char* name : {MediaInsertTool::kMovieName, MediaInsertTool::kSoundName})
            MediaTool(name)->SetChooser([answer](bool) { return answer; });
        Choose(tool);
        QCoreApplication::processEvents();
    }
    void Click(QPoint at) { Drag({at, at}); }
};

// A click with a 16:9 clip places a box 320 pixels wide and 180 high centred on it, one undo
// step; the hand tool comes back; the saved file holds the clip's bytes as an embedded file.
TEST_F(MediaToolTest, AClickPlacesTheClipAndTheSavedFileEmbedsIt) {
    PELCARO_REQUIRE_CORPUS();
    const QString clip =
        MakeMedia("clip.mp4", "-f lavfi -i testsrc=size=320x180:rate=10:duration=1 -c:v libx264 -pix_fmt yuv420p");
    Open(kFourPages, "movie.pdf");
    ChooseWith(MediaInsertTool::kMovieName, Probed(clip));
    ASSERT_EQ(Current(), MediaInsertTool::kMovieName);
    ASSERT_TRUE(MediaTool(MediaInsertTool::kMovieName)->HasMedia());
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
        ASSERT_EQ(
            pelcaro_test::RunTool({"qpdf", "--show-object=" + number, "--filtered-stream-data", SavedPath()}, &data),
            0);
        found = found || QByteArray::fromStdString(data) == bytes;
    }
    EXPECT_TRUE(found);
}

// A click near an edge of the page places the whole box on the page, at the clip's size:
// its saved rectangle never runs past the page.
TEST_F(MediaToolTest, AClickNearAnEdgeKeepsTheBoxOnThePage) {
    PELCARO_REQUIRE_CORPUS();
    const QString clip =
        MakeMedia("edge.mp4", "-f lavfi -i testsrc=size=320x180:rate=10:duration=1 -c:v libx264 -pix_fmt yuv420p");
    Open(kFourPages, "edges.pdf");
    const float width = Item()->GetPage()->GetWidth();
    const float height = Item()->GetPage()->GetHeight();
    const FloatPoint clicks[] = {{width - 5, 400}, {5, 400}, {width / 2, height - 5}, {width - 5, height - 5}};
    for (const FloatPoint& at : clicks) {
        SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
        const size_t before = Made(kAnnotRichMedia).size();
        ChooseWith(MediaInsertTool::kMovieName, Probed(clip));
        Click(At(at.x, at.y));
        const std::vector<IPDF_Annot*> placed = Made(kAnnotRichMedia);
        ASSERT_EQ(placed.size(), before + 1);
        // Within the rounding of a pixel to page units.
        constexpr float kRounding = 0.01f;
        const PageRect rect = placed.back()->GetRect();
        EXPECT_GE(rect.left, -kRounding);
        EXPECT_LE(rect.right, width + kRounding);
        EXPECT_GE(rect.bottom, -kRounding);
        EXPECT_LE(rect.top, height + kRounding);
        const IntRect box = DeviceRect(placed.back());
        EXPECT_NEAR(box.right - box.left, 320, 2);
        EXPECT_NEAR(box.bottom - box.top, 180, 2);
    }
}

// Another reader draws the saved poster over the whole box the user placed, upright as the
// user sees the page: a clip with a red strip along its right edge shows red just inside the
// box's right side and blue at its left, on a page shown turned a quarter as well; a clip
// filmed upright shows the strip along the bottom.
TEST_F(MediaToolTest, ThePosterFillsThePlacedBoxUprightToItsRightEdge) {
    PELCARO_REQUIRE_CORPUS();
    const QString edge = MakeMedia("edge.mp4",
                                   "-f lavfi -i color=c=blue:size=320x180:rate=10:duration=1,"
                                   "drawbox=x=280:y=0:w=40:h=180:color=red:t=fill -c:v libx264 "
                                   "-pix_fmt yuv420p");
    const QString stored = MakeMedia("edge-wide.mp4",
                                     "-f lavfi -i color=c=blue:size=640x360:rate=10:duration=1,"
                                     "drawbox=x=560:y=0:w=80:h=360:color=red:t=fill -c:v libx264 "
                                     "-pix_fmt yuv420p");
    const QString upright = MakeMedia("edge-upright.mp4", "-c copy -metadata:s:v:0 rotate=270", stored);
    const std::filesystem::path turnedPages = pelcaro_test::NewTempFolder("turned") / "turned.pdf";
    ASSERT_EQ(pelcaro_test::RunTool(
                  {"qpdf", (pelcaro_test::CorpusDir() / kFourPages).string(), "--rotate=+90:1", turnedPages.string()}),
              0);
    struct Probe {
        double across;  // share of the box's width from its left, as the user sees it
        double down;    // share of the box's height from its top
        bool red;
    };
    struct Case {
        const char* name;
        QString clip;
        bool turnedPage;
        QPoint drag;  // the drag's extent from the press; none for a click
        std::vector<Probe> probes;
    } cases[] = {
        {"click", edge, false, {}, {{0.03, 0.5, false}, {0.97, 0.5, true}, {0.97, 0.05, true}, {0.97, 0.95, true}}},
        {"drag", edge, false, {400, 120}, {{0.03, 0.5, false}, {0.97, 0.5, true}, {0.80, 0.5, false}}},
        {"upright clip",
         upright,
         false,
         {},
         {{0.5, 0.03, false}, {0.5, 0.97, true}, {0.03, 0.97, true}, {0.97, 0.97, true}}},
        {"turned page",
         edge,
         true,
         {},
         {{0.03, 0.5, false}, {0.5, 0.95, false}, {0.97, 0.5, true}, {0.97, 0.05, true}}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path copy = pelcaro_test::NewTempFolder("poster") / "poster.pdf";
        pelcaro_test::CopyWritable(c.turnedPage ? turnedPages : pelcaro_test::CorpusDir() / kFourPages, copy);
        OpenFile(copy);
        ChooseWith(MediaInsertTool::kMovieName, Probed(c.clip));
        const QPoint press = At(150, 500);
        if (c.drag.isNull())
            Click(press);
        else
            Drag({press, press + c.drag / 2, press + c.drag});
        const std::vector<IPDF_Annot*> placed = Made(kAnnotRichMedia);
        ASSERT_EQ(placed.size(), 1u) << c.name;
        const IntRect box = DeviceRect(placed.front());
        ASSERT_EQ(document_->Save(), 1);
        const std::filesystem::path png = copy.parent_path() / "page";
        ASSERT_EQ(pelcaro_test::RunTool(
                      {"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", SavedPath(), png.string()}),
                  0);
        const QImage page(QString::fromStdString(png.string() + ".png"));
        ASSERT_FALSE(page.isNull());
        float width = 0;
        float height = 0;
        Item()->GetPageSize(&width, &height);
        for (const Probe& probe : c.probes) {
            const FloatPoint at =
                Item()->DeviceToPagePoint(IntPoint{box.left + static_cast<int>(probe.across * (box.right - box.left)),
                                                   box.top + static_cast<int>(probe.down * (box.bottom - box.top))});
            // At 72 pixels an inch a point is a pixel; a page turned a quarter clockwise puts
            // its bottom edge on the left.
            const QPoint pixel = c.turnedPage ? QPoint(static_cast<int>(at.y), static_cast<int>(at.x))
                                              : QPoint(static_cast<int>(at.x), static_cast<int>(height - at.y));
            const QColor colour = page.pixelColor(pixel);
            const bool red = colour.red() > 180 && colour.blue() < 80;
            const bool blue = colour.blue() > 180 && colour.red() < 80;
            EXPECT_TRUE(probe.red ? red : blue)
                << c.name << " at " << probe.across << "," << probe.down << ": " << colour.name().toStdString();
        }
    }
}

// A sound chosen from the video tool goes to the sound tool and takes a 72-pixel square; a
// converted copy dropped by a right click is removed with its folder.
TEST_F(MediaToolTest, SoundsGoToTheSoundToolAndARightClickDropsAConvertedCopy) {
    PELCARO_REQUIRE_CORPUS();
    const QString tone = MakeMedia("tone.m4a", "-f lavfi -i sine=frequency=440:duration=1 -c:a aac");
    Open(kFourPages, "sound.pdf");
    ChooseWith(MediaInsertTool::kMovieName, Probed(tone));
    ASSERT_EQ(Current(), MediaInsertTool::kSoundName);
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
    ChooseWith(MediaInsertTool::kSoundName, converted);
    ASSERT_TRUE(MediaTool(MediaInsertTool::kSoundName)->HasMedia());
    Send(QEvent::MouseButtonPress, At(200, 300), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    Send(QEvent::MouseButtonRelease, At(200, 300), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(Current(), "Hand");
    EXPECT_FALSE(QFileInfo::exists(*copy));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(*copy).absolutePath()));
    EXPECT_EQ(Made(kAnnotRichMedia).size(), 1u);
}

// The file dialog offers every kind that can be inserted: WebM video and WAV sound are
// listed and read.
TEST_F(MediaToolTest, TheFileDialogListsWebmAndWav) {
    const QString filter = MediaFileFilter();
    const QString patterns = filter.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
    const auto listed = [&patterns](const QString& path) {
        for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (QRegularExpression::fromWildcard(pattern).match(QFileInfo(path).fileName()).hasMatch())
                return true;
        }
        return false;
    };
    const QString clip = MakeMedia("clip.webm", "-f lavfi -i testsrc=size=160x90:rate=10:duration=1 -c:v libvpx");
    const QString tone = MakeMedia("tone.wav", "-f lavfi -i sine=frequency=440:duration=1");
    for (const QString& path : {clip, tone}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(listed(path)) << filter.toStdString();
        Probed(path);
    }
}

// A user who gives no file gets the hand tool back; the size limits.
TEST_F(MediaToolTest, NoFileGivesTheHandBackAndSizesAreJudged) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "none.pdf");
    ChooseWith(MediaInsertTool::kMovieName, std::nullopt);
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

// Playing the video or sound of a rich-media annotation: a press on it (not on a grip, not
// with the eraser) takes the embedded file into the user's private media folder and opens
// the one player, in the page over the annotation or floating under it; the player follows
// its annotation, closes with it, deletes its file, and reports media it cannot play. The
// clips are made here by the ffmpeg command.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QThread>
#include <QWheelEvent>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "annotations/AnnotEdits.h"
#include "annotations/media/MediaPlayerWindow.h"
#include "annotations/media/MediaPlayerKeeper.h"
#include "annotations/media/MediaPlayerLayout.h"
#include "annotations/media/RichMediaExtraction.h"
#include "annotations/media/VideoDockSetting.h"
#include "annotations/tools/EraserTool.h"
#include "pdsdk.h"
#include "support/media_fixtures.h"
#include "tool_view_fixture.h"

namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
// With sound: a computer without a sound device plays the picture alone.
constexpr char kClipArguments[] =
    "-f lavfi -i testsrc=size=320x180:rate=25:duration=3 -f lavfi -i sine=frequency=440:duration=3 "
    "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest";
constexpr char kToneArguments[] = "-f lavfi -i sine=frequency=440:duration=1 -c:a aac";
// Waiting for the player's own threads; far beyond what any of them needs.
constexpr int kPatienceMs = 20000;

class MediaPlayerTest : public tool_test::ToolViewTest {
protected:
    void SetUp() override {
        ToolViewTest::SetUp();
        SetVideosPlayInPage(true);
        Players().SetWarner([this](const QString& text) { warnings_.push_back(text); });
    }
    void TearDown() override {
        Players().Close();
        ToolViewTest::TearDown();
    }
    MediaPlayerKeeper& Players() { return *static_cast<AnnotationModule*>(module_.get())->MediaPlayers(); }
    MediaPlayerWindow* Player() { return Players().Player(); }
    static QString MakeMedia(const std::string& name, const std::string& arguments, const QString& input = {}) {
        return QString::fromStdString(pelcaro_test::MakeMediaFixture(pelcaro_test::NewTempFolder("media-player"), name,
                                                                     arguments, input.toStdString())
                                          .string());
    }
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A rich-media annotation over the page rectangle embedding the file.
    IPDF_Annot* Place(const QString& path, bool isAudio, PageRect r = {100, 500, 260, 590}) {
        const float rect[4] = {r.left, r.bottom, r.right, r.top};
        IPDF_Annot* made = PDSDK_AddRichMediaAnnot(List(), rect, reinterpret_cast<const char16_t*>(path.utf16()),
                                                   nullptr, isAudio ? 1 : 0);
        view_->grab();
        return made;
    }
    QPoint CentreOf(IPDF_Annot* annotation) {
        const IntRect r = DeviceRect(annotation);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Press(QPoint at) {
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseButtonRelease, at);
    }
    QString MediaFolder() const { return QDir::temp().filePath(QStringLiteral("pelcaro-media-%1").arg(geteuid())); }
    static bool WaitFor(const std::function<bool()>& done) {
        QDeadlineTimer deadline(kPatienceMs);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
        return done();
    }

    std::vector<QString> warnings_;
};

TEST(MediaPlayerLayout, SizesPlacesAndTimes) {
    using namespace media_player;
    EXPECT_EQ(InPageRect(QRect(10, 20, 40, 30)), QRect(10, 20, 120, 80));
    EXPECT_EQ(InPageRect(QRect(10, 20, 300, 200)), QRect(10, 20, 300, 200));
    struct SizeCase {
        QSize video;
        QSize client;
    } sizes[] = {{{1920, 1080}, {720, 405 + 44}},
                 {{1080, 1920}, {335, 596 + 44}},
                 {{4000, 100}, {720, 120 + 44}},
                 {{100, 4000}, {240, 596 + 44}},
                 {{0, 0}, {720, 449}}};
    for (const SizeCase& c : sizes)
        EXPECT_EQ(FloatingClientSize(c.video), c.client) << c.video.width() << "x" << c.video.height();
    const QRect work(0, 0, 1600, 1000);
    EXPECT_EQ(KeepInside(QRect(1500, 900, 720, 449), work), QRect(880, 551, 720, 449));
    EXPECT_EQ(KeepInside(QRect(-20, -5, 720, 449), work), QRect(0, 0, 720, 449));
    struct TimeCase {
        double seconds;
        const char* text;
    } times[] = {{-3, "0:00"}, {0.4, "0:00"}, {0.5, "0:01"}, {59.6, "1:00"}, {3599.4, "59:59"}, {3725, "1:02:05"}};
    for (const TimeCase& c : times)
        EXPECT_EQ(FormatMediaTime(c.seconds), QLatin1String(c.text)) << c.seconds;
    const BarRects inPage = LayOutBar(QSize(400, 300), true);
    EXPECT_EQ(inPage.bar, QRect(0, 256, 400, 44));
    EXPECT_EQ(inPage.close.left(), 360);
    EXPECT_EQ(inPage.fullScreen.left(), 326);
    EXPECT_EQ(inPage.mute.left(), 292);
    EXPECT_EQ(inPage.seek, QRect(QPoint(50, 272), QPoint(167, 283)));
    const BarRects floating = LayOutBar(QSize(400, 300), false);
    EXPECT_TRUE(floating.close.isEmpty());
    EXPECT_EQ(floating.fullScreen.left(), 360);
    EXPECT_EQ(LayOutBar(QSize(120, 80), true).seek.width(), 0) << "a narrow bar has no seek bar";
    // The time never runs under the play button: it keeps what room is left, or goes.
    struct NarrowCase {
        int width;
        bool timeShown;
    } narrow[] = {{400, true}, {195, true}, {150, false}, {120, false}};
    for (const NarrowCase& c : narrow) {
        const BarRects bar = LayOutBar(QSize(c.width, 200), true);
        EXPECT_EQ(!bar.time.isEmpty(), c.timeShown) << c.width;
        if (!bar.time.isEmpty()) {
            EXPECT_GT(bar.time.left(), bar.play.right()) << c.width;
            EXPECT_LT(bar.time.right(), bar.mute.left()) << c.width;
        }
    }
    EXPECT_EQ(inPage.time, QRect(QPoint(180, 270), QPoint(283, 285))) << "a wide bar keeps its time where it was";
    EXPECT_DOUBLE_EQ(SeekFraction(inPage.seek, 0), 0.0);
    EXPECT_DOUBLE_EQ(SeekFraction(inPage.seek, 1000), 1.0);
}

// A press on a video plays it in the page over its annotation, from a copy of the embedded
// bytes in the private folder; pressing again brings the same player forward; the player
// follows a scroll and shows frames; deleting the annotation closes it and its file goes.
TEST_F(MediaPlayerTest, APressPlaysTheVideoInThePageAndDeletingItClosesThePlayer) {
    PELCARO_REQUIRE_CORPUS();
    const QString clip = MakeMedia("sounding.mp4", kClipArguments);
    Open(kFourPages, "video.pdf");
    IPDF_Annot* video = Place(clip, false, {100, 560, 130, 580});
    ASSERT_NE(video, nullptr);
    Press(CentreOf(video));
    MediaPlayerWindow* player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->Shows(video));
    EXPECT_TRUE(player->IsInPage());
    EXPECT_EQ(player->parentWidget(), view_.get());
    const IntRect box = DeviceRect(video);
    EXPECT_EQ(player->geometry(), QRect(box.left, box.top, 120, 80)) << "a small annotation gets 120 x 80";
    EXPECT_TRUE(warnings_.empty());

    const QString copy = player->MediaPath();
    EXPECT_EQ(QFileInfo(copy).absolutePath(), MediaFolder());
    EXPECT_EQ(QFileInfo(copy).suffix(), QLatin1String("mp4"));
    EXPECT_EQ(Bytes(copy), Bytes(clip));
    struct stat folder {};
    ASSERT_EQ(stat(QFile::encodeName(MediaFolder()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    Press(CentreOf(video));
    EXPECT_EQ(Player(), player) << "the same annotation keeps its player";

    const QPoint before = CentreOf(video);
    QWheelEvent wheel(QPointF(10, 10), QPointF(view_->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view_.get(), &wheel);
    view_->grab();
    ASSERT_NE(CentreOf(video), before) << "the view scrolled";
    player->RepositionInPage();
    EXPECT_EQ(player->geometry().topLeft(), QPoint(DeviceRect(video).left, DeviceRect(video).top));

    ASSERT_TRUE(WaitFor([&] { return Player() && Player()->FramesShown() > 0; })) << "no frame reached the player";
    EXPECT_EQ(player->LastFrame().size(), QSize(320, 180));

    // Full screen takes it out of the page into a window of its own; leaving puts it back.
    player->SetFullScreen(true);
    EXPECT_TRUE(player->isWindow());
    EXPECT_TRUE(player->windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(player->windowFlags().testFlag(Qt::Tool));
    player->SetFullScreen(false);
    EXPECT_EQ(player->parentWidget(), view_.get());
    EXPECT_TRUE(player->IsInPage());
    EXPECT_EQ(player->geometry().topLeft(), QPoint(DeviceRect(video).left, DeviceRect(video).top));

    ASSERT_TRUE(document_->IsSelected(video)) << "the press selected it as well";
    DeleteSelectedAnnotations(services_.host, document_.get(), view_.get());
    EXPECT_EQ(Player(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// With "play in a floating window" chosen a video plays in a window of its own under the
// annotation, sized to the picture once a frame came; a sound always plays floating. The
// eraser never plays, nor does a press on a grip of the selected annotation.
TEST_F(MediaPlayerTest, FloatingVideosSoundsAndPressesThatDoNotPlay) {
    PELCARO_REQUIRE_CORPUS();
    const QString clip = MakeMedia("sounding.mp4", kClipArguments);
    const QString tone = MakeMedia("tone.m4a", kToneArguments);
    Open(kFourPages, "floating.pdf");
    IPDF_Annot* video = Place(clip, false);
    IPDF_Annot* sound = Place(tone, true, {300, 300, 336, 336});

    Choose(EraserTool::kName);
    Press(CentreOf(video));
    EXPECT_EQ(Player(), nullptr) << "the eraser played the video";
    Choose("Hand");

    SetVideosPlayInPage(false);
    Press(CentreOf(video));
    ASSERT_NE(Player(), nullptr);
    EXPECT_FALSE(Player()->IsInPage());
    EXPECT_TRUE(Player()->isWindow());
    const IntRect box = DeviceRect(video);
    // Under the annotation, moved as little as needed to stay on the screen.
    const QRect under(view_->mapToGlobal(QPoint(box.left, box.bottom + media_player::kGapBelowAnnotation)),
                      media_player::kFloatingVideoSize);
    EXPECT_EQ(Player()->geometry().topLeft(),
              media_player::KeepInside(under, view_->screen()->availableGeometry()).topLeft());
    ASSERT_TRUE(WaitFor([&] { return Player() && Player()->FramesShown() > 0; }));
    EXPECT_EQ(Player()->size(), QSize(720, 405 + media_player::kBarHeight));

    // The video is selected now: its bottom-right grip resizes it and leaves the player alone.
    Players().Close();
    ASSERT_TRUE(document_->IsSelected(video));
    Mouse(QEvent::MouseButtonPress, QPoint(box.right - 1, box.bottom - 1));
    Mouse(QEvent::MouseButtonRelease, QPoint(box.right - 1, box.bottom - 1));
    EXPECT_EQ(Player(), nullptr) << "a press on a grip played the video";

    SetVideosPlayInPage(true);
    Press(CentreOf(sound));
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(Player()->Shows(sound)) << "another annotation takes the player over";
    EXPECT_FALSE(Player()->IsInPage()) << "sounds play floating";
    EXPECT_EQ(Player()->size(), media_player::kFloatingSoundSize);
    EXPECT_EQ(QFileInfo(Player()->MediaPath()).suffix(), QLatin1String("m4a"));
    EXPECT_TRUE(warnings_.empty());
}

// A clip filmed upright, inserted, saved and opened again, plays from the reopened file turned
// as it was filmed: its frames come upright (taller than wide) with the strip along the right
// of the stored picture shown along the bottom, in the page and in a floating window sized to
// the upright picture.
TEST_F(MediaPlayerTest, AReopenedClipFilmedUprightPlaysUpright) {
    PELCARO_REQUIRE_CORPUS();
    const QString stored = MakeMedia("strip.mp4",
                                     "-f lavfi -i color=c=blue:size=640x360:rate=25:duration=2,"
                                     "drawbox=x=560:y=0:w=80:h=360:color=red:t=fill -c:v libx264 "
                                     "-pix_fmt yuv420p");
    const QString upright = MakeMedia("upright.mp4", "-c copy -metadata:s:v:0 rotate=270", stored);
    Open(kFourPages, "upright.pdf");
    ASSERT_NE(Place(upright, false, {100, 400, 190, 560}), nullptr);
    ASSERT_EQ(document_->Save(), 1);
    OpenFile(SavedPath());
    const std::vector<IPDF_Annot*> videos = Made(kAnnotRichMedia);
    ASSERT_EQ(videos.size(), 1u);
    for (const bool inPage : {true, false}) {
        SetVideosPlayInPage(inPage);
        Press(CentreOf(videos.front()));
        ASSERT_NE(Player(), nullptr) << inPage;
        EXPECT_EQ(Bytes(Player()->MediaPath()), Bytes(upright)) << inPage;
        ASSERT_TRUE(WaitFor([&] { return Player() && Player()->FramesShown() > 0; })) << inPage;
        const QImage frame = Player()->LastFrame();
        ASSERT_EQ(frame.size(), QSize(360, 640)) << inPage;
        EXPECT_GT(frame.pixelColor(180, 630).red(), 180) << inPage << " the strip is not along the bottom";
        EXPECT_GT(frame.pixelColor(340, 300).blue(), 180) << inPage << " the strip is still on the right";
        if (!inPage) {
            EXPECT_LT(Player()->width(), Player()->height() - media_player::kBarHeight) << "the window is not upright";
        }
        Players().Close();
    }
    EXPECT_TRUE(warnings_.empty());
}

// The extension the document names is used only when it is letters and digits: a hostile
// one writes nothing outside the private folder. A clip cut short is reported, its window
// closes and its copy goes.
TEST_F(MediaPlayerTest, HostileExtensionsStayInTheFolderAndDamagedClipsAreReported) {
    PELCARO_REQUIRE_CORPUS();
    const QString clip = MakeMedia("sounding.mp4", kClipArguments);
    const QString cut = QFileInfo(clip).absoluteDir().filePath(QStringLiteral("cut.mp4"));
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes(clip).left(1500));
    }
    Open(kFourPages, "damaged.pdf");
    IPDF_Annot* video = Place(clip, false);
    const QString base = QString::fromStdString(pelcaro_test::NewTempFolder("hostile").string());
    for (const char* extension : {"../../x", "/etc/x", "mp4/../../y", "a b"}) {
        const std::optional<QString> path =
            ExtractRichMediaToScratch(video->GetDict(), RichMediaKind{false, QString::fromLatin1(extension)}, base);
        ASSERT_TRUE(path) << extension;
        EXPECT_EQ(QFileInfo(*path).absolutePath(),
                  QDir(base).filePath(QStringLiteral("pelcaro-media-%1").arg(geteuid())))
            << extension;
        EXPECT_EQ(QFileInfo(*path).suffix(), QLatin1String("bin")) << extension;
    }
    EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1)
        << "only the private folder is made";

    IPDF_Annot* damaged = Place(cut, false, {300, 300, 460, 390});
    Press(CentreOf(damaged));
    ASSERT_NE(Player(), nullptr);
    const QString copy = Player()->MediaPath();
    ASSERT_TRUE(WaitFor([&] { return !warnings_.empty(); })) << "the damaged clip was not reported";
    EXPECT_TRUE(warnings_.front().startsWith(QLatin1String("Cannot play this media.")));
    EXPECT_TRUE(WaitFor([&] { return Player() == nullptr; }));
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// Playing moves the position on; the end pauses and marks the end, and playing again starts
// over; the wheel sets the volume, muting at 0.
TEST_F(MediaPlayerTest, PlayingAdvancesEndsAndRestartsAndTheWheelSetsTheVolume) {
    PELCARO_REQUIRE_CORPUS();
    const QString clip =
        MakeMedia("short.mp4", "-f lavfi -i testsrc=size=160x120:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
    Open(kFourPages, "ends.pdf");
    IPDF_Annot* video = Place(clip, false);
    Press(CentreOf(video));
    MediaPlayerWindow* player = Player();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !Player() || Player()->Position() > 0.2; }));
    ASSERT_EQ(Player(), player) << "the player closed while playing";
    ASSERT_GT(player->Position(), 0.2) << "the position never moved";
    ASSERT_TRUE(WaitFor([&] { return Player() && Player()->HasEnded(); })) << "the end never came";
    EXPECT_FALSE(player->IsPlaying());
    player->TogglePlayPause();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FALSE(player->HasEnded());
    EXPECT_LT(player->Position(), 0.5);

    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(5, 5), QPointF(player->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(player, &event);
    };
    wheel(120);
    EXPECT_EQ(player->Volume(), 100);
    EXPECT_FALSE(player->IsMuted());
    for (int i = 0; i < 19; ++i)
        wheel(-120);
    EXPECT_EQ(player->Volume(), 5);
    wheel(-120);
    EXPECT_EQ(player->Volume(), 0);
    EXPECT_TRUE(player->IsMuted());
    wheel(0);
    EXPECT_EQ(player->Volume(), 0);
    wheel(120);
    EXPECT_FALSE(player->IsMuted());
}

}  // namespace

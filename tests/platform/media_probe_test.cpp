// Probing video and sound files made here by the ffmpeg command: what each holds (picture
// size as shown, codec, turn, length), the poster of the first frame, and files that are not
// media or are cut short.
#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <string>

#include "platform/media/MediaProbe.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"

namespace {

using platform::FourCc;
using platform::MediaProbeInfo;

class MediaProbeTest : public testing::Test {
protected:
    static void SetUpTestSuite() { folder_ = pelcaro_test::NewTempFolder("media-probe"); }

    // Makes the fixture with ffmpeg from the input arguments and the output arguments.
    static QString Make(const std::string& name, const std::string& arguments, const QString& input = {}) {
        return QString::fromStdString(
            pelcaro_test::MakeMediaFixture(folder_, name, arguments, input.toStdString()).string());
    }

    // Stored 1920 wide and 1080 high, with a display matrix that turns it a quarter clockwise
    // (as a telephone held upright writes it), shown 1080 wide and 1920 high.
    static QString Portrait() {
        const QString stored = Make(
            "landscape.mp4", "-f lavfi -i testsrc=size=1920x1080:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
        return Make("portrait.mp4", "-c copy -metadata:s:v:0 rotate=270", stored);
    }

    static std::filesystem::path folder_;
};

std::filesystem::path MediaProbeTest::folder_;

constexpr char kTestVideo[] = "-f lavfi -i testsrc=size=320x240:rate=25:duration=2 ";
constexpr char kTone[] = "-f lavfi -i sine=frequency=440:duration=2 ";

TEST_F(MediaProbeTest, EachFixtureTellsItsPictureCodecTurnAndLength) {
    struct Case {
        const char* name;
        std::string arguments;
        bool audioOnly;
        int width;
        int height;
        uint32_t codec;
        int rotation;
    } cases[] = {
        {"h264.mp4", std::string(kTestVideo) + "-c:v libx264 -pix_fmt yuv420p", false, 320, 240,
         FourCc('H', '2', '6', '4'), 0},
        {"vp9.webm", std::string(kTestVideo) + "-c:v libvpx-vp9 -deadline realtime", false, 320, 240,
         FourCc('V', 'P', '9', '0'), 0},
        {"hevc.mp4", std::string(kTestVideo) + "-c:v libx265 -x265-params log-level=error", false, 320, 240,
         FourCc('H', 'E', 'V', 'C'), 0},
        {"tone.mp3", std::string(kTone) + "-c:a libmp3lame", true, 0, 0, 0, 0},
        {"tone.m4a", std::string(kTone) + "-c:a aac", true, 0, 0, 0, 0},
        {"portrait.mp4", "", false, 1080, 1920, FourCc('H', '2', '6', '4'), 90},
    };
    for (const Case& c : cases) {
        MediaProbeInfo info;
        const QString path = c.arguments.empty() ? Portrait() : Make(c.name, c.arguments);
        ASSERT_TRUE(platform::ProbeMediaFile(path, false, 0, &info)) << c.name;
        EXPECT_TRUE(info.valid) << c.name;
        EXPECT_EQ(info.audioOnly, c.audioOnly) << c.name;
        EXPECT_EQ(info.width, c.width) << c.name;
        EXPECT_EQ(info.height, c.height) << c.name;
        EXPECT_EQ(info.codec, c.codec) << c.name;
        EXPECT_EQ(info.rotation, c.rotation) << c.name;
        EXPECT_NEAR(info.duration, c.name == std::string("portrait.mp4") ? 1.0 : 2.0, 0.15) << c.name;
    }
}

// The poster is the first frame turned as shown and no wider than asked.
TEST_F(MediaProbeTest, ThePosterIsTheFirstFrameTurnedAndNarrowed) {
    MediaProbeInfo info;
    QImage poster;
    ASSERT_TRUE(platform::ProbeMediaFile(Make("h264.mp4", std::string(kTestVideo) + "-c:v libx264 -pix_fmt yuv420p"),
                                         true, 160, &info, &poster));
    ASSERT_FALSE(poster.isNull());
    EXPECT_EQ(poster.size(), QSize(160, 120));
    QImage portrait;
    ASSERT_TRUE(platform::ProbeMediaFile(Portrait(), true, 0, &info, &portrait));
    EXPECT_EQ(portrait.size(), QSize(1080, 1920));
    // A red strip down the stored picture's right side is shown along the bottom once turned.
    const QString stored = Make("strip.mp4",
                                "-f lavfi -i color=c=blue:size=640x360:rate=25:duration=1,"
                                "drawbox=x=560:y=0:w=80:h=360:color=red:t=fill -c:v libx264 -pix_fmt yuv420p");
    QImage turned;
    ASSERT_TRUE(platform::ProbeMediaFile(Make("strip-upright.mp4", "-c copy -metadata:s:v:0 rotate=270", stored), true,
                                         0, &info, &turned));
    ASSERT_EQ(turned.size(), QSize(360, 640));
    struct Spot {
        QPoint at;
        QRgb colour;
    } spots[] = {{{180, 630}, qRgb(255, 0, 0)},
                 {{5, 630}, qRgb(255, 0, 0)},
                 {{180, 10}, qRgb(0, 0, 255)},
                 {{355, 300}, qRgb(0, 0, 255)}};
    for (const Spot& spot : spots) {
        const QColor seen = turned.pixelColor(spot.at);
        EXPECT_NEAR(seen.red(), qRed(spot.colour), 40) << spot.at.x() << "," << spot.at.y();
        EXPECT_NEAR(seen.blue(), qBlue(spot.colour), 40) << spot.at.x() << "," << spot.at.y();
    }
    // A sound has no poster.
    QImage none;
    ASSERT_TRUE(
        platform::ProbeMediaFile(Make("tone.mp3", std::string(kTone) + "-c:a libmp3lame"), true, 0, &info, &none));
    EXPECT_TRUE(none.isNull());
}

// A file that is no media, a missing one and a clip cut to a tenth fail cleanly or probe what
// is left, never crash.
TEST_F(MediaProbeTest, BrokenFilesFailWithoutACrash) {
    MediaProbeInfo info;
    const QString text = QString::fromStdString((folder_ / "notes.txt").string());
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a movie at all\n");
    file.close();
    EXPECT_FALSE(platform::ProbeMediaFile(text, true, 0, &info));
    EXPECT_FALSE(info.valid);
    EXPECT_FALSE(platform::ProbeMediaFile(QString::fromStdString((folder_ / "missing.mp4").string()), false, 0, &info));
    EXPECT_FALSE(platform::ProbeMediaFile(QString(), false, 0, &info));

    const QString whole = Make("cut-source.mp4", std::string(kTestVideo) + "-c:v libx264 -pix_fmt yuv420p");
    const QString cut = QString::fromStdString((folder_ / "cut.mp4").string());
    QFile source(whole);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    QFile target(cut);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(bytes.left(bytes.size() / 10));
    target.close();
    QImage poster;
    platform::ProbeMediaFile(cut, true, 0, &info, &poster);
    SUCCEED();
}

TEST(MediaTexts, CodecNames) {
    struct Case {
        uint32_t code;
        const char* text;
    } cases[] = {
        {0, ""},
        {FourCc('H', '2', '6', '4'), "H.264 / AVC"},
        {FourCc('H', 'E', 'V', 'S'), "HEVC / H.265"},
        {FourCc('V', 'P', '9', '0'), "VP9"},
        {FourCc('m', 'p', '4', 'v'), "MPEG-4 Visual"},
        {FourCc('X', 'Y', '\x01', 'Z'), "XY?Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::CodecDisplayName(c.code), QString::fromLatin1(c.text)) << c.text;
    EXPECT_TRUE(platform::IsH264Codec(0x34363248));
    EXPECT_TRUE(platform::IsHevcCodec(FourCc('H', 'E', 'V', 'C')));
    EXPECT_FALSE(platform::IsHevcCodec(FourCc('H', '2', '6', '4')));
}

}  // namespace

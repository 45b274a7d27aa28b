// Converting videos made here by the ffmpeg command to H.264: the output read back by ffprobe
// (codec, size, sound), the size and bit-rate plan, a cancelled conversion that leaves nothing
// behind, and the folders the converted copies live in.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/media/MediaScratch.h"
#include "platform/media/Transcode.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

// The folder is shared by all tests of the suite, so the fixture files made in it carry different
// names. Converted copies go to the media folder obtained for that same folder.
class TranscodeTest : public testing::Test {
protected:
    static void SetUpTestSuite() { folder_ = pelcaro_test::NewTempFolder("transcode"); }

    // The optional input is an existing file for ffmpeg to work from; left empty, the arguments
    // name their own generated sources.
    static QString Make(const std::string& name, const std::string& arguments, const QString& input = {}) {
        return QString::fromStdString(
            pelcaro_test::MakeMediaFixture(folder_, name, arguments, input.toStdString()).string());
    }

    static QString MediaFolder() {
        const std::optional<QString> folder = platform::PrivateMediaFolder(QString::fromStdString(folder_.string()));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one. A failure is recorded and an empty path goes on to the
        // caller.
        EXPECT_TRUE(folder);
        return folder.value_or(QString());
    }

    // ffprobe's streams of the file.
    static QJsonArray Streams(const QString& path) {
        std::string json;
        EXPECT_EQ(pelcaro_test::RunTool({"ffprobe", "-v", "error", "-show_streams", "-of", "json", path.toStdString()},
                                        &json),
                  0);
        return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["streams"].toArray();
    }

    static std::filesystem::path folder_;
};

std::filesystem::path TranscodeTest::folder_;

TEST(TranscodePlan, SizesAndBitRatesFollowTheShownPicture) {
    // 3840 by 2160 is halved, and 1920 * 1080 * 4 = 8,294,400 is held to 8,000,000. A quarter turn
    // shows 1920 by 1080 as 1080 by 1920; fitted to 1080 high, the width is 607.5, which becomes
    // 608, and 608 * 1080 * 4 = 2,626,560. For 320 by 240 the same product is 307,200, so the
    // floor of 1,500,000 holds. A side never goes below 16.
    struct Case {
        int width, height, rotation;
        platform::TranscodeSize expected;
    } cases[] = {
        {3840, 2160, 0, {1920, 1080, 8'000'000}},
        {1920, 1080, 90, {608, 1080, 2'626'560}},
        {1920, 1080, 270, {608, 1080, 2'626'560}},
        {320, 240, 0, {320, 240, 1'500'000}},
        {7, 5, 0, {16, 16, 1'500'000}},
    };
    for (const Case& c : cases) {
        const platform::TranscodeSize size = platform::PlanTranscodeSize(c.width, c.height, c.rotation);
        EXPECT_EQ(size.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.expected.height) << c.width << "x" << c.height;
        EXPECT_EQ(size.bitRate, c.expected.bitRate) << c.width << "x" << c.height;
    }
}

// Each source comes out as H.264 at the planned size, with AAC sound when it had sound and
// without a sound stream when it had none; a clip filmed upright comes out upright.
TEST_F(TranscodeTest, SourcesComeOutAsH264AtThePlannedSize) {
    // Both sources already fit the planned limits, so the expected sizes are their own and nothing
    // is enlarged.
    struct Case {
        const char* name;
        std::string arguments;
        int width, height;
        bool sound;
    } cases[] = {
        {"vp9-tone.webm",
         "-f lavfi -i testsrc=size=320x240:rate=25:duration=1 -f lavfi -i sine=frequency=440:duration=1 "
         "-c:v libvpx-vp9 -deadline realtime -c:a libopus",
         320, 240, true},
        {"hevc-silent.mp4",
         "-f lavfi -i testsrc=size=640x360:rate=20:duration=1 -c:v libx265 -x265-params log-level=error", 640, 360,
         false},
    };
    for (const Case& c : cases) {
        const std::optional<QString> output =
            platform::MakeTranscodeOutputPath(MediaFolder(), QString::fromLatin1(c.name));
        ASSERT_TRUE(output);
        platform::TranscodeJob job;
        ASSERT_TRUE(platform::TranscodeToH264(Make(c.name, c.arguments), *output, job))
            << c.name << " " << job.error.toStdString();
        EXPECT_EQ(job.progress, 1000);
        const QJsonArray streams = Streams(*output);
        // The count shows that a silent source gains no empty sound stream. As an ASSERT it also
        // guards the access to the second stream below.
        ASSERT_EQ(streams.size(), c.sound ? 2 : 1) << c.name;
        const QJsonObject video = streams[0].toObject();
        EXPECT_EQ(video["codec_name"].toString(), QStringLiteral("h264")) << c.name;
        EXPECT_EQ(video["width"].toInt(), c.width) << c.name;
        EXPECT_EQ(video["height"].toInt(), c.height) << c.name;
        if (c.sound) {
            EXPECT_EQ(streams[1].toObject()["codec_name"].toString(), QStringLiteral("aac")) << c.name;
        }
        platform::CleanupTranscodeFiles(*output);
        // The output was the only file in its folder, so cleaning it up takes the folder along.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(*output).absolutePath())) << c.name;
    }
}

// A 1920 by 1080 clip shown after a quarter turn comes out 608 by 1080 and carries no turn.
TEST_F(TranscodeTest, AnUprightClipIsTurnedInThePicture) {
    const QString stored =
        Make("landscape.mp4", "-f lavfi -i testsrc=size=1920x1080:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
    // Copying the stream leaves the stored picture at 1920 by 1080 and adds only the note that it
    // is to be shown turned. The conversion has to turn the pixels itself.
    const QString portrait = Make("portrait.mp4", "-c copy -metadata:s:v:0 rotate=270", stored);
    const std::optional<QString> output = platform::MakeTranscodeOutputPath(MediaFolder(), portrait);
    ASSERT_TRUE(output);
    platform::TranscodeJob job;
    ASSERT_TRUE(platform::TranscodeToH264(portrait, *output, job)) << job.error.toStdString();
    const QJsonObject video = Streams(*output)[0].toObject();
    EXPECT_EQ(video["width"].toInt(), 608);
    EXPECT_EQ(video["height"].toInt(), 1080);
    // Side data is where ffprobe lists a turn. If one were left, a player would turn the already
    // upright picture a second time.
    EXPECT_TRUE(video["side_data_list"].toArray().isEmpty());
    platform::CleanupTranscodeFiles(*output);
}

// Cancelled at once or half way, or failing on a cut source, a conversion leaves neither its file nor its
// folder; the worker is joined before its job goes.
TEST_F(TranscodeTest, ACancelledOrFailedConversionLeavesNothing) {
    // Twenty seconds of video, so that the conversion lasts long enough to be caught half way.
    const QString source =
        Make("long.mp4", "-f lavfi -i testsrc=size=640x480:rate=25:duration=20 -c:v libx264 -pix_fmt yuv420p");
    const std::optional<QString> output = platform::MakeTranscodeOutputPath(MediaFolder(), source);
    ASSERT_TRUE(output);
    {
        platform::TranscodeWorker worker(source, *output);
        // Cancelled right after the start, perhaps before any work was done; the state must still
        // be Cancelled, and no error text is set, since the user's own stop is not a failure.
        worker.Cancel();
        worker.Join();
        EXPECT_EQ(worker.Job().state, static_cast<int>(platform::TranscodeState::Cancelled));
        EXPECT_TRUE(worker.Job().error.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(*output));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(*output).absolutePath()));

    // Cancelled half way, once the copy is being written.
    const std::optional<QString> halfway = platform::MakeTranscodeOutputPath(MediaFolder(), source);
    // A new path is needed because the first cancelled conversion took its folder with it.
    ASSERT_TRUE(halfway);
    {
        platform::TranscodeWorker worker(source, *halfway);
        const auto started = std::chrono::steady_clock::now();
        // Waits for both signs: progress above 0 shows that converting has begun, and the file
        // shows that there is something to remove. The loop also ends when the worker finishes or
        // after 60 seconds, so it cannot hang.
        while (!(worker.Job().progress > 0 && QFileInfo::exists(*halfway)) && !worker.Finished() &&
               std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(worker.Finished()) << "the conversion ended before it could be cancelled";
        ASSERT_TRUE(QFileInfo::exists(*halfway));
        worker.Cancel();
        // Join comes before the state is read and before the files are looked for, as the worker
        // may still be writing or removing them until it ends.
        worker.Join();
        EXPECT_EQ(worker.Job().state, static_cast<int>(platform::TranscodeState::Cancelled));
    }
    EXPECT_FALSE(QFileInfo::exists(*halfway));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(*halfway).absolutePath()));

    QFile whole(source);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QString cut = QString::fromStdString((folder_ / "cut.mp4").string());
    QFile part(cut);
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    // Keeps the first twentieth of the file. By default ffmpeg writes the index of an MP4 at its
    // end, so the cut file lacks what is needed to read it.
    part.write(whole.read(whole.size() / 20));
    // Closed before converting, so that the bytes are in the file and not still in the write
    // buffer.
    part.close();
    const std::optional<QString> second = platform::MakeTranscodeOutputPath(MediaFolder(), cut);
    ASSERT_TRUE(second);
    platform::TranscodeJob job;
    EXPECT_FALSE(platform::TranscodeToH264(cut, *second, job));
    // Unlike a cancelled conversion, a failed one must say why.
    EXPECT_FALSE(job.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(*second).absolutePath()));
}

TEST_F(TranscodeTest, OutputFoldersAreNewEachTimeAndCleanedWhenEmpty) {
    const QString media = MediaFolder();
    // The same source name twice has to give two folders, so that one conversion cannot overwrite
    // the other's output or remove it when cleaning up.
    const std::optional<QString> a = platform::MakeTranscodeOutputPath(media, QStringLiteral("/x/clip.webm"));
    const std::optional<QString> b = platform::MakeTranscodeOutputPath(media, QStringLiteral("/x/clip.webm"));
    const std::optional<QString> dotted = platform::MakeTranscodeOutputPath(media, QStringLiteral("/x/.mp4"));
    ASSERT_TRUE(a && b && dotted);
    EXPECT_NE(QFileInfo(*a).absolutePath(), QFileInfo(*b).absolutePath());
    EXPECT_EQ(QFileInfo(*a).fileName(), QStringLiteral("clip.mp4"));
    // A name that is nothing but an ending is kept whole and gets the new ending added, where
    // clip.webm has its ending replaced.
    EXPECT_EQ(QFileInfo(*dotted).fileName(), QStringLiteral(".mp4.mp4"));
    // A file directly in the media folder goes alone; a trans_ folder goes once empty.
    const QString loose = QDir(media).filePath(QStringLiteral("loose.mp4"));
    // Opening a temporary QFile for writing creates an empty file, which is closed again at the
    // end of the statement.
    QFile(loose).open(QIODevice::WriteOnly);
    platform::CleanupTranscodeFiles(loose);
    EXPECT_FALSE(QFileInfo::exists(loose));
    EXPECT_TRUE(QFileInfo::exists(media));
    QFile(*a).open(QIODevice::WriteOnly);
    // A second file in the folder of a: the first cleanup must then remove only its own file and
    // leave the folder, and the second cleanup removes both the last file and the folder.
    QFile(QFileInfo(*a).absolutePath() + QStringLiteral("/other")).open(QIODevice::WriteOnly);
    platform::CleanupTranscodeFiles(*a);
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(*a).absolutePath()));
    platform::CleanupTranscodeFiles(QFileInfo(*a).absolutePath() + QStringLiteral("/other"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(*a).absolutePath()));
}

}  // namespace

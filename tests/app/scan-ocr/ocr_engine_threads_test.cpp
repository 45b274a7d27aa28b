// The recogniser works on the calling thread alone: its parallel loops ask for threads of
// their own, which on a busy desktop spin against each other and every other program.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <dirent.h>

#include <thread>
#include <vector>

#include "app/ui/qt_app.h"
#include "platform/ocr/OcrEngineWrapper.h"

namespace {

int ThreadsOfThisProcess() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

TEST(OcrEngineThreads, RecognitionStartsNoThreads) {
    EnsureQtApplication();
    QImage page(1200, 300, QImage::Format_ARGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(48);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(40, 120, QStringLiteral("Recognition runs alone"));
        painter.drawText(40, 220, QStringLiteral("on the calling thread"));
    }
    int before = 0, after = 0;
    bool recognised = false;
    QString text;
    // A fresh thread, so that no earlier recognition in this program has left a pool behind.
    std::thread([&] {
        OcrEngineWrapper engine;
        QString error;
        ASSERT_TRUE(engine.Create(QStringLiteral("en-US"), error)) << error.toStdString();
        before = ThreadsOfThisProcess();
        std::vector<OcrTextLine> lines;
        recognised =
            engine.Recognize(page.constBits(), page.width(), page.height(), int(page.bytesPerLine()), lines, error);
        after = ThreadsOfThisProcess();
        for (const OcrTextLine& line : lines)
            text += line.text + QLatin1Char(' ');
    }).join();
    ASSERT_TRUE(recognised);
    EXPECT_TRUE(text.contains(QStringLiteral("alone"))) << text.toStdString();
    EXPECT_EQ(after, before);
}

}  // namespace

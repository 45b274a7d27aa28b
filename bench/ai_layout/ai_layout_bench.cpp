// Layout time of the assistant's two largest drawings, each beside Qt's Markdown reader laying
// out the same content (what a plain Markdown view of it would cost), run in turn A B A B:
//   - a 100 KB answer of headings, lists, quotes, code and emphasis, written into the
//     transcript and laid out at a panel's width;
//   - a 2,000-node mind map (40 branches of 49 leaves each) laid out, and laid out and drawn
//     once over a view-sized image as a repaint does, beside the same tree as a nested list.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <cstdio>
#include <vector>

#include "ai/mindmap/MindMapLayout.h"
#include "ai/mindmap/MindMapPainter.h"
#include "ai/transcript/TranscriptWriter.h"
#include "support/interleaved_ratio.h"

namespace {

constexpr int kAnswerBytes = 100 * 1024;
constexpr int kPanelWidth = 360;
constexpr int kBranches = 40;
constexpr int kLeavesPerBranch = 49;
constexpr QSize kViewSize(1200, 800);

QString LongAnswer() {
    const QString section = QStringLiteral(
        "## Section heading\n"
        "The **report** says that *revenue* grew in the `north` region, see [the table](https://example.invalid).\n"
        "- first point with **bold** text\n"
        "- second point with *emphasis*\n"
        "1. numbered step\n"
        "2. another step\n"
        "> a quoted remark that runs on for a while to wrap over several lines of the panel\n"
        "```\ncode line one\ncode line two\n```\n"
        "A closing paragraph that is long enough to wrap across the width of the panel at least twice.\n\n");
    QString answer;
    while (answer.toUtf8().size() < kAnswerBytes)
        answer += section;
    return answer;
}

std::vector<MindMapItem> LargeTree() {
    std::vector<MindMapItem> items;
    for (int branch = 0; branch < kBranches; ++branch) {
        const QString id = QStringLiteral("b%1").arg(branch);
        items.push_back({id, QStringLiteral("Branch %1").arg(branch), QString()});
        for (int leaf = 0; leaf < kLeavesPerBranch; ++leaf)
            items.push_back({id + QStringLiteral("-%1").arg(leaf),
                             QStringLiteral("Leaf %1 of branch %2").arg(leaf).arg(branch), id});
    }
    return items;
}

QString TreeAsList(const std::vector<MindMapItem>& items) {
    QString list = QStringLiteral("# Root\n");
    for (const MindMapItem& item : items)
        list += (item.parentId.isEmpty() ? QStringLiteral("- ") : QStringLiteral("    - ")) + item.label + u'\n';
    return list;
}

bool LaidOut(QTextDocument& document) {
    document.setTextWidth(kPanelWidth);
    return document.size().height() > 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int rounds = bench::RoundsFromArguments(argc, argv);

    TranscriptEntry entry;
    entry.ask = QStringLiteral("Tell me everything.");
    entry.answer = LongAnswer();
    const std::vector<TranscriptEntry> entries{entry};
    bench::CompareInterleaved(
        "100 KB answer laid out: transcript / Qt Markdown", bench::Kind::kInProcess,
        [&] {
            QTextDocument document;
            WriteTranscript(document, entries);
            return LaidOut(document);
        },
        [&] {
            QTextDocument document;
            document.setMarkdown(entry.answer);
            return LaidOut(document);
        },
        rounds);

    const std::vector<MindMapItem> items = LargeTree();
    const QString list = TreeAsList(items);
    std::printf("mind map: %zu nodes\n", items.size() + 1);
    bench::CompareInterleaved(
        "2,000-node mind map laid out: layout only / Qt Markdown list", bench::Kind::kInProcess,
        [&] { return BuildMindMap(QStringLiteral("Root"), items).maxRow > 0; },
        [&] {
            QTextDocument document;
            document.setMarkdown(list);
            return LaidOut(document);
        },
        rounds);
    bench::CompareInterleaved(
        "2,000-node mind map laid out and drawn: view repaint / Qt Markdown list", bench::Kind::kInProcess,
        [&] {
            const MindMapLayout layout = BuildMindMap(QStringLiteral("Root"), items);
            QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);
            image.fill(mindmap::kBackground);
            QPainter painter(&image);
            DrawMindMapTree(painter, layout, application.font());
            return !image.isNull();
        },
        [&] {
            QTextDocument document;
            document.setMarkdown(list);
            return LaidOut(document);
        },
        rounds);
    return 0;
}

// The text selection and Hand tools in a page view driven without a screen: text dragged
// across pages is what pdftotext reads in that region and the current page's part is copied,
// the selection follows the drag back up, select-all copies the page, a document without the
// copy right keeps the clipboard as it was, and a Hand drag away from text scrolls by exactly
// the drag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IPDF_PageText.h"
#include "IPDF_Viewer.h"
#include "app/view/view_test_support.h"
#include "support/test_env.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/SelectTextModule.h"

namespace {

constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
constexpr char kOutline[] = "006-pdflatex-outline/pdflatex-outline.pdf";

// The client point over the middle of a character, and the character's middle in page space.
struct CharPlace {
    QPoint client;
    float pageY = 0;
    float pageBottom = 0;  // the bottom of its box, below the line's base line
};

// The region of a page that pdftotext reads: -x -y -W -H at 72 pixels per inch (whole
// points, measured from the page's top-left corner). It takes the words whose base line lies
// in the region: from the middle of a line down, or down to the bottom of a line's boxes,
// that line is in and its neighbour is not.
QString PdftotextRegion(const QString& file, int pageIndex, double top, double height) {
    const auto whole = [](double value) { return QString::number(qRound(value)); };
    const QString page = QString::number(pageIndex + 1);
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-f"), page, QStringLiteral("-l"), page, QStringLiteral("-r"), QStringLiteral("72"),
                   QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"), whole(top), QStringLiteral("-W"),
                   QStringLiteral("10000"), QStringLiteral("-H"), whole(height), QStringLiteral("-enc"),
                   QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text without any white space: the engine ends lines with CR LF where pdftotext uses
// LF and a form feed after the page.
std::string Squeezed(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text.toStdString();
}

class TextToolsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { view_test::StartQtEngineAndTheme(); }

    TextToolsTest() {
        services_.host.InstallDefaultHandlers();
        module_.SetHost(&services_.host);
        module_.Init();
    }

    ~TextToolsTest() override {
        services_.host.SetCurrentToolByName("Hand", 1);
        view_.reset();
        document_.reset();
    }

    void Open(const QString& path, QSize size, double zoom) {
        view_.reset();
        document_ = view_test::OpenDocument(path, services_);
        ASSERT_TRUE(document_);
        view_ = std::make_unique<PdfView>(document_.get(), services_.host);
        view_->resize(size);
        view_->OnInitialUpdate();
        view_->SetZoom(kZoomCustom, zoom);
        view_->grab();
    }

    // The middle of the first character of a line (fromEnd: the last one before the line
    // break), lines counted from 0 on the page.
    CharPlace LineEdge(int pageIndex, int line, bool fromEnd) {
        PageViewItem* item = view_->GetPageItem(pageIndex);
        IPDF_PageText* text = item ? item->GetPageText() : nullptr;
        EXPECT_TRUE(text);
        if (!text)
            return {};
        // Line starts: index 0 and every character after a generated line break.
        std::vector<int> starts{0};
        const int count = text->CountChars();
        for (int i = 0; i < count; ++i) {
            PageCharInfo info{};
            text->GetCharInfo(i, &info);
            if (info.flag == kPageCharGenerated && info.unicode == u'\n')
                starts.push_back(i + 1);
        }
        EXPECT_LT(line + 1, static_cast<int>(starts.size()));
        int index = starts[static_cast<size_t>(line)];
        if (fromEnd) {
            index = starts[static_cast<size_t>(line) + 1] - 1;
            for (PageCharInfo info{}; index > 0; --index) {
                text->GetCharInfo(index, &info);
                if (info.flag != kPageCharGenerated && info.unicode != u' ')
                    break;
            }
        }
        return PlaceOf(item, index);
    }

    // The index of the page's last line that holds more than a page number.
    int LastTextLine(int pageIndex) {
        IPDF_PageText* text = view_->GetPageItem(pageIndex)->GetPageText();
        std::vector<QString> lines{QString()};
        for (int i = 0; i < text->CountChars(); ++i) {
            PageCharInfo info{};
            text->GetCharInfo(i, &info);
            if (info.flag == kPageCharGenerated && info.unicode == u'\n')
                lines.emplace_back();
            else
                lines.back() += QChar(info.unicode);
        }
        int line = static_cast<int>(lines.size()) - 1;
        while (line > 0 && lines[static_cast<size_t>(line)].trimmed().size() < 4)
            --line;
        return line;
    }

    QString SelectedText(int pageIndex) {
        const auto [start, end] = Selection(pageIndex);
        if (start < 0 || end < start)
            return {};
        return QString::fromUtf16(view_->GetPageItem(pageIndex)->GetPageText()->GetRangeText(start, end));
    }

    // The last character of the page that has a box.
    CharPlace LastChar(int pageIndex) {
        PageViewItem* item = view_->GetPageItem(pageIndex);
        IPDF_PageText* text = item->GetPageText();
        int index = text->CountChars() - 1;
        for (PageCharInfo info{}; index > 0; --index) {
            text->GetCharInfo(index, &info);
            if (info.flag != kPageCharGenerated && info.unicode != u' ')
                break;
        }
        return PlaceOf(item, index);
    }

    CharPlace PlaceOf(PageViewItem* item, int index) {
        PageCharInfo info{};
        item->GetPageText()->GetCharInfo(index, &info);
        const FloatPoint middle{(info.left + info.right) / 2, (info.top + info.bottom) / 2};
        const IntPoint device = item->PageToDevicePoint(middle);
        return {QPoint(device.x, device.y), middle.y, info.bottom};
    }

    float PageHeight(int pageIndex) {
        float width = 0;
        float height = 0;
        view_->GetPageItem(pageIndex)->GetPageSize(&width, &height);
        return height;
    }

    void Send(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(point), QPointF(view_->mapToGlobal(point)), button, held, Qt::NoModifier);
        event.setTimestamp(time_ += 1000);
        QCoreApplication::sendEvent(view_.get(), &event);
    }

    void Press(QPoint at) { Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void MoveHeld(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint at) { Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

    // A drag through the points in order, pressed at the first and released at the last.
    void Drag(const std::vector<QPoint>& points, bool release = true) {
        Press(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            MoveHeld(points[i]);
        if (release)
            Release(points.back());
    }

    std::pair<int, int> Selection(int pageIndex) {
        std::pair<int, int> selection{-2, -2};
        view_->GetPageItem(pageIndex)->GetTextSelection(&selection.first, &selection.second);
        return selection;
    }

    QString Copied() {
        QApplication::clipboard()->setText(QStringLiteral("before"));
        view_->OnCommand(view_commands::kEditCopy);
        return QApplication::clipboard()->text();
    }

    view_test::QuietServices services_;
    SelectTextModule module_;
    std::unique_ptr<PdfDocument> document_;
    std::unique_ptr<PdfView> view_;
    ulong time_ = 100000;
};

// A drag from the start of a line down over one or more page breaks to the end of a line:
// however fast the pointer left the start page, that page is selected from the line down to
// its end, pages passed over whole, and the last page from its top down to that line, each
// part what pdftotext reads there; Copy takes all of it, page after page. The Hand selects the
// same way through the text tool.
TEST_F(TextToolsTest, DragOverPageBreaksSelectsEachPagesPart) {
    PELCARO_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        int startPage;
        int startLine;  // -1: the page's last line of text
        int endPage;
        int endLine;
    };
    const Case cases[] = {{kFourPages, 1, 10, 3, 5}, {kOutline, 1, -1, 2, 0}};
    for (const Case& c : cases) {
        const QString file = view_test::CorpusPath(c.file);
        for (const char* tool : {"SelectText", "Hand"}) {
            SCOPED_TRACE(testing::Message() << c.file << " " << tool);
            Open(file, QSize(500, 1000), 0.25);
            services_.host.SetCurrentToolByName(tool, 1);
            view_->GoToPage(c.startPage, 1);
            view_->grab();
            const int startLine = c.startLine >= 0 ? c.startLine : LastTextLine(c.startPage);
            const CharPlace start = LineEdge(c.startPage, startLine, false);
            const CharPlace end = LineEdge(c.endPage, c.endLine, true);
            // Straight down off the start page, reaching nothing more of its text.
            std::vector<QPoint> path{start.client, start.client + QPoint(0, 4)};
            for (int page = c.startPage + 1; page < c.endPage; ++page)
                path.push_back(LineEdge(page, 20, false).client + QPoint(40, 0));
            path.push_back(end.client);
            Drag(path);

            const QString first = PdftotextRegion(file, c.startPage, PageHeight(c.startPage) - start.pageY, 10000);
            EXPECT_EQ(Squeezed(SelectedText(c.startPage)), Squeezed(first));
            QString whole = first;
            for (int page = c.startPage + 1; page < c.endPage; ++page) {
                const QString passed = PdftotextRegion(file, page, 0, 10000);
                EXPECT_EQ(Squeezed(SelectedText(page)), Squeezed(passed));
                whole += passed;
            }
            const QString last = PdftotextRegion(file, c.endPage, 0, PageHeight(c.endPage) - end.pageBottom);
            ASSERT_FALSE(Squeezed(last).empty());
            EXPECT_EQ(Squeezed(SelectedText(c.endPage)), Squeezed(last));
            EXPECT_EQ(view_->CurrentPage(), c.endPage);
            EXPECT_EQ(Squeezed(Copied()), Squeezed(whole + last));
        }
    }
}

// Back up onto the page passed over, the page below loses its selection and the page under
// the pointer is selected from its top; dragging upwards past the start page clears the
// pages passed over and selects the last one from its first character.
TEST_F(TextToolsTest, SelectionFollowsTheDragBackUp) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages), QSize(500, 1000), 0.25);
    services_.host.SetCurrentToolByName("SelectText", 1);
    view_->GoToPage(1, 1);
    view_->grab();
    const CharPlace onTwo = LineEdge(1, 10, false);
    const CharPlace onThree = LineEdge(2, 12, false);
    const CharPlace onFour = LineEdge(3, 5, true);
    Drag({onTwo.client, onTwo.client + QPoint(30, 20), onThree.client, onFour.client, onThree.client}, false);
    EXPECT_EQ(Selection(3), std::make_pair(-1, -1));
    EXPECT_EQ(Selection(2).first, 0);
    EXPECT_GT(Selection(2).second, 0);
    EXPECT_GT(Selection(1).second, Selection(1).first);
    Release(onThree.client);

    Drag({onFour.client, LineEdge(3, 2, false).client, onThree.client, onTwo.client});
    EXPECT_EQ(Selection(2), std::make_pair(-1, -1));
    EXPECT_EQ(Selection(1).first, 0);
    EXPECT_GT(Selection(1).second, 0);
    EXPECT_GT(Selection(3).first, Selection(3).second);
}

// Select all takes the whole current page, with the text tool and with the Hand.
TEST_F(TextToolsTest, SelectAllCopiesThePage) {
    PELCARO_REQUIRE_CORPUS();
    const QString file = view_test::CorpusPath(kFourPages);
    for (const char* tool : {"SelectText", "Hand"}) {
        SCOPED_TRACE(tool);
        Open(file, QSize(600, 800), 0.5);
        services_.host.SetCurrentToolByName(tool, 1);
        view_->GoToPage(2, 1);
        view_->OnCommand(view_commands::kEditSelectAll);
        EXPECT_EQ(Squeezed(Copied()), Squeezed(PdftotextRegion(file, 2, 0, 10000)));
    }
}

// Without the right to copy, the copy asks for the permission password once; refused, it
// shows the protection message and the clipboard keeps what it had.
TEST_F(TextToolsTest, CopyWithoutTheCopyRightLeavesTheClipboard) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path locked = pelcaro_test::NewTempFolder("texttools") / "no-copy.pdf";
    const QString source = view_test::CorpusPath(kFourPages);
    ASSERT_EQ(QProcess::execute(QStringLiteral("qpdf"),
                                {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"), QStringLiteral("256"),
                                 QStringLiteral("--extract=n"), QStringLiteral("--"), source,
                                 QString::fromStdString(locked.string())}),
              0);
    Open(QString::fromStdString(locked.string()), QSize(600, 800), 0.5);
    services_.host.SetCurrentToolByName("SelectText", 1);
    view_->OnCommand(view_commands::kEditSelectAll);
    int messages = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++messages;
            modal->close();
        }
    });
    closer.start(50);
    EXPECT_EQ(Copied(), QStringLiteral("before"));
    EXPECT_EQ(messages, 1);
}

// A Hand drag over blank page space moves the pages with the pointer, pixel for pixel.
TEST_F(TextToolsTest, HandDragScrollsByTheDragDistance) {
    PELCARO_REQUIRE_CORPUS();
    Open(view_test::CorpusPath(kFourPages), QSize(600, 500), 1.0);
    services_.host.SetCurrentToolByName("Hand", 1);
    view_->GoToPage(1, 1);
    view_->grab();
    const int before = view_->Viewer()->GetScrollY();
    // The page's left margin holds no text.
    const QPoint margin(view_->GetPageItem(1)->GetRect(1).left + 20, 300);
    Drag({margin, margin + QPoint(0, -40), margin + QPoint(0, -90), margin + QPoint(0, -130)});
    EXPECT_EQ(view_->Viewer()->GetScrollY() - before, 130);
    Drag({margin, margin + QPoint(0, 25), margin + QPoint(0, 55)});
    EXPECT_EQ(view_->Viewer()->GetScrollY() - before, 75);
}

}  // namespace

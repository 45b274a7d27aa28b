// Every kind of edit made once before a save and once after it, in a document window, each
// read back from the file by an independent reader: a save makes the engine read the document
// again, and whatever the panels and the page view held from before must work on the
// document as it reads now.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <sstream>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "app/panels/panel_test_support.h"
#include "panels/attachments/AttachmentsPanel.h"
#include "panels/bookmarks/BookmarkCommandIds.h"
#include "panels/bookmarks/BookmarksPanel.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/navpanel/NavPanelIds.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"

namespace {

namespace fs = std::filesystem;
using namespace bookmark_commands;

// Five top-level bookmarks: First, Tenth, Fifteenth, Eighteenth, Nineteenth; four pages.
constexpr char kOutlines[] = "014-outlines/mistitled_outlines_example.pdf";
// One document-level attachment, "image.png".
constexpr char kAttachment[] = "025-attachment/with-attachment.pdf";
constexpr char kForm[] = "012-libreoffice-form/libreoffice-form.pdf";
// The centre of the form's "Last Name" field, in page space.
constexpr FloatPoint kLastName{315, 714};

// The top-level titles of the outline, each followed by "|".
std::string TopLevelTitles(const fs::path& file) {
    std::istringstream lines(panel_test::Outline(file));
    std::string titles;
    // The joined form lets one search check order and adjacency at once: "Nineteenth|Added 1|Added
    // 2|" is found only when the three titles follow one another. A line with anything but a quote
    // at index 2, such as a second tab, is left out. A title is cut at its first quote mark.
    for (std::string line; std::getline(lines, line);) {
        // A top-level line is a mark ("|", "+" or "-"), a tab, then the quoted title.
        if (line.size() > 2 && line[1] == '\t' && line[2] == '"')
            titles += line.substr(3, line.find('"', 3) - 3) + "|";
    }
    return titles;
}

// Each annotation as "page type contents", one a line, as MuPDF's script runner reads them.
std::string Annotations(const fs::path& file) {
    // The script is written next to the document, so the file must lie in a writable folder, as
    // the corpus copy does. A second call overwrites it.
    const fs::path script = file.parent_path() / "annotations.js";
    pelcaro_test::WriteFile(script,
                            "var doc = new PDFDocument(scriptArgs[0]);\n"
                            "for (var i = 0; i < doc.countPages(); i++) {\n"
                            "  var annots = doc.loadPage(i).getAnnotations();\n"
                            "  for (var k = 0; k < annots.length; k++)\n"
                            "    print((i + 1) + ' ' + annots[k].getType() + ' ' + annots[k].getContents());\n"
                            "}\n");
    return pelcaro_test::ToolOutput({"mutool", "run", script, file});
}

// Answers the attachment view's questions in place of its dialogs.
struct AttachmentAnswers final : AttachmentPrompts {
    // Both answers are set by a case before it runs the command that asks for them, and they stay
    // until replaced.
    QStringList files;
    QString description;
    QStringList AskFilesToAdd(QWidget*) override { return files; }
    QString AskSavePath(QWidget*, const QString&) override { return {}; }
    // The text already in the box is ignored and replaced, and returning true stands for a
    // confirmed dialog.
    bool AskDescription(QWidget*, const QRect&, QString& text) override {
        text = description;
        return true;
    }
    // A failure is recorded without ending the case, so the file is still read and shows what did
    // arrive.
    void ReportFailure(QWidget*, const QString& message) override { ADD_FAILURE() << message.toStdString(); }
    void ShowInDesktopViewer(const QString&) override {}
};

// A document window with the panels an edit goes through.
class Window {
public:
    explicit Window(const char* corpusFile) : open_(panel_test::OpenCorpusCopy(corpusFile)) {
        // The hand tool, under which a click in a form field fills it.
        open_->services.host.InstallDefaultHandlers();
    }

    // Has to hold before Document() is called, which dereferences the pointer unchecked.
    bool IsOpen() const { return open_->document != nullptr; }
    PdfDocument& Document() { return *open_->document; }
    const fs::path& File() const { return open_->file; }
    fs::path Folder() const { return open_->file.parent_path(); }
    PdfView& PageView() { return *open_->view->PageView(); }

    // Expands the panel, chooses the bookmarks and loads them again on each call, so rows are
    // looked up in the outline as it stands after a save. The cases also come through here between
    // a click and its command, and again with a rename box open; the selection and the box
    // therefore have to survive a reload.
    BookmarkTreeView& Bookmarks() {
        NavigationPanel* panel = open_->view->NavPanel();
        panel->SetExpanded(true);
        panel->OnCommand(nav_panel::kBookmarks);
        panel->BookmarksView()->LoadBookmarks();
        return panel->BookmarksView()->Tree();
    }
    // The row counts from 0 among the top-level bookmarks and has to exist, as the index is not
    // checked.
    void ClickBookmark(int row) {
        BookmarkTreeView& tree = Bookmarks();
        const auto& top = tree.Outline().TopLevel();
        QTest::mouseClick(&tree, Qt::LeftButton, Qt::NoModifier,
                          tree.RowOnScreen(top[static_cast<std::size_t>(row)].get()).center());
    }
    // Types the title into the open rename box; `commit` presses Enter.
    void TypeTitle(const QString& title, bool commit) {
        // An earlier box may still wait for its deletion, hidden.
        QLineEdit* editor = nullptr;
        // Hidden boxes are skipped, since text set in one left from round 1 would not reach the
        // bookmark renamed in round 2.
        for (QLineEdit* box : Bookmarks().findChildren<QLineEdit*>()) {
            if (box->isVisible())
                editor = box;
        }
        // A fatal assertion in a helper leaves just the helper. The case goes on to its save, and
        // the reader's check then fails as well.
        ASSERT_NE(editor, nullptr);
        editor->setText(title);
        // Without Enter the box stays open with its text, and it is left to the save to take the
        // title over.
        if (commit)
            QTest::keyClick(editor, Qt::Key_Return);
    }
    // Drags a top-level row below the last one.
    void DragBookmarkToTheEnd(int row) {
        BookmarkTreeView& tree = Bookmarks();
        const auto& top = tree.Outline().TopLevel();
        const QPoint from = tree.RowOnScreen(top[static_cast<std::size_t>(row)].get()).center();
        const QRect last = tree.RowOnScreen(top.back().get());
        // Twenty pixels under the last row's bottom edge is past the rows, so the drop means the
        // end of the list and not a place between two bookmarks.
        const QPoint to(last.center().x(), last.bottom() + 20);
        QTest::mousePress(&tree, Qt::LeftButton, Qt::NoModifier, from);
        // A short move comes first, so the tree sees the pointer leave the pressed row before it
        // jumps to the drop place.
        QTest::mouseMove(&tree, from + QPoint(0, 10));
        // The event is built by hand to name the left button as held, which makes the move part of
        // a drag. The changed button is none, as Qt has it for moves.
        QMouseEvent move(QEvent::MouseMove, to, tree.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&tree, &move);
        // For a release it is the other way round: left is the button that changed, and no button
        // is held any more.
        QMouseEvent release(QEvent::MouseButtonRelease, to, tree.mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&tree, &release);
    }

    AttachmentsPanel& Attachments() {
        NavigationPanel* panel = open_->view->NavPanel();
        panel->SetExpanded(true);
        panel->OnCommand(nav_panel::kAttachments);
        AttachmentsPanel* view = panel->AttachmentsView();
        // The answers are installed once. The view takes ownership, and the plain pointer kept
        // here stays good only as long as the view keeps the object. It is taken before the move,
        // which empties the local owner.
        if (!answers_) {
            auto answers = std::make_unique<AttachmentAnswers>();
            answers_ = answers.get();
            view->SetPrompts(std::move(answers));
        }
        // Runs on each call, also between a click on a row and the command for it, so the selected
        // row has to survive it.
        view->OnInitialUpdate();
        return *view;
    }
    AttachmentAnswers& Answers() {
        // Called for its side effect: the first call is what sets answers_, which is null until
        // then.
        Attachments();
        return *answers_;
    }
    void ClickAttachment(int row) {
        AttachmentsPanel& view = Attachments();
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.RowRect(row).center());
    }
    // Finds the row by name because the order of the list is not assumed and a deletion can shift
    // the rows. A missing name records a failure and gives -1, which is no row.
    int AttachmentRow(const QString& name) {
        AttachmentsPanel& view = Attachments();
        for (int row = 0; row < view.RowCount(); ++row) {
            if (view.FileName(row) == name)
                return row;
        }
        ADD_FAILURE() << "no attachment " << name.toStdString();
        return -1;
    }
    // A small text file in the document's folder, ready to be attached.
    QString NewFile(const std::string& name) {
        const fs::path file = Folder() / name;
        pelcaro_test::WriteFile(file, "attached as " + name + "\n");
        return QString::fromStdString(file.string());
    }

    // A press and release in the page view at a place of the first page.
    void ClickPage(FloatPoint at) {
        // The place is converted at each click, so it follows the scroll position and zoom the
        // view has at that moment.
        const IntPoint device = PageView().GetPageItem(0)->PageToDevicePoint(at);
        const QPoint point(device.x, device.y);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Time stamps are in milliseconds. A second between events keeps the click of round 2
            // from passing for the second half of a double click.
            clock_ += 1000;
            QMouseEvent event(type, point, PageView().mapToGlobal(point), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            event.setTimestamp(clock_);
            QCoreApplication::sendEvent(&PageView(), &event);
        }
    }
    // Takes letters and digits only, since the key code is counted from Key_A or Key_0: 'R' gives
    // Key_A + 17 and '1' gives Key_0 + 1. A space would give a wrong code. Upper and lower case
    // share a code, and the text sent along carries the difference.
    void Type(const QString& text) {
        for (const QChar c : text)
            Key(c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - u'A'), QString(c));
    }
    // Both events go straight to the page view, so the result does not depend on which widget the
    // platform has given the focus.
    void Key(int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&PageView(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&PageView(), &release);
    }

private:
    std::unique_ptr<panel_test::OpenWindow> open_;
    AttachmentAnswers* answers_ = nullptr;
    ulong clock_ = 100000;
};

// One row of the table. The test opens a fresh copy of corpusFile, runs prepare and saves if there
// is one, runs edit and saves twice, then hands the file to read. The texts are plain substrings
// of what read returns.
struct EditCase {
    const char* what;
    const char* corpusFile;
    std::function<void(Window&)> prepare;          // made and saved before the two edits; may be empty
    std::function<void(Window&, int round)> edit;  // round 1 before the save, 2 after it
    std::function<std::string(const fs::path&)> read;
    std::vector<std::string> present;  // in what the reader shows after both edits
    std::vector<std::string> absent;
};

std::string Attachments(const fs::path& file) {
    return pelcaro_test::ToolOutput({"qpdf", "--list-attachments", "--verbose", file});
}

std::string FieldValues(const fs::path& file) {
    return pelcaro_test::ToolOutput({"qpdf", "--json", "--json-key=acroform", file});
}

// pdfinfo's page lines with every run of blanks made one ("Page 1 rot: 90").
std::string PageRotations(const fs::path& file) {
    // The blanks between pdfinfo's columns are padding, so a line such as "Page    1 rot:  90"
    // becomes "Page 1 rot: 90" and can be searched for. Line breaks are kept.
    std::string squeezed;
    for (const char c : pelcaro_test::ToolOutput({"pdfinfo", "-f", "1", "-l", "4", file})) {
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ')
            squeezed += c;
    }
    return squeezed;
}

std::string Round(const char* text, int round) { return text + std::to_string(round); }

// Rows and pages count from 0 and rounds from 1, so round - 1 gives each round a target of its
// own. The expected texts then show whether both edits arrived.
const EditCase kCases[] = {
    {"adding a bookmark",
     kOutlines,
     {},
     [](Window& w, int round) {
         w.Bookmarks().OnCommand(kAddButton);
         w.TypeTitle(QString::fromStdString(Round("Added ", round)), true);
     },
     TopLevelTitles,
     {"Nineteenth|Added 1|Added 2|"},
     {}},
    {"renaming a bookmark",
     kOutlines,
     {},
     [](Window& w, int round) {
         // Round 1 renames First and round 2 renames Tenth; Fifteenth behind them shows that no
         // other row was hit.
         w.ClickBookmark(round - 1);
         w.Bookmarks().OnCommand(kRenameButton);
         w.TypeTitle(QString::fromStdString(Round("Renamed ", round)), true);
     },
     TopLevelTitles,
     {"Renamed 1|Renamed 2|Fifteenth|"},
     {}},
    {"renaming a bookmark, the title still in its box when the save starts",
     kOutlines,
     {},
     [](Window& w, int round) {
         w.ClickBookmark(round - 1);
         w.Bookmarks().OnCommand(kRenameButton);
         w.TypeTitle(QString::fromStdString(Round("Typed ", round)), false);
     },
     TopLevelTitles,
     {"Typed 1|Typed 2|Fifteenth|"},
     {}},
    {"moving a bookmark",
     kOutlines,
     {},
     [](Window& w, int) { w.DragBookmarkToTheEnd(0); },
     TopLevelTitles,
     {"Fifteenth|Eighteenth|Nineteenth|First|Tenth|"},
     {}},
    {"setting a bookmark's destination",
     kOutlines,
     {},
     [](Window& w, int round) {
         w.ClickBookmark(round - 1);
         // The page index counts from 0 and the reader's pages from 1: round 1 passes 2 and is
         // read as #page=3, round 2 passes 3 and is read as #page=4.
         w.Bookmarks().SetSelectedDestination(round + 1, 1.0f, 0, 500);
     },
     panel_test::Outline,
     {"\"First\"\t#page=3", "\"Tenth\"\t#page=4"},
     {}},
    {"adding an attachment",
     kAttachment,
     {},
     [](Window& w, int round) {
         w.Answers().files = QStringList{w.NewFile(Round("added-", round) + ".txt")};
         w.Attachments().OnAddAttachment();
     },
     Attachments,
     {"preferred name: added-1.txt", "preferred name: added-2.txt", "preferred name: image.png"},
     {}},
    {"describing an attachment",
     kAttachment,
     {},
     [](Window& w, int round) {
         // Both rounds describe the same row, so the second text has to replace the first, and
         // "Described 1" must be gone from the file.
         w.ClickAttachment(0);
         w.Answers().description = QString::fromStdString(Round("Described ", round));
         w.Attachments().OnEditDescription();
     },
     Attachments,
     {"Described 2"},
     {"Described 1"}},
    {"deleting an attachment",
     kAttachment,
     [](Window& w) {
         // Both files are attached and saved first, so that even round 1 deletes an attachment
         // that was read from the file.
         w.Answers().files = QStringList{w.NewFile("kept.txt"), w.NewFile("doomed.txt")};
         w.Attachments().OnAddAttachment();
     },
     [](Window& w, int round) {
         w.ClickAttachment(w.AttachmentRow(round == 1 ? "kept.txt" : "doomed.txt"));
         w.Attachments().OnDeleteAttachment();
     },
     Attachments,
     {"preferred name: image.png"},
     {"kept.txt", "doomed.txt"}},
    {"adding an annotation",
     kOutlines,
     {},
     [](Window& w, int round) {
         // The page is fetched through the view in each round, because a page pointer kept from
         // before the save could belong to the earlier reading of the document.
         IPDF_Annot* note = w.PageView().GetPageItem(round - 1)->GetPage()->GetAnnotList()->CreateAnnot(kAnnotText);
         note->SetRect({100, 600, 120, 620});
         note->SetContents(QString::fromStdString(Round("Note ", round)).toStdU16String().c_str(), false);
         note->GenerateAppearance();
         // The note is made directly on the engine's page and not through a panel, so the case
         // marks the document as changed itself.
         w.Document().SetModified(1);
     },
     Annotations,
     {"1 Text Note 1", "2 Text Note 2"},
     {}},
    {"filling a field",
     kForm,
     {},
     [](Window& w, int round) {
         w.ClickPage(kLastName);
         // The click leaves the caret where it hit the text. End moves it behind "R1", so that
         // round 2 gives "R1R2" and not a mixture.
         w.Key(Qt::Key_End);
         w.Type(QString::fromStdString(Round("R", round)));
     },
     FieldValues,
     {"\"value\": \"u:R1R2\""},
     {}},
    {"rotating a page",
     kOutlines,
     {},
     [](Window& w, int round) {
         // One step is a quarter turn, which pdfinfo reports as 90.
         ASSERT_EQ(w.Document().RotatePage(round - 1, 1), 1);
         w.Document().SetModified(1);
     },
     PageRotations,
     {"Page 1 rot: 90", "Page 2 rot: 90"},
     {}},
};

TEST(EditsAfterASave, EveryKindOfEditBeforeAndAfterASaveReachesTheFile) {
    PELCARO_REQUIRE_CORPUS();
    for (const EditCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Window window(c.corpusFile);
        ASSERT_TRUE(window.IsOpen());
        // The picture is thrown away. Drawing it makes the page view build and hold its pages
        // before the first edit, which is the state a save has to cope with.
        window.PageView().grab();
        if (c.prepare) {
            c.prepare(window);
            // A failed save ends the whole test, including the cases still to come; the trace
            // names the case it happened in.
            ASSERT_EQ(window.Document().Save(), 1);
        }
        for (const int round : {1, 2}) {
            c.edit(window, round);
            ASSERT_EQ(window.Document().Save(), 1) << "round " << round;
        }
        EXPECT_EQ(window.Document().IsModified(), 0);
        // The file is read while the window is still open, so the text has to be on disk after
        // Save() and not just after closing.
        const std::string shown = c.read(window.File());
        for (const std::string& text : c.present)
            EXPECT_NE(shown.find(text), std::string::npos) << text << " in:\n" << shown;
        for (const std::string& text : c.absent)
            EXPECT_EQ(shown.find(text), std::string::npos) << text << " in:\n" << shown;
    }
}

}  // namespace

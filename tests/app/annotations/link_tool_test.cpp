// The link rectangle tool in a running page view: which targets a link may hold (the rules of
// LinkTargets, with files kept relative to the document), the drag with its click box and its
// Shift constraint, the web, file and page-view targets with their one undo step, the
// set-destination prompt's OK and Cancel, and what the saved file holds by qpdf.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <fstream>
#include <optional>

#include "annotations/LinkSettingsDialog.h"
#include "ui/kit/PushButton.h"
#include "annotations/LinkSettings.h"
#include "annotations/tools/RectLinkTool.h"
#include "dialogs/PromptDialog.h"
#include "document/UndoManager.h"
#include "tool_view_fixture.h"
#include "support/tool_run.h"

namespace {

using Target = LinkSettings::Target;

// The jump link aims at page index 2 and the release beside the page is checked against page index
// 1, so a replacement needs at least three pages.
constexpr char kFourPages[] = "004-pdflatex-4-pages/pdflatex-4-pages.pdf";
// Copied wherever a file target has to be a real PDF, since a name ending in .pdf is not enough to
// be accepted.
constexpr char kMinimal[] = "001-trivial/minimal-document.pdf";

// A folder like a user's: a document, one in a sub-folder, a shell script and a text file
// that only calls itself a PDF.
struct LinkFolder {
    // Two separate folders, so that the relative path from root to far.pdf has to climb out of
    // root first.
    std::filesystem::path root = pelcaro_test::NewTempFolder("links");
    std::filesystem::path elsewhere = pelcaro_test::NewTempFolder("elsewhere");

    // Copies from the corpus, so a test calls PELCARO_REQUIRE_CORPUS before it makes one of these.
    LinkFolder() {
        std::filesystem::create_directories(root / "sub");
        pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / kMinimal, root / "other.pdf");
        pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / kMinimal, root / "sub" / "deep.pdf");
        pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / kMinimal, elsewhere / "far.pdf");
        pelcaro_test::WriteFile(root / "script.sh", "#!/bin/sh\necho hi\n");
        // With the execute bit set the script exists and could really be run, so its refusal
        // cannot be put down to a missing file or missing rights.
        std::filesystem::permissions(root / "script.sh", std::filesystem::perms::owner_all);
        pelcaro_test::WriteFile(root / "fake.pdf", "not a PDF at all\n");
    }
    QString Root() const { return QString::fromStdString(root.string()); }
    QString Path(const char* name) const { return QString::fromStdString((root / name).string()); }
};

TEST(LinkTargetRules, OnlyWebMailAndExistingDocumentsAreKeptAndFilesRelativeToTheDocument) {
    PELCARO_REQUIRE_CORPUS();
    const LinkFolder folder;
    const QString far = QString::fromStdString((folder.elsewhere / "far.pdf").string());
    // Both ends are made canonical first. If the temporary folder is reached through a symbolic
    // link, a path worked out from the unresolved names could differ from the stored one.
    // canonicalFilePath gives an empty string for a missing file, so far.pdf must already exist
    // here.
    const QString farFromRoot =
        QDir(QFileInfo(folder.Root()).canonicalFilePath()).relativeFilePath(QFileInfo(far).canonicalFilePath());
    struct Case {
        Target target;
        QString address;
        QString documentFolder;
        // An empty string is not a refusal: the page-view row expects to be accepted with its
        // address cleared from "ignored" to "".
        std::optional<QString> stored;  // nothing: refused
    };
    // The rows go in pairs that differ in one thing. other.pdf is kept as a File target but
    // refused as a file: address under WebAddress, and far.pdf is kept relative to a folder but
    // whole without one. Accepted addresses come back tidied: /a/../b becomes /b, and
    // sub/../other.pdf becomes other.pdf.
    const Case cases[] = {
        {Target::WebAddress, "https://example.org/a/../b", folder.Root(), "https://example.org/b"},
        {Target::WebAddress, "http://example.org/", folder.Root(), "http://example.org/"},
        {Target::WebAddress, "mailto:someone@example.org", folder.Root(), "mailto:someone@example.org"},
        {Target::WebAddress, "javascript:alert(1)", folder.Root(), std::nullopt},
        {Target::WebAddress, "file:///bin/sh", folder.Root(), std::nullopt},
        {Target::WebAddress, "file:///" + folder.Path("other.pdf"), folder.Root(), std::nullopt},
        {Target::WebAddress, "ftp://example.org/file", folder.Root(), std::nullopt},
        {Target::WebAddress, "http:///no-host", folder.Root(), std::nullopt},
        {Target::WebAddress, "example.org", folder.Root(), std::nullopt},
        {Target::File, "/bin/sh", folder.Root(), std::nullopt},
        {Target::File, "file:///bin/sh", folder.Root(), std::nullopt},
        {Target::File, folder.Path("script.sh"), folder.Root(), std::nullopt},
        {Target::File, "fake.pdf", folder.Root(), std::nullopt},
        {Target::File, "missing.pdf", folder.Root(), std::nullopt},
        {Target::File, "other.pdf", folder.Root(), "other.pdf"},
        {Target::File, "sub/../other.pdf", folder.Root(), "other.pdf"},
        {Target::File, folder.Path("sub/deep.pdf"), folder.Root(), "sub/deep.pdf"},
        {Target::File, far, folder.Root(), farFromRoot},
        // A document without a file has no folder: only a whole path names a document.
        {Target::File, "other.pdf", QString(), std::nullopt},
        {Target::File, far, QString(), QFileInfo(far).canonicalFilePath()},
        {Target::PageView, "ignored", folder.Root(), ""},
    };
    for (const Case& c : cases) {
        LinkSettings asked;
        asked.target = c.target;
        asked.address = c.address;
        // A width other than the default of 0 that Answer uses, so the check below shows that
        // checking the target leaves the border alone.
        asked.borderWidth = 2;
        const std::optional<LinkSettings> checked = CheckedLinkTarget(asked, c.documentFolder);
        // Has to be an ASSERT: once both sides agree, the lines after the continue can dereference
        // checked and c.stored without either being empty.
        ASSERT_EQ(checked.has_value(), c.stored.has_value()) << c.address.toStdString();
        if (!checked)
            continue;
        EXPECT_EQ(checked->address, *c.stored) << c.address.toStdString();
        EXPECT_EQ(checked->target, c.target);
        EXPECT_EQ(checked->borderWidth, 2);
    }
}

// Runs the real tool with its settings dialog replaced by a callback. A test sets the reply with
// Answer, drags with DrawLink, then looks at the annotations on the page, the undo position and
// the saved file. What the tool asked for is kept in answer_ and prompt_.
class LinkToolTest : public tool_test::ToolViewTest {
protected:
    // The settings the fake dialog answers, checked by the rules as the dialog's OK checks them.
    struct DialogAnswer {
        // Empty stands for a cancelled dialog. A refused address ends the same way for the tool,
        // because the callback then returns nothing too.
        std::optional<LinkSettings> settings;
        // Adds up over the whole test, so a later check compares with an earlier value or counts
        // the drags so far.
        int asked = 0;
        QString documentFolder;
        bool pageViewOffered = false;
    };
    // The prompts the fake set-destination maker made.
    struct PromptRecord {
        // Kept so that the test can play the user later, by calling chosen or cancelled after
        // DrawLink has returned. Each new prompt replaces the calls of the one before.
        DestinationPromptCalls calls;
        // A QPointer turns null when its widget is deleted, which lets a test see that the tool
        // has got rid of the prompt.
        QPointer<QWidget> widget;
        int made = 0;
    };

    void SetUp() override {
        ToolViewTest::SetUp();
        tool_ = dynamic_cast<RectLinkTool*>(Tool("RectLink"));
        ASSERT_NE(tool_, nullptr);
        // Goes through the same rules as OK in the dialog, so the tool receives a tidied address,
        // or nothing when the target is refused.
        tool_->SetSettingsPrompt([this](QWidget*, const QString& folder, bool offerPageView) {
            ++answer_.asked;
            answer_.documentFolder = folder;
            answer_.pageViewOffered = offerPageView;
            return answer_.settings ? CheckedLinkTarget(*answer_.settings, folder) : std::nullopt;
        });
    }

    // Installed only by the test that needs it. Without a maker the tool is expected not to offer
    // the page-view choice at all, which the web link test checks.
    void InstallFakeDestinationPrompt() {
        services_.host.SetDestinationPromptMaker([this](PdfView&, DestinationPromptCalls calls) {
            ++prompt_.made;
            prompt_.calls = std::move(calls);
            prompt_.widget = new QWidget;
            return prompt_.widget;
        });
    }

    void Answer(Target target, const QString& address, int border = 0) {
        answer_.settings = LinkSettings{target, address, border};
    }

    // Tests compare this with the value taken before the drag, so they don't depend on what
    // opening the document leaves in the undo list.
    int Steps() { return document_->GetUndoManager()->GetPosition(); }

    // Drags a link between two page points.
    void DrawLink(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Chosen again for each drag, since the tool goes back to the Hand once a link is made.
        Choose("RectLink");
        Drag({from, from + (to - from) / 2, to}, modifiers);
    }

    RectLinkTool* tool_ = nullptr;
    DialogAnswer answer_;
    PromptRecord prompt_;
};

TEST_F(LinkToolTest, AWebLinkIsOneUndoStepAndIsSavedWithItsAddress) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path path = Open(kFourPages, "web.pdf");
    Answer(Target::WebAddress, "https://example.org/guide/../docs", 1);
    const int before = Steps();
    // Page points count upwards, so 700 lies above 640 and the drag runs from the upper left
    // corner to the lower right one. That is why from gives the left and top of the rectangle
    // below, and to its right and bottom.
    const QPoint from = At(100, 700);
    const QPoint to = At(260, 640);
    DrawLink(from, to);

    EXPECT_EQ(answer_.asked, 1);
    EXPECT_EQ(answer_.documentFolder, QString::fromStdString(path.parent_path().string()));
    EXPECT_FALSE(answer_.pageViewOffered) << "no prompt can choose a place here";
    const std::vector<IPDF_Annot*> links = Made(kAnnotLink);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_STREQ(links[0]->GetURI(), "https://example.org/docs");
    EXPECT_EQ(links[0]->GetPopup(), nullptr);
    const IntRect r = DeviceRect(links[0]);
    // The rectangle goes from view pixels to page units and back, so each edge may be off by a
    // pixel.
    EXPECT_NEAR(r.left, from.x(), 1);
    EXPECT_NEAR(r.top, from.y(), 1);
    EXPECT_NEAR(r.right, to.x(), 1);
    EXPECT_NEAR(r.bottom, to.y(), 1);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(Current(), "Hand");
    EXPECT_FALSE(tool_->IsBusy());

    UndoManager* undo = document_->GetUndoManager();
    undo->Undo();
    EXPECT_TRUE(Made(kAnnotLink).empty());
    undo->Redo();
    // The file is saved after this redo, so the checks that follow read the link as redo brought
    // it back, not as the drag first made it.
    ASSERT_EQ(Made(kAnnotLink).size(), 1u);

    const QJsonObject objects = Objects(SaveAndDescribe());
    const std::vector<QJsonObject> saved = WithSubtype(objects, "/Link");
    ASSERT_EQ(saved.size(), 1u);
    const QJsonObject action = Dict(objects, saved[0]["/A"]);
    EXPECT_EQ(action["/S"].toString(), "/URI");
    // qpdf's JSON puts "u:" before a text string, while names such as /URI keep their slash.
    EXPECT_EQ(action["/URI"].toString(), "u:https://example.org/docs");
    // Two characters for the "u:" prefix and 36 for the name itself.
    EXPECT_EQ(saved[0]["/NM"].toString().size(), 2 + 36);
    EXPECT_TRUE(saved[0]["/CreationDate"].toString().startsWith("u:D:"));
    EXPECT_EQ(saved[0]["/Rect"].toArray().size(), 4);
    // Among the PDF annotation flags, 4 is the Print bit alone.
    EXPECT_EQ(saved[0]["/F"].toInt(), 4);
}

TEST_F(LinkToolTest, AClickAsksNothingAndACancelledDialogMakesNothing) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "nothing.pdf");
    const int before = Steps();
    const QPoint from = At(200, 500);
    // A valid answer is ready, so if the click did ask, a link would appear and the count would
    // show it.
    Answer(Target::WebAddress, "https://example.org/");
    DrawLink(from, from + QPoint(3, 3));
    EXPECT_EQ(answer_.asked, 0) << "a release within 4 pixels is a click";

    answer_.settings.reset();
    // Reaching 4 pixels in one direction is enough: (4, 3) and (3, 4) both count as drags, (3, 3)
    // does not.
    DrawLink(from, from + QPoint(4, 3));
    EXPECT_EQ(answer_.asked, 1) << "4 pixels apart is a drag";
    DrawLink(from, from + QPoint(3, 4));
    EXPECT_EQ(answer_.asked, 2);
    EXPECT_TRUE(Made(kAnnotLink).empty());
    EXPECT_EQ(Steps(), before);
    EXPECT_FALSE(tool_->IsBusy());

    // A refused address: the dialog never accepts it, so nothing is made either.
    Answer(Target::WebAddress, "javascript:alert(document.cookie)");
    DrawLink(from, from + QPoint(80, 40));
    EXPECT_TRUE(Made(kAnnotLink).empty());
    EXPECT_EQ(Steps(), before);
}

TEST_F(LinkToolTest, ShiftKeepsTheDiagonalOnAMultipleOf45Degrees) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "shift.pdf");
    Answer(Target::WebAddress, "https://example.org/");
    const QPoint start = At(300, 450);
    struct Case {
        QPoint offset;
        QPoint end;
    };
    // Offsets are in view pixels. The corner is projected onto the nearest diagonal, so both sides
    // become the mean of the two lengths: 100 and 90 give 95, 80 and 100 give 90, each side
    // keeping its sign.
    const Case cases[] = {
        {{100, 90}, {95, 95}},
        {{-100, -90}, {-95, -95}},
        {{-80, 100}, {-90, 90}},
    };
    for (const Case& c : cases) {
        // Clears the link of the round before, so that exactly one link is expected after each
        // drag.
        List()->RemoveAll();
        DrawLink(start, start + c.offset, Qt::ShiftModifier);
        const std::vector<IPDF_Annot*> links = Made(kAnnotLink);
        ASSERT_EQ(links.size(), 1u) << c.offset.x() << "," << c.offset.y();
        const IntRect r = DeviceRect(links[0]);
        const QPoint end = start + c.end;
        // The drag may run left or up, so the start is not always the upper left corner.
        EXPECT_NEAR(r.left, std::min(start.x(), end.x()), 1) << c.offset.x() << "," << c.offset.y();
        EXPECT_NEAR(r.right, std::max(start.x(), end.x()), 1) << c.offset.x() << "," << c.offset.y();
        EXPECT_NEAR(r.top, std::min(start.y(), end.y()), 1) << c.offset.x() << "," << c.offset.y();
        EXPECT_NEAR(r.bottom, std::max(start.y(), end.y()), 1) << c.offset.x() << "," << c.offset.y();
    }
    // Near the axes the diagonal lies on them: the rectangle has no height or no width, and
    // nothing is asked or made; without Shift the same drags make links.
    for (const QPoint offset : {QPoint(100, 10), QPoint(10, -100)}) {
        List()->RemoveAll();
        const int asked = answer_.asked;
        DrawLink(start, start + offset, Qt::ShiftModifier);
        EXPECT_EQ(answer_.asked, asked) << offset.x() << "," << offset.y();
        EXPECT_TRUE(Made(kAnnotLink).empty());
        // The unshifted drag also raises answer_.asked, which is why the count is read afresh at
        // the top of each round.
        DrawLink(start, start + offset);
        EXPECT_EQ(Made(kAnnotLink).size(), 1u);
    }
}

TEST_F(LinkToolTest, AFileLinkKeepsTheDocumentRelativeToItsOwnFolder) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path path = Open(kFourPages, "files.pdf");
    std::filesystem::create_directories(folder_ / "sub");
    pelcaro_test::CopyWritable(pelcaro_test::CorpusDir() / kMinimal, folder_ / "sub" / "deep.pdf");
    // The whole path is handed over; the stored sub/deep.pdf comes from the check against the
    // document's folder.
    Answer(Target::File, QString::fromStdString((folder_ / "sub" / "deep.pdf").string()));
    DrawLink(At(100, 300), At(200, 250));
    ASSERT_EQ(Made(kAnnotLink).size(), 1u);

    const QJsonObject objects = Objects(SaveAndDescribe());
    const std::vector<QJsonObject> saved = WithSubtype(objects, "/Link");
    ASSERT_EQ(saved.size(), 1u);
    const QJsonObject action = Dict(objects, saved[0]["/A"]);
    EXPECT_EQ(action["/S"].toString(), "/Launch");
    const QJsonValue file = action["/F"];
    // The file entry may be a plain string or a file specification dictionary, held directly or by
    // reference. qpdf writes a reference as a string too, such as "12 0 R", so the ending " R"
    // tells it from a path, and the dictionary's own /F is read instead.
    const QString stored =
        file.isString() && !file.toString().endsWith(" R") ? file.toString() : Dict(objects, file)["/F"].toString();
    EXPECT_EQ(stored, "u:sub/deep.pdf");
}

TEST_F(LinkToolTest, APageViewLinkIsRecordedWhenItsPlaceIsConfirmedAndGoesWhenCancelled) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "jump.pdf");
    // Has to come before the drag, because the tool offers a page view only when a prompt can be
    // made.
    InstallFakeDestinationPrompt();
    Answer(Target::PageView, QString());
    const int before = Steps();
    DrawLink(At(100, 700), At(250, 650));
    EXPECT_TRUE(answer_.pageViewOffered);
    ASSERT_EQ(prompt_.made, 1);
    ASSERT_TRUE(prompt_.widget);
    EXPECT_EQ(tool_->DestinationPrompt(), prompt_.widget.data());
    ASSERT_EQ(Made(kAnnotLink).size(), 1u) << "the link waits on its page for its place";
    EXPECT_EQ(Steps(), before) << "nothing is recorded before the place is chosen";
    EXPECT_EQ(Current(), "Hand");

    // Plays the user's OK in the prompt. Page indexes count from 0, so 2 is the third page.
    prompt_.calls.chosen(PDSDK_Destination{2, kFitXYZ, 10, 700, 1.5f, 0});
    // Deferred deletions wait for an event loop, which the test does not run, so they are
    // delivered by hand before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(prompt_.widget) << "the answered prompt goes";
    ASSERT_EQ(Made(kAnnotLink).size(), 1u);
    PDSDK_Destination place{};
    ASSERT_TRUE(Made(kAnnotLink)[0]->GetDestination(&place));
    EXPECT_EQ(place.pageIndex, 2);
    EXPECT_EQ(Steps(), before + 1);
    UndoManager* undo = document_->GetUndoManager();
    undo->Undo();
    EXPECT_TRUE(Made(kAnnotLink).empty());
    undo->Redo();
    ASSERT_EQ(Made(kAnnotLink).size(), 1u);
    // The destination is read again after the redo, since the link must come back with its place
    // and not just its rectangle.
    ASSERT_TRUE(Made(kAnnotLink)[0]->GetDestination(&place));
    EXPECT_EQ(place.pageIndex, 2);

    // A second jump link whose prompt is cancelled leaves nothing behind.
    DrawLink(At(100, 400), At(250, 350));
    ASSERT_EQ(prompt_.made, 2);
    EXPECT_EQ(Made(kAnnotLink).size(), 2u);
    // The link was already on the page while the prompt was open, so cancelling has to take it off
    // again without adding an undo step.
    prompt_.calls.cancelled();
    EXPECT_EQ(Made(kAnnotLink).size(), 1u);
    EXPECT_EQ(Steps(), before + 1);

    const std::string json = SaveAndDescribe();
    const QJsonObject objects = Objects(json);
    const std::vector<QJsonObject> saved = WithSubtype(objects, "/Link");
    ASSERT_EQ(saved.size(), 1u);
    const QJsonObject action = Dict(objects, saved[0]["/A"]);
    // PDF allows a link's destination either in its action's /D or in the annotation's own /Dest;
    // both are accepted here.
    const QJsonArray target = action.contains("/D") ? action["/D"].toArray() : saved[0]["/Dest"].toArray();
    ASSERT_GE(target.size(), 2);
    EXPECT_EQ(target[1].toString(), "/XYZ");
    std::string pages;
    // The first entry of the destination is a reference to the page object, which says nothing
    // about the page's position. qpdf's page list ties the two together, counting from 1, so index
    // 2 appears as "page 3".
    ASSERT_EQ(pelcaro_test::RunTool({"qpdf", "--show-pages", SavedPath()}, &pages), 0);
    EXPECT_NE(pages.find("page 3: " + target[0].toString().toStdString()), std::string::npos) << pages;
}

TEST_F(LinkToolTest, AReleaseBesideThePageEndsTheLinkOnItsOwnPage) {
    PELCARO_REQUIRE_CORPUS();
    Open(kFourPages, "beside.pdf");
    Answer(Target::WebAddress, "https://example.org/");
    const IntRect page = Item()->GetRect(1);
    const QPoint from = At(300, 60);
    // The release is 200 pixels to the right of the page and 300 below it, so both edges of the
    // link have to be held at the page's own.
    DrawLink(from, QPoint(page.right + 200, page.bottom + 300));
    const std::vector<IPDF_Annot*> links = Made(kAnnotLink);
    ASSERT_EQ(links.size(), 1u);
    const IntRect r = DeviceRect(links[0]);
    EXPECT_NEAR(r.right, page.right, 1);
    EXPECT_NEAR(r.bottom, page.bottom, 1);
    EXPECT_FALSE(tool_->IsBusy());
    // The link stays on the page where the press was, even though the release lies below that
    // page.
    EXPECT_TRUE(Made(kAnnotLink, 1).empty());
}

TEST_F(LinkToolTest, TheDialogNamesARefusedTargetAndKeepsWhatItAccepts) {
    PELCARO_REQUIRE_CORPUS();
    const LinkFolder folder;
    LinkSettingsDialog dialog(LinkSettings{}, nullptr, folder.Root(), true);
    ASSERT_NE(dialog.PageViewChoice(), nullptr);
    dialog.AddressEdit()->setText("javascript:alert(1)");
    EXPECT_FALSE(dialog.RefusalOfShownTarget().isEmpty());
    // OK over a refused address shows why and keeps the dialog open.
    QTimer::singleShot(0, [] {
        // qobject_cast gives null for no window or one of another class, so only the refusal
        // message is closed.
        if (QWidget* message = QApplication::activeModalWidget(); qobject_cast<PromptDialog*>(message))
            message->close();
    });
    // The message runs its own event loop inside this call. The timer is therefore queued
    // beforehand and fires in that loop; started afterwards, it would come too late and the call
    // would wait for a user.
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    dialog.AddressEdit()->setText("https://example.org/x/../y");
    EXPECT_TRUE(dialog.RefusalOfShownTarget().isEmpty());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Settings returns the tidied address, not the text typed in.
    EXPECT_EQ(dialog.Settings().address, "https://example.org/y");

    LinkSettingsDialog jump(LinkSettings{}, nullptr, folder.Root(), true);
    jump.PageViewChoice()->setChecked(true);
    EXPECT_TRUE(jump.OkButton()->isEnabled()) << "a page view needs no address";
    EXPECT_FALSE(jump.AddressEdit()->isEnabled());
    // Without the last argument the page-view choice is not built at all, so its accessor returns
    // null rather than a disabled button.
    LinkSettingsDialog edit(LinkSettings{}, nullptr, folder.Root());
    EXPECT_EQ(edit.PageViewChoice(), nullptr);
}

// Enter in the address takes the link as OK does, and does nothing while OK cannot.
TEST_F(LinkToolTest, EnterInTheAddressTakesTheLinkAsOkDoes) {
    PELCARO_REQUIRE_CORPUS();
    const LinkFolder folder;
    LinkSettingsDialog dialog(LinkSettings{}, nullptr, folder.Root());
    // Sent straight to the field, so the dialog needs neither to be shown nor to have the focus.
    // sendEvent returns after the key is handled, so the result can be read at once.
    const auto pressEnter = [&dialog] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(dialog.AddressEdit(), &enter);
    };
    // The address is still empty, so OK is not available and Enter must leave the dialog open.
    pressEnter();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.AddressEdit()->setText("https://example.org/");
    pressEnter();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Settings().address, "https://example.org/");
}

}  // namespace

/*
 * Checks what PdfDocument keeps in memory around an engine document: selection and focus, the
 * modified mark and its undo history, permissions, page operations and mailing. Dialogs are
 * answered by ScriptedServices, which also records tabs, messages and mailed files for the checks.
 * Some tests open a freshly built PDF, while others use a bare document or put a stub engine
 * behind it. Small fakes count copies, keys, undo steps or events, so that a call which leaves no
 * other trace can still be checked. Several tests build up state step by step, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "qt_printers.h"
#include "scripted_services.h"
#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "base/host/AnnotHandlerInterface.h"
#include "stub_engine_document.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "document/UndoManager.h"

namespace {

class DocumentStateTest : public testing::Test {
protected:
    static void SetUpTestSuite() { PDF_LoadSDK(); }

    // A document over a fresh PDF of `pages` pages.
    std::unique_ptr<PdfDocument> OpenPages(int pages) {
        const auto folder = pelcaro_test::NewTempFolder("doc");
        const auto path = pelcaro_test::PdfBuilder().AddPages(pages).WriteTo(folder / "pages.pdf");
        const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(path.string()), services_);
        // EXPECT is used because this helper returns a value, which ASSERT does not allow.
        EXPECT_EQ(loaded.outcome, LoadedDocument::Outcome::Loaded);
        auto document = std::make_unique<PdfDocument>(services_);
        document->SetEngineDocument(loaded.document, QString::fromStdString(path.string()));
        return document;
    }

    ScriptedServices services_;
};

// Selectable items that count their live copies.
struct FakeItem : SelectableItem {
    void* identity;
    std::string family;
    std::string type;
    // Shared by an item and all its clones, so one counter covers the caller's items and the
    // document's copies.
    int* live;
    FakeItem(void* id, std::string f, std::string t, int* l)
        : identity(id), family(std::move(f)), type(std::move(t)), live(l) {
        ++*live;
    }
    ~FakeItem() override { --*live; }
    // Deletes the object itself, so it may be called only on items made with new, such as those
    // from Clone. The items that the tests declare as locals must never get this call.
    void Release() override { delete this; }
    void GetFamilyName(std::string& out) override { out = family; }
    void* GetIdentity() override { return identity; }
    void Reserved3() override {}
    void GetSelectionTypeName(std::string& out) override { out = type; }
    // The clone has the same identity but another address; the tests use the first to match items
    // and the second to tell copies apart.
    SelectableItem* Clone() override { return new FakeItem(identity, family, type, live); }
    PageItemInterface* GetPage() override { return nullptr; }
};

// Makes distinct made-up addresses, such as 0x101 for 1. They are only compared and must never be
// followed.
void* Id(int n) { return reinterpret_cast<void*>(static_cast<intptr_t>(0x100 + n)); }

TEST_F(DocumentStateTest, TheSelectionKeepsOneCopyPerIdentity) {
    int live = 0;
    {
        // The document is declared before the items and so is destroyed after them. At the end of
        // the block the three items go first, and the document then frees the one copy it still
        // holds, which brings the counter from 4 to 0.
        PdfDocument document(services_);
        FakeItem first(Id(1), "Annot", "Annot_Ink", &live);
        FakeItem again(Id(1), "Annot", "Annot_Ink", &live);
        FakeItem second(Id(2), "ImgObj", "ImgObj", &live);
        document.AddToSelection(&first);
        document.AddToSelection(&again);
        document.AddToSelection(&second);
        EXPECT_EQ(document.GetSelectionCount(), 2);
        EXPECT_EQ(document.IsSelected(Id(1)), 1);
        EXPECT_NE(document.GetSelectedAt(0), &first) << "the document keeps its own copy";
        // Two items are selected, so index 2 is the first one past the end.
        EXPECT_THROW(document.GetSelectedAt(2), std::out_of_range);

        // The selected copy was made from another item. It is found by identity, so any item with
        // the same identity can remove it.
        document.RemoveFromSelection(&again);
        EXPECT_EQ(document.IsSelected(Id(1)), 0);
        EXPECT_EQ(document.GetSelectionCount(), 1);

        document.SetFocusObject(&first);
        SelectableItem* focus = document.GetFocusObject();
        // The pointer must not change here: code that holds the focus object would otherwise be
        // left with a freed one after a change that changes nothing.
        document.SetFocusObject(&again);
        EXPECT_EQ(document.GetFocusObject(), focus) << "same identity keeps the earlier copy";
        document.SetFocusObject(&second);
        EXPECT_EQ(document.GetFocusObject()->GetIdentity(), Id(2));
        // Only the copy of the second item was still selected, so this makes two. If moving the
        // focus had not freed the earlier focus copy, the counter would be 7.
        document.AddToSelection(&first);
        // Three caller items, two selected copies and one focused copy.
        EXPECT_EQ(live, 6);
        document.SetFocusObject(nullptr);
        EXPECT_EQ(document.GetFocusObject(), nullptr);
        // With the focus copy already gone, clearing frees both selected copies and leaves the
        // caller's three items.
        document.ClearSelection();
        EXPECT_EQ(live, 3);
        document.AddToSelection(&second);
    }
    EXPECT_EQ(live, 0) << "the document frees its copies";
}

struct CountingSelectionHandler : SelectionHandler {
    std::string type;
    int keys = 0;
    explicit CountingSelectionHandler(std::string t) : type(std::move(t)) {}
    const char* GetTypeName() override { return type.c_str(); }
    int OnKeyDown(DocumentInterface*, SelectableItem*, uint32_t key, uint32_t) override {
        ++keys;
        // The key comes back as the result, so the test can see that the document passes on what
        // the handler returns.
        return static_cast<int>(key);
    }
    int OnKeyUp(DocumentInterface*, SelectableItem*, uint32_t, uint32_t) override { return 0; }
};

TEST_F(DocumentStateTest, KeysGoToTheHandlerOfTheLastSelectedItemThatHasOne) {
    PdfDocument document(services_);
    EXPECT_EQ(document.SelectionKeyDown(nullptr, 46, 1, 0), 0) << "empty selection";
    int live = 0;
    CountingSelectionHandler ink("Annot_Ink");
    // The handler is registered as "Annot_Ink" while the item calls itself "annot_ink", so the
    // lookup has to ignore case.
    services_.host.AddSelectionHandler(&ink);
    FakeItem inked(Id(1), "Annot", "annot_ink", &live);
    FakeItem image(Id(2), "ImgObj", "ImgObj", &live);
    document.AddToSelection(&inked);
    // The image is selected last but no handler knows its type, so the search has to go back to
    // the ink item before it.
    document.AddToSelection(&image);
    EXPECT_EQ(document.SelectionKeyDown(nullptr, 46, 1, 0), 46);
    EXPECT_EQ(ink.keys, 1);
}

TEST_F(DocumentStateTest, ModifiedChangesRefreshTheTabOnlyWhenTheyChangeSomething) {
    PdfDocument document(services_);
    // The four calls take the mark from 0 to 1, leave it at 1, take it to 0 and leave it at 0.
    // Only the first and the third change anything, which gives two tab updates.
    document.SetModified(1);
    document.SetModified(1);
    document.SetModified(0);
    document.SetModified(0);
    EXPECT_EQ(services_.tabs.size(), 2);
}

TEST_F(DocumentStateTest, EditingASignedDocumentAsksOnceAndUndoesARefusedEdit) {
    auto document = OpenPages(2);
    document->SetHasSignatures(true);

    // A single refusal is scripted. The undo history is still empty, so the document can only
    // clear its mark and tell the user.
    services_.signedEditAnswers = {false};
    document->SetModified(1);
    EXPECT_EQ(document->IsModified(), 0);
    EXPECT_EQ(services_.messages.size(), 1) << "nothing to undo: the user is told";

    struct CountingStep : UndoAction {
        int* undone;
        explicit CountingStep(int* u) : undone(u) {}
        void Release() override { delete this; }
        QString GetName() const override { return QStringLiteral("step"); }
        void Undo() override { ++*undone; }
        void Redo() override {}
        void Refresh() override {}
    };
    int undone = 0;
    // The step comes from new because Release deletes it.
    document->GetUndoManager()->AddAction(new CountingStep(&undone));
    services_.signedEditAnswers = {false};
    document->SetModified(1);
    EXPECT_EQ(undone, 1) << "a refused edit is taken back";
    EXPECT_EQ(document->IsModified(), 0) << "taken back, the document is as it was";

    // An edit marked while its undo group is still open is taken back when the group ends;
    // taking it back (which marks the document too) asks nothing more.
    struct MarkingStep : CountingStep {
        // Marks the document again while it is being undone. Without a guard, that mark would
        // bring up the question a second time in the middle of taking the edit back.
        PdfDocument* document;
        MarkingStep(int* u, PdfDocument* d) : CountingStep(u), document(d) {}
        void Undo() override {
            CountingStep::Undo();
            document->SetModified(1);
        }
    };
    document->GetUndoManager()->BeginGroup(QStringLiteral("Rotate Pages"), 1);
    document->GetUndoManager()->AddAction(new MarkingStep(&undone, document.get()));
    // Two refusals are queued on purpose: one is used for the group and the other must be left
    // over, which shows that neither the second mark nor the undo asked again.
    services_.signedEditAnswers = {false, false};
    document->SetModified(1);
    document->SetModified(1);  // the same group marks the document again
    document->GetUndoManager()->EndGroup();
    // One from the single step earlier and one from the group, which is undone only after it has
    // ended.
    EXPECT_EQ(undone, 2);
    EXPECT_EQ(services_.signedEditAnswers.size(), 1u) << "asked once";
    EXPECT_EQ(services_.messages.size(), 1) << "nothing to do by hand";

    document->SetModified(0);
    // Assigning replaces the refusal left over from above. Once this one consent is given it
    // lasts, so marking the document again after it was cleared asks nothing.
    services_.signedEditAnswers = {true};
    document->SetModified(1);
    document->SetModified(0);
    document->SetModified(1);
    EXPECT_TRUE(services_.signedEditAnswers.empty());
    EXPECT_EQ(document->IsModified(), 1);
}

TEST_F(DocumentStateTest, UndoingBackToTheSavedDocumentClearsTheChangedMark) {
    auto document = OpenPages(2);
    // Turns the first page a quarter; the rotation records its own undo step.
    const auto turn = [&] {
        // The rotation comes first so that its undo step is already recorded when the mark is set.
        // A mark with no step of its own counts as a change that cannot be undone.
        document->RotatePage(0, 1);
        document->SetModified(1);
    };
    UndoManager& undo = *document->GetUndoManager();

    turn();
    // The star after the name is how the tab shows unsaved changes.
    EXPECT_EQ(services_.tabs.last(), QStringLiteral("pages.pdf*"));
    undo.Undo();
    EXPECT_EQ(document->IsModified(), 0) << "every change undone";
    EXPECT_EQ(services_.tabs.last(), QStringLiteral("pages.pdf"));
    undo.Redo();
    EXPECT_EQ(document->IsModified(), 1);
    undo.Undo();
    EXPECT_EQ(document->IsModified(), 0) << "as often as the user goes back and forth";
    // Leaves the turn in place, so the next part starts with one step that can be undone.
    undo.Redo();

    // A change no step can take back (a filled field, say) keeps the mark when the rest is undone.
    document->SetModified(1);
    // Takes back the turn, but the extra mark had no step behind it, so the document must still
    // count as changed.
    undo.Undo();
    EXPECT_EQ(document->IsModified(), 1);

    // After a save, the saved document is the one undoing returns to.
    undo.Redo();
    // The saved file contains the first turn. The second turn is then added, undone back to the
    // saved state (0) and undone once more to a state older than the file (1).
    ASSERT_EQ(document->Save(), 1);
    turn();
    undo.Undo();
    EXPECT_EQ(document->IsModified(), 0);
    undo.Undo();
    EXPECT_EQ(document->IsModified(), 1) << "undoing past the save changes the saved document";
}

TEST_F(DocumentStateTest, PermissionsFollowThePdfBitsUnlessTheOwnerOpenedIt) {
    struct Case {
        int owner;
        uint32_t bits;
        int expected[7];
    };
    // Some answers hand back the permission bit itself (8, 1024, 256 or 512) and others a plain 1,
    // so a caller should test for nonzero and not compare with 1. The last answer is 1 for 8 + 32
    // but 0 when 32 comes without 8. An owner gets 1 everywhere, even with no bit set.
    const Case cases[] = {
        {1, 0, {1, 1, 1, 1, 1, 1, 1}},
        {0, 8 + 32, {8, 0, 0, 0, 0, 0, 1}},
        {0, 32 + 256 + 16 + 512 + 1024, {0, 1024, 1, 256, 1, 512, 0}},
        {0, 0xFFFFFFFC, {8, 1024, 1, 256, 1, 512, 1}},
    };
    for (const Case& c : cases) {
        PdfDocument document(services_);
        auto* engine = new StubEngineDocument;
        engine->owner = c.owner;
        engine->permissions = c.bits;
        document.SetPDFDocument(engine);
        // No answer is ever -1, so an output that was left unwritten shows up as a mismatch.
        int got[7] = {-1, -1, -1, -1, -1, -1, -1};
        document.GetPermissions(&got[0], &got[1], &got[2], &got[3], &got[4], &got[5], &got[6]);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(got[i], c.expected[i]) << "bits " << c.bits << " answer " << i;
        // The engine stub belongs to this test and is detached before it is deleted, so the
        // document does not keep a pointer to it.
        document.SetPDFDocument(nullptr);
        delete engine;
    }
}

TEST_F(DocumentStateTest, ThePermissionPasswordIsAskedForAtMostFourTimes) {
    using S = ScriptedServices;
    struct Case {
        const char* what;
        std::deque<PasswordAnswer> answers;
        int result;
        int prompts;
    };
    // In the first row the right password is fifth and is never reached. The third row shows a
    // difference from opening a file: a prompt closed some other way is followed by another prompt
    // here, while the loader gives up at once.
    const Case cases[] = {
        {"four wrong", {S::Typed("1"), S::Typed("2"), S::Typed("3"), S::Typed("4"), S::Typed("owner")}, 0, 4},
        {"right on the fourth", {S::Typed("1"), S::Typed("2"), S::Typed("3"), S::Typed("owner")}, 1, 4},
        {"other ends do not count", {S::OtherEnd(), S::OtherEnd(), S::Typed("owner")}, 1, 3},
        {"cancel", {S::Typed("1"), S::Cancelled()}, 0, 2},
    };
    for (const Case& c : cases) {
        ScriptedServices services;
        services.passwords = c.answers;
        PdfDocument document(services);
        StubEngineDocument engine;
        engine.acceptedPassword = "owner";
        document.SetPDFDocument(&engine);
        EXPECT_EQ(document.RequestPassword(), c.result) << c.what;
        EXPECT_EQ(document.IsPermissionUnlocked(), c.result) << c.what;
        EXPECT_EQ(services.passwordPrompts, c.prompts) << c.what;
        int modify = 0;
        // Outputs that are not wanted may be null. After the password is accepted the answer is 1,
        // as for an owner.
        document.GetPermissions(&modify, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(modify, c.result ? 1 : 0) << c.what;
        // The stub is a local declared after the document and is destroyed first, so the document
        // has to let go of it here.
        document.SetPDFDocument(nullptr);
    }
}

// Writes down each page event by name, so a test can compare both which events came and in what
// order.
struct EventLog : PageOperationListener {
    QStringList events;
    void Note(const char* name) { events << QString::fromLatin1(name); }
    void OnBeforeInsertPages(DocumentInterface*, int, int) override { Note("beforeInsert"); }
    void OnAfterInsertPages(DocumentInterface*, int, int) override { Note("afterInsert"); }
    void OnBeforeDeletePages(DocumentInterface*, int, int) override { Note("beforeDelete"); }
    void OnAfterDeletePages(DocumentInterface*, int, int) override { Note("afterDelete"); }
    void OnBeforeReplacePages(DocumentInterface*, int, IPDF_Document*, const PageIndexArray&) override {
        Note("beforeReplace");
    }
    void OnAfterReplacePages(DocumentInterface*, int, IPDF_Document*, const PageIndexArray&) override {
        Note("afterReplace");
    }
    void OnBeforeMovePage(DocumentInterface*, int, int) override { Note("beforeMovePage"); }
    void OnAfterMovePage(DocumentInterface*, int, int) override { Note("afterMovePage"); }
    void OnBeforeRotatePage(DocumentInterface*, int, int) override { Note("beforeRotate"); }
    void OnAfterRotatePage(DocumentInterface*, int, int) override { Note("afterRotate"); }
    void OnBeforeSetPageBoxes(DocumentInterface*, int, const PageRect*, const PageRect*) override {
        Note("beforeBoxes");
    }
    void OnAfterSetPageBoxes(DocumentInterface*, int, const PageRect*, const PageRect*) override { Note("afterBoxes"); }
    void OnBeforeExtractPages(DocumentInterface*, const PageIndexArray&, IPDF_Document*) override {
        Note("beforeExtract");
    }
    void OnAfterExtractPages(DocumentInterface*, const PageIndexArray&, IPDF_Document*) override {
        Note("afterExtract");
    }
    // This method and the two others with empty bodies leave no entry, so a call to them would not
    // show in a comparison.
    void OnListenerPageEvent(DocumentInterface*, intptr_t, intptr_t) override {}
    void RebuildAndRelayout(DocumentInterface*, intptr_t, intptr_t) override {}
    void OnBeforeMovePages(DocumentInterface*, int, const PageIndexArray&) override { Note("beforeMovePages"); }
    void OnAfterMovePages(DocumentInterface*, int, const PageIndexArray&) override { Note("afterMovePages"); }
    void OnListenerPageQuery(DocumentInterface*, intptr_t, intptr_t, intptr_t, intptr_t) override {}
};

TEST_F(DocumentStateTest, PageOperationsRunBetweenTheirEvents) {
    auto document = OpenPages(3);
    EventLog log;
    services_.host.AddPageOpListener(&log);
    IPDF_Document* other = PDSDK_NewDocument();
    // Has two pages, which the insert case copies by the indexes 0 and 1.
    ASSERT_TRUE(other->CreateNew(200, 300, 2));

    struct Case {
        const char* what;
        std::function<int()> run;
        int result;
        QStringList events;
        int pagesAfter;
    };
    // The rows share one document and must keep their order: the page count goes from 3 to 5 with
    // the insert and back to 3 with the last delete. Empty requests differ. Deleting no pages
    // succeeds and fires both events, inserting none returns 0 without events, and extracting none
    // succeeds silently.
    const Case cases[] = {
        {"delete nothing still fires",
         [&] { return document->DeletePages(0, 0); },
         1,
         {"beforeDelete", "afterDelete"},
         3},
        {"insert nothing", [&] { return document->InsertPagesFromDocument(0, other, {}, 0, 0, 0); }, 0, {}, 3},
        {"insert two",
         [&] {
             return document->InsertPagesFromDocument(1, other, {0, 1}, 0, 0, 0);
         },
         1,
         {"beforeInsert", "afterInsert"},
         5},
        {"extract nothing", [&] { return document->ExtractPages({}, other); }, 1, {}, 5},
        {"boxes without boxes",
         [&] { return document->SetPageBoxes(0, nullptr, nullptr); },
         1,
         {"beforeBoxes", "afterBoxes"},
         5},
        {"rotate", [&] { return document->RotatePage(0, 1); }, 1, {"beforeRotate", "afterRotate"}, 5},
        {"move pages",
         [&] {
             // Pages 3 and 4 exist only because the insert above has already run.
             return document->MovePages(0, {4, 3});
         },
         1,
         {"beforeMovePages", "afterMovePages"},
         5},
        {"delete two", [&] { return document->DeletePages(0, 2); }, 1, {"beforeDelete", "afterDelete"}, 3},
    };
    for (const Case& c : cases) {
        log.events.clear();
        EXPECT_EQ(c.run(), c.result) << c.what;
        EXPECT_EQ(log.events, c.events) << c.what;
        EXPECT_EQ(document->GetPageCount(), c.pagesAfter) << c.what;
    }

    // This document has no engine document behind it. It shares the host with the other one, so an
    // event fired by mistake would reach the same log.
    PdfDocument empty(services_);
    log.events.clear();
    EXPECT_EQ(empty.DeletePages(0, 1), 0);
    EXPECT_EQ(empty.ExtractPages({0}, other), 0);
    EXPECT_TRUE(log.events.isEmpty());
    // Released last, because the rows and the calls on the empty document all use it.
    PDSDK_ReleaseDocument(other);
}

TEST_F(DocumentStateTest, PercentEscapesBecomeSingleUnits) {
    struct Case {
        const char* in;
        std::u16string out;
    };
    // "%41" is hex 41, the letter A. In "%4x" reading stops at the x, which leaves the value 4 and
    // keeps the x. An escape with no hex digit, or with fewer than two characters after the
    // percent sign, stays as it is. "%C3%A9" gives two units, because the bytes are not joined as
    // UTF-8.
    const Case cases[] = {
        {"a%41b", u"aAb"}, {"%4x", std::u16string(1, u'\x04') + u"x"},
        {"%zz", u"%zz"},   {"end%", u"end%"},
        {"%4", u"%4"},     {"%C3%A9", u"\u00C3\u00A9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentDecode(QString::fromLatin1(c.in)).toStdU16String(), c.out) << c.in;
}

TEST_F(DocumentStateTest, OnlyAMailThatWasSentCountsAsSent) {
    struct Case {
        int status;
        bool sent;
    };
    // Only status 0 means sent; positive and negative values alike count as not sent.
    const Case cases[] = {{0, true}, {1, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        auto document = OpenPages(1);
        services_.mail.status = c.status;
        EXPECT_EQ(document->SendAsEmail(), c.sent) << c.status;
    }
    PdfDocument unsaved(services_);
    services_.mail.status = 0;
    // The mail status would report success, yet there is no file to send, so the answer must still
    // be false.
    EXPECT_FALSE(unsaved.SendAsEmail());
    EXPECT_EQ(services_.saveBeforeMailQuestions, 0) << "an unchanged document is sent as it is";
}

TEST_F(DocumentStateTest, AMailOfAChangedDocumentCarriesItsChangesOnceTheyAreSaved) {
    auto document = OpenPages(2);
    const std::string path = document->PathName().toStdString();
    // Kept to show that declining to save leaves the file on disk untouched.
    const std::string original = pelcaro_test::ReadFile(path);
    services_.mail.status = 0;
    ASSERT_EQ(document->RotatePage(0, 1), 1);
    document->SetModified(1);

    // Declining the save also stops the mail, since sending now would deliver the file without the
    // change.
    services_.saveBeforeMail = false;
    EXPECT_FALSE(document->SendAsEmail());
    EXPECT_EQ(services_.saveBeforeMailQuestions, 1);
    EXPECT_TRUE(services_.mailedFiles.isEmpty()) << "the file without the changes is not sent";
    EXPECT_EQ(pelcaro_test::ReadFile(path), original);
    EXPECT_EQ(document->IsModified(), 1);

    services_.saveBeforeMail = true;
    // The save comes before the sending, so the mailed path already holds the turned page and the
    // document is no longer marked as changed.
    EXPECT_TRUE(document->SendAsEmail());
    EXPECT_EQ(services_.mailedFiles, QStringList{document->PathName()});
    EXPECT_EQ(document->IsModified(), 0);
    std::string info;
    pelcaro_test::RunTool({"pdfinfo", "-f", "1", "-l", "1", path}, &info);
    // pdfinfo pads its columns with spaces. Removing them all lets one fixed text, "Page1rot:90",
    // match whatever the padding is.
    std::erase(info, ' ');
    EXPECT_NE(info.find("Page1rot:90"), std::string::npos) << "the mailed file holds the turned page:\n" << info;

    // A document made in memory is saved to a file of its own first.
    IPDF_Document* blank = PDSDK_NewDocument();
    ASSERT_TRUE(blank->CreateNew(595, 842, 1));
    PdfDocument made(services_);
    ASSERT_TRUE(made.AttachPDFDocument(blank, QStringLiteral("Untitled.pdf"), 0));
    const auto folder = pelcaro_test::NewTempFolder("mail");
    // Answers the file dialog that the save of an unnamed document opens. The consent to save
    // before mailing is still set from above.
    services_.savePath = QString::fromStdString((folder / "made.pdf").string());
    EXPECT_TRUE(made.SendAsEmail());
    // The mail must carry the path chosen in the dialog, not the name that the document was
    // attached with.
    EXPECT_EQ(services_.mailedFiles.last(), services_.savePath);
    EXPECT_TRUE(std::filesystem::exists(folder / "made.pdf"));
}

}  // namespace

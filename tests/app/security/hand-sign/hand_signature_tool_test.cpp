// Hand signatures in a running page view: "New Signature" keeps typed, drawn and chosen
// pictures, the picker lists what is stored and arms the "PlaceSign" tool, a click places the
// signature, a drag moves or resizes it (the document becomes modified), Delete removes it,
// and a placed signature survives saving and reopening (checked with pdfimages and qpdf).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <regex>
#include <sstream>

#include "IPDF_PageObject.h"
#include "annotations/signatures/HandSignatureTool.h"
#include "document/UndoManager.h"
#include "security/hand-sign/PlacedSignaturePopup.h"
#include "app/annotations/tool_view_fixture.h"
#include "security/hand-sign/DrawSignatureWindow.h"
#include "security/hand-sign/ImageSignatureWindow.h"
#include "security/hand-sign/PlaceSignatureDialog.h"
#include "security/hand-sign/SignaturePickerPanel.h"
#include "security/hand-sign/SignatureSlotButton.h"
#include "ui/kit/PushButton.h"
#include "view/InputCodes.h"
#include "support/tool_run.h"

namespace {

// Joins a HandSignatureTool to the page view of the base fixture and gives it a store in a
// temporary folder. The tool is registered twice, as a tool so that it can be made current and as
// a signature listener so that FireSignatureChosen reaches it. Dialogs, panels and tool share
// nothing but the folder: what one stores, another finds there by its slot path.
class HandSignatureToolTest : public tool_test::ToolViewTest {
protected:
    // The base runs first because the host used below belongs to it. The new folder for each test
    // matters: the tests expect exact counts and slot numbers, which leftovers of another test
    // would shift.
    void SetUp() override {
        ToolViewTest::SetUp();
        storeFolder_ = QString::fromStdString(pelcaro_test::NewTempFolder("hand-sign-store").string());
        tool_ = std::make_unique<HandSignatureTool>(HandSignatureStore(storeFolder_));
        tool_->SetHost(&services_.host);
        // The host gets plain pointers here, while tool_ keeps the ownership.
        services_.host.AddTool(tool_.get());
        services_.host.AddSignatureListener(tool_.get());
    }
    // The tool is put away while document, view and host still exist, so it is not the current
    // tool when the base takes them down. tool_ itself goes later, with the fixture object.
    void TearDown() override {
        services_.host.SetCurrentToolByName("Hand", 1);
        ToolViewTest::TearDown();
    }

    // Makes a new store object on the same folder at each call, so a check through it sees what a
    // dialog or panel stored through its own object.
    HandSignatureStore Store() const { return HandSignatureStore(storeFolder_); }

    // Sends a left button stroke straight to the pad, handled before the call returns. As Qt
    // expects, the button argument names the one that changed and the held buttons are the state
    // after the event: a move has no changed button, and a release holds none.
    static void Stroke(QWidget* pad, QPoint from, QPoint to) {
        auto send = [pad](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(at), QPointF(pad->mapToGlobal(at)), button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(pad, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    // A typed signature stored through the dialog.
    QString StoreTyped(const QString& name) {
        // The dialog is never shown; Apply does the storing. A failure is reported with EXPECT
        // because ASSERT cannot be used in a function that returns a value.
        PlaceSignatureDialog dialog(Store(), nullptr);
        dialog.NameEdit()->setText(name);
        EXPECT_TRUE(dialog.Apply());
        return dialog.ResultPath();
    }

    // The result is in page space, where y grows upwards, so top is the larger of the two heights.
    PageRect Bounds(IPDF_PageObject* object) {
        PageRect bounds{0, 0, 0, 0};
        object->GetBounds(&bounds);
        return bounds;
    }

    QString storeFolder_;
    std::unique_ptr<HandSignatureTool> tool_;
};

TEST_F(HandSignatureToolTest, TheDialogKeepsTypedDrawnAndChosenPictures) {
    PlaceSignatureDialog dialog(Store(), nullptr);
    dialog.resize(dialog.size());
    EXPECT_FALSE(dialog.Apply()) << "nothing typed: nothing to keep";
    dialog.NameEdit()->setText(QStringLiteral("Ada Lovelace"));
    const QImage typed = dialog.CurrentPicture();
    // The expected height comes from the edit's own font, so the check holds whichever font the
    // machine supplies.
    EXPECT_EQ(typed.height(), QFontMetrics(dialog.NameEdit()->font()).height());

    dialog.SelectMode(PlaceSignatureDialog::Mode::Draw);
    EXPECT_TRUE(dialog.CurrentPicture().isNull()) << "no stroke yet";
    Stroke(dialog.InkPad(), QPoint(20, 60), QPoint(200, 30));
    // Leaving Draw and coming back is the point of this pair: the picture read afterwards must
    // still hold the stroke.
    dialog.SelectMode(PlaceSignatureDialog::Mode::Type);
    dialog.SelectMode(PlaceSignatureDialog::Mode::Draw);
    const QImage drawn = dialog.CurrentPicture();
    ASSERT_FALSE(drawn.isNull()) << "switching modes keeps the strokes";
    // The stroke from (20, 60) to (200, 30) has its middle at (110, 45), so this pixel lies one
    // above its centre line. It is dark only if the picture keeps the pad's own coordinates.
    EXPECT_EQ(drawn.pixelColor(110, 44).lightness() < 128, true) << "the stroke is in the picture";

    int asked = 0;
    const std::string picture = (pelcaro_test::NewTempFolder("hand-sign-picture") / "sig.png").string();
    QImage chosen(400, 100, QImage::Format_RGB32);
    chosen.fill(Qt::white);
    ASSERT_TRUE(chosen.save(QString::fromStdString(picture)));
    // Stands in for the file question, so the test runs without a user, and counts how often it is
    // asked.
    dialog.SetImageChooser([&] {
        ++asked;
        return QString::fromStdString(picture);
    });
    dialog.SelectMode(PlaceSignatureDialog::Mode::Image);
    dialog.SelectMode(PlaceSignatureDialog::Mode::Image);
    EXPECT_EQ(asked, 1) << "the selected Image tab does not ask again";
    EXPECT_EQ(dialog.CurrentPicture().size(), QSize(400, 100));
    // Clears the chosen picture only. The stroke drawn earlier stays, which is why Apply succeeds
    // after the switch back to Draw.
    dialog.ClearCurrent();
    EXPECT_TRUE(dialog.CurrentPicture().isNull());

    dialog.SelectMode(PlaceSignatureDialog::Mode::Draw);
    ASSERT_TRUE(dialog.Apply());
    // Slots count from 1. The refused Apply at the start used none, so this is the first and only
    // signature.
    EXPECT_EQ(dialog.ResultPath(), Store().SlotPath(1));
    EXPECT_EQ(Store().Count(), 1);
}

TEST_F(HandSignatureToolTest, ThePickerListsTheStoredSignaturesAndHandsOnTheChosenOne) {
    QString chosen;
    {
        SignaturePickerPanel empty(Store(), [&](const QString& path) { chosen = path; });
        EXPECT_EQ(empty.Count(), 0);
        // The panel is never shown, so isVisible would be false for every tile; isVisibleTo tells
        // whether the tile would appear along with its panel.
        EXPECT_FALSE(empty.Slot(0)->isVisibleTo(&empty));
    }
    for (const char* name : {"One", "Two", "Three"})
        StoreTyped(QLatin1String(name));
    // Built after the three signatures are stored, so that its first listing has them. Tiles count
    // from 0 and store slots from 1: tile 1 hands on SlotPath(2).
    SignaturePickerPanel panel(Store(), [&](const QString& path) { chosen = path; });
    EXPECT_EQ(panel.Count(), 3);
    EXPECT_TRUE(panel.Slot(2)->isVisibleTo(&panel));
    EXPECT_FALSE(panel.Slot(3)->isVisibleTo(&panel));
    EXPECT_FALSE(panel.Slot(0)->Preview().isNull());
    // QRect::bottom() is the last row inside the rectangle, hence the 1 before the margin of 12. A
    // button at y 200 with height 30 has bottom() 229, which asks for a panel height of 242.
    EXPECT_EQ(panel.height(), panel.CreateButton()->geometry().bottom() + 1 + 12);
    // A press released on a tile chooses it; one moved off the tile before its release does not.
    const auto press = [](QWidget* tile, QPoint from, QPoint to) {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(from), QPointF(tile->mapToGlobal(from)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tile, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(to), QPointF(tile->mapToGlobal(to)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tile, &up);
    };
    SignatureSlotButton* second = panel.Slot(1);
    const QPoint middle = second->rect().center();
    // The release lies 10 pixels below the tile but is still sent to it, as Qt does for the widget
    // that took the press.
    press(second, middle, QPoint(middle.x(), second->height() + 10));
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(second->IsSelected()) << "the pressed look ends with the press";
    press(second, middle, middle);
    EXPECT_EQ(chosen, Store().SlotPath(2));

    // The creator returns the path of what it stored, and the panel passes that to the same
    // callback as a click on a tile.
    panel.SetCreator([&] { return StoreTyped(QStringLiteral("Four")); });
    panel.CreateButton()->click();
    // The newest signature has slot 1 although three were stored before, and the count still rises
    // to 4. A slot path is therefore no lasting name for one signature.
    EXPECT_EQ(chosen, Store().SlotPath(1)) << "a new signature is chosen at once";
    EXPECT_EQ(panel.Count(), 4);
}

// The hint above "Create" is written whole, above the button, at the usual font and at a
// large one, with or without stored signatures.
TEST_F(HandSignatureToolTest, ThePickerHintIsNeverCut) {
    // The empty case must come first, since both passes use the same folder and the second one
    // fills it.
    for (const int stored : {0, 2}) {
        if (stored)
            for (const char* name : {"One", "Two"})
                StoreTyped(QLatin1String(name));
        for (const qreal points : {9.0, 16.0}) {
            SignaturePickerPanel panel(Store(), [](const QString&) {});
            QFont font = panel.font();
            font.setPointSizeF(points);
            panel.setFont(font);
            // Lays the panel out again with the new font before the hint is measured.
            panel.Reload();
            const QRect hint = panel.HintRect();
            const QRect needed = panel.HintTextBounds();
            EXPECT_LE(needed.height(), hint.height()) << points << " pt, " << stored << " stored";
            EXPECT_LE(needed.width(), hint.width());
            // bottom() is the last row of the hint, so strictly less means that the two do not
            // share a row.
            EXPECT_LT(hint.bottom(), panel.CreateButton()->y());
            EXPECT_GE(hint.top(), stored ? panel.Slot(stored - 1)->geometry().bottom() : 50);
        }
    }
}

TEST_F(HandSignatureToolTest, AClickPlacesTheSignatureADragMovesItAndDeleteRemovesIt) {
    PELCARO_REQUIRE_CORPUS();
    const QString signature = StoreTyped(QStringLiteral("Grace Hopper"));
    Open("001-trivial/minimal-document.pdf", "a.pdf");
    Choose(HandSignatureTool::kName, 1);
    ASSERT_EQ(Current(), HandSignatureTool::kName);
    // The text behind this pointer lives only until the end of the statement, so a listener has to
    // copy it during the call; the next line reads the path back afterwards.
    services_.host.FireSignatureChosen(signature.toStdU16String().c_str());
    ASSERT_EQ(tool_->ChosenPath(), signature);
    // The picture shows where the pointer is, from its first move: not at the view's corner.
    QImage overlay(200, 200, QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends this painter before the next one begins, as an image takes one
        // painter at a time. Only the return value of DrawOverlay is checked, not the pixels.
        QPainter painter(&overlay);
        EXPECT_EQ(tool_->DrawOverlay(Item(), &painter), 0) << "no picture before the pointer moved";
    }

    const QPoint click = At(100, 700);
    Hover(click);
    {
        QPainter painter(&overlay);
        EXPECT_EQ(tool_->DrawOverlay(Item(), &painter), 1) << "the picture follows the pointer";
    }
    Mouse(QEvent::MouseButtonPress, click);
    Mouse(QEvent::MouseButtonRelease, click);
    IPDF_PageObject* placed = tool_->Selected();
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(tool_->ChosenPath().isEmpty()) << "one click places one signature";
    EXPECT_TRUE(document_->IsModified());
    const PageRect first = Bounds(placed);
    // The clicked point becomes the top left corner of the signature. The tolerance of 1 leaves
    // room for rounding between page units and pixels.
    EXPECT_NEAR(first.left, 100, 1);
    EXPECT_NEAR(first.top, 700, 1);

    // Cleared so that the later check can only be met by the drag, not by the placing before it.
    document_->SetModified(0);
    // FloatRect is filled as left, bottom, right, top in page space. The result is in view pixels,
    // where y grows downwards.
    const IntRect shown = Item()->PageToDeviceRect(FloatRect{first.left, first.bottom, first.right, first.top});
    const QPoint inside((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
    Drag({inside, inside + QPoint(20, 15), inside + QPoint(40, 30)});
    const PageRect moved = Bounds(tool_->Selected());
    EXPECT_GT(moved.left, first.left + 10);
    // Dragging 30 pixels down the screen lowers the page coordinate, hence the minus. The limits
    // of 10 are loose because pixels and page units need not be the same size.
    EXPECT_LT(moved.top, first.top - 10);
    EXPECT_NEAR(moved.right - moved.left, first.right - first.left, 1) << "a move keeps the size";
    EXPECT_TRUE(document_->IsModified()) << "a moved signature is a change to save";

    document_->SetModified(0);
    // Worked out again from the moved bounds, because the next drag must start exactly on the
    // present corner.
    const IntRect now = Item()->PageToDeviceRect(FloatRect{moved.left, moved.bottom, moved.right, moved.top});
    // A drag from the bottom right corner resizes, while the one from the middle moved the
    // signature.
    Drag({QPoint(now.right, now.bottom), QPoint(now.right + 30, now.bottom + 10)});
    const PageRect resized = Bounds(tool_->Selected());
    EXPECT_GT(resized.right - resized.left, moved.right - moved.left + 10);
    EXPECT_TRUE(document_->IsModified()) << "a resized signature is a change to save";

    const std::string json = SaveAndDescribe();
    std::string images;
    EXPECT_EQ(pelcaro_test::RunTool({"pdfimages", "-list", SavedPath()}, &images), 0);
    // The heading that pdfimages prints does not contain this word, so finding it means that a
    // picture is listed.
    EXPECT_NE(images.find("image"), std::string::npos) << images;
    EXPECT_NE(json.find("ADBE_FillSign"), std::string::npos);

    // Objects of the earlier document are not used from here on; the signature is found again by
    // its position.
    OpenFile(SavedPath());
    Choose(HandSignatureTool::kName, 1);
    const QPoint again = At((resized.left + resized.right) / 2, (resized.top + resized.bottom) / 2);
    // No signature is armed now, so the click selects the one under it instead of placing another.
    Mouse(QEvent::MouseButtonPress, again);
    Mouse(QEvent::MouseButtonRelease, again);
    ASSERT_NE(tool_->Selected(), nullptr) << "the placed signature is there after reopening";
    EXPECT_EQ(tool_->OnKeyDown(kVkDelete, 0), 1);
    EXPECT_EQ(tool_->Selected(), nullptr);
    // The lookup is by page position and covers the page itself, whereas the check before it
    // covers only the tool's selection.
    EXPECT_EQ(
        Item()->GetPage()->GetFillSignObject((resized.left + resized.right) / 2, (resized.top + resized.bottom) / 2),
        nullptr);
    EXPECT_TRUE(document_->IsModified());
    SaveAndDescribe();
    images.clear();
    EXPECT_EQ(pelcaro_test::RunTool({"pdfimages", "-list", SavedPath()}, &images), 0);
    EXPECT_EQ(images.find("image"), std::string::npos) << "Delete took the signature out: " << images;
}

// Placing a signature is one undo step, and so is the popup's Copy, which puts a copy just
// below the signature and selects it: Undo takes each off the page (the tool lets go of the
// selection), Redo puts it back, and the saved file holds both pictures.
TEST_F(HandSignatureToolTest, PlacingAndTheCopyButtonAreUndoSteps) {
    PELCARO_REQUIRE_CORPUS();
    const QString signature = StoreTyped(QStringLiteral("Grace Hopper"));
    Open("001-trivial/minimal-document.pdf", "a.pdf");
    Choose(HandSignatureTool::kName, 1);
    services_.host.FireSignatureChosen(signature.toStdU16String().c_str());
    UndoManager* undo = document_->GetUndoManager();
    // Steps are counted from here, so the test does not depend on the undo list being empty.
    const int steps = undo->GetCount();
    const QPoint click = At(100, 700);
    Hover(click);
    Mouse(QEvent::MouseButtonPress, click);
    Mouse(QEvent::MouseButtonRelease, click);
    IPDF_PageObject* placed = tool_->Selected();
    ASSERT_NE(placed, nullptr);
    const PageRect original = Bounds(placed);
    EXPECT_EQ(undo->GetCount(), steps + 1) << "placing is one step";
    // Looks up the object at the middle of a remembered rectangle. This works after Undo and Redo
    // too, when the earlier object pointers should not be relied on.
    const auto signatureAt = [this](const PageRect& r) {
        return Item()->GetPage()->GetFillSignObject((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };

    ASSERT_NE(tool_->Popup(), nullptr) << "the release shows the popup";
    PushButton* copy = tool_->Popup()->CopyButton();
    ASSERT_TRUE(copy->isEnabled());
    copy->click();
    IPDF_PageObject* copied = tool_->Selected();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, placed) << "the copy is selected";
    const PageRect below = Bounds(copied);
    EXPECT_NEAR(below.right - below.left, original.right - original.left, 1) << "same size";
    EXPECT_NEAR(below.left, original.left, 1);
    // With y growing upwards, a top below the original's bottom means that the two do not overlap.
    EXPECT_LT(below.top, original.bottom) << "just below the signature";
    EXPECT_EQ(signatureAt(below), copied);
    EXPECT_EQ(signatureAt(original), placed) << "the signature stays";
    EXPECT_EQ(undo->GetCount(), steps + 2) << "the copy is one step";

    // The steps come off in reverse order: first the copy, with the original still there, then the
    // original.
    undo->Undo();
    EXPECT_EQ(tool_->Selected(), nullptr) << "the tool lets go of the copy undo took away";
    EXPECT_EQ(signatureAt(below), nullptr);
    EXPECT_NE(signatureAt(original), nullptr);
    undo->Undo();
    EXPECT_EQ(signatureAt(original), nullptr);
    undo->Redo();
    undo->Redo();
    // Only presence is checked after Redo, not that the object is the same one as before.
    EXPECT_NE(signatureAt(original), nullptr);
    EXPECT_NE(signatureAt(below), nullptr);

    SaveAndDescribe();
    std::string images;
    EXPECT_EQ(pelcaro_test::RunTool({"pdfimages", "-list", SavedPath()}, &images), 0);
    // The rows whose third column, the kind, is "image" (not a soft mask or a stencil).
    const std::regex drawn(R"(^\s*\d+\s+\d+\s+image\s)");
    // Counts rows instead of searching the whole text, because a single picture would already
    // satisfy a search. A row starting "1 0 image" counts, and one starting "1 1 smask" does not.
    int count = 0;
    std::istringstream rows(images);
    for (std::string row; std::getline(rows, row);)
        count += std::regex_search(row, drawn) ? 1 : 0;
    EXPECT_EQ(count, 2) << "both pictures are drawn in the saved file:\n" << images;
}

}  // namespace

// Ctrl+A in an edit box selects the box's whole text, so that what is typed next replaces it:
// in every kind of edit box the program uses, alone in a dialog and in a window whose own
// Ctrl+A (select everything in the document) would otherwise take the key first, and in the
// insert-blank-pages dialog, where a missed Ctrl+A once made "1" and a typed "2" twelve pages.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <memory>

#include "../dialogs/dialog_fixture.h"
#include "pages/InsertBlankPagesDialog.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/SkinnedLineEdit.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SpinEdit.h"

namespace {

class SelectAllKeyTest : public ThemedDialogTest {};

// An edit box of one kind inside a window, holding "1", and how to read its text back.
struct EditBox {
    QWidget* widget = nullptr;
    std::function<QString()> text;
};

template <typename LineEdit>
EditBox MakeLineEdit(QWidget* window) {
    auto* edit = new LineEdit(window);
    edit->setText(QStringLiteral("1"));
    return {edit, [edit] { return edit->text(); }};
}

EditBox MakeSpinBox(QWidget* window) {
    auto* box = new QSpinBox(window);
    box->setRange(0, 100);
    box->setValue(1);
    return {box, [box] { return box->text(); }};
}

EditBox MakeNumberBox(QWidget* window) {
    auto* box = new SpinEdit(true, window);
    box->SetDigitsOnly(true);
    box->SetRange(1, 1000);
    box->SetIntValue(1);
    box->resize(120, 28);
    return {box, [box] { return box->GetText(); }};
}

TEST_P(SelectAllKeyTest, CtrlASelectsTheTextOfEveryKindOfEditBox) {
    const struct {
        const char* kind;
        EditBox (*make)(QWidget*);
    } kinds[] = {
        {"line edit", MakeLineEdit<QLineEdit>},
        {"dialog edit", MakeLineEdit<SkinnedEdit>},
        {"kit line edit", MakeLineEdit<SkinnedLineEdit>},
        {"spin box", MakeSpinBox},
        {"number box", MakeNumberBox},
    };
    for (const auto& kind : kinds) {
        for (const bool windowTakesCtrlA : {false, true}) {
            QDialog window;
            int windowSelectAll = 0;
            if (windowTakesCtrlA) {
                auto* selectAll = new QAction(&window);
                selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
                selectAll->setShortcutContext(Qt::WindowShortcut);
                QObject::connect(selectAll, &QAction::triggered, [&windowSelectAll] { ++windowSelectAll; });
                window.addAction(selectAll);
            }
            const EditBox box = kind.make(&window);
            window.resize(300, 100);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << kind.kind;
            box.widget->setFocus();
            QTest::keyClick(box.widget, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box.widget, QStringLiteral("2"));
            EXPECT_EQ(box.text(), QStringLiteral("2")) << kind.kind << (windowTakesCtrlA ? ", window with Ctrl+A" : "");
            EXPECT_EQ(windowSelectAll, 0) << kind.kind;
        }
    }
}

TEST_P(SelectAllKeyTest, CtrlAThenATypedAmountInsertsThatManyBlankPages) {
    InsertBlankPagesDialog dialog;
    WhenModal<InsertBlankPagesDialog>([](InsertBlankPagesDialog* shown) {
        SpinEdit* amount = shown->AmountEdit();
        amount->setFocus();
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(amount, QStringLiteral("2"));
        shown->OkButton()->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.PageAmount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, SelectAllKeyTest, testing::Values(false), ModeName);

}  // namespace

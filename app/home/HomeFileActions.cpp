/*
 * Puts the file list's questions to the user and hands back the answers. Each function runs the
 * matching hook of the action set when it is set, and otherwise shows a dialog, menu or file
 * chooser over the window. The answer is the return value either way, so callers wait for it and
 * must expect the list to have changed meanwhile. Declining has one fixed form for each kind of
 * answer: false, kChoseCancel, an empty string or 0.
 */
#include "home/HomeFileActions.h"

#include <QFileDialog>
#include <QPushButton>

#include "dialogs/RenameDialog.h"
#include "dialogs/PromptDialog.h"
#include "ui/kit/PopupMenu.h"

bool AskConfirm(const HomeFileActions& actions, QWidget* parent, const QString& question) {
    if (actions.confirm)
        return actions.confirm(question);
    return PromptDialog(QString(), question, parent).DoModal() == kAnswerOk;
}

ChoiceAnswer AskChoice(const HomeFileActions& actions, QWidget* parent, const QString& question, const QString& first,
                       const QString& second) {
    // The hook gets neither button text, and its number is cast without a check, so it must return
    // one of the ChoiceAnswer values.
    if (actions.choose)
        return static_cast<ChoiceAnswer>(actions.choose(question));
    PromptDialog dialog(QString(), question, parent);
    dialog.OkButton()->setText(first);
    dialog.AddMiddleButton(second, kAnswerNo);
    switch (dialog.exec()) {
    case kAnswerOk: return kChoseFirst;
    case kAnswerNo: return kChoseSecond;
    default: return kChoseCancel;
    }
}

void Tell(const HomeFileActions& actions, QWidget* parent, const QString& message) {
    if (actions.tell) {
        actions.tell(message);
        return;
    }
    PromptDialog::ShowNotice(QString(), message, parent);
}

QString AskName(const HomeFileActions& actions, QWidget* parent, const QString& offered) {
    if (actions.askName)
        return actions.askName(offered);
    RenameDialog dialog(parent);
    dialog.SetName(offered);
    // An accepted empty name and a cancelled dialog look the same to the caller.
    return dialog.exec() == QDialog::Accepted ? dialog.Name() : QString();
}

int TrackMenu(const HomeFileActions& actions, PopupMenu& menu, QPoint global) {
    if (actions.trackMenu)
        return actions.trackMenu(menu, global);
    return menu.TrackPopup(PopupMenu::kCenterAlign, global.x(), global.y());
}

QString ChooseUpload(const HomeFileActions& actions, QWidget* parent) {
    if (actions.chooseUpload)
        return actions.chooseUpload();
    return QFileDialog::getOpenFileName(
        parent, QString(), QString(),
        QStringLiteral("All Supported Files (*.pdf *.ofd *.docx *.pptx *.xlsx);;PDF Files (*.pdf);;"
                       "Image Files (*.bmp *.dib *.jpg *.jpeg *.jpe *.gif *.tif *.tiff *.png)"));
}

QString ChooseSavePath(const HomeFileActions& actions, QWidget* parent, const QString& suggested) {
    if (actions.chooseSavePath)
        return actions.chooseSavePath(suggested);
    return QFileDialog::getSaveFileName(parent, QString(), suggested, QStringLiteral("All Files (*)"));
}

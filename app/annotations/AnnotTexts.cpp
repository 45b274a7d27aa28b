/*
 * Supplies the context menus, dialog texts and trust prompts, preferring the language pack over
 * the English written here. Menus are built in English first and then localized in place, while
 * dialog texts are looked up by dialog and control id. The trust messages take their text from
 * DialogText and pass it through FillIn, which depends on the order of the values.
 */
#include "annotations/AnnotTexts.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "base/lang/LanguageLayer.h"
#include "base/lang/LanguagePackXml.h"
#include "base/lang/Localize.h"

namespace annot_texts {

namespace {

constexpr char kAnnotMenuKey[] = "362";
constexpr char kLinkMenuKey[] = "507";

// The messages of the trust prompts: control 1447 of dialog 510 and 1444 of dialog 508.
constexpr int kTrustWebSiteMessageId = 1447;
constexpr int kTrustLaunchFileMessageId = 1444;

MenuTemplateItem Command(const char* text, int id) { return MenuTemplateItem{QString::fromUtf8(text), id, {}, false}; }
MenuTemplateItem Separator() { return MenuTemplateItem{}; }

void Fill(QMenu& menu, const char* key, const MenuTemplate& english) {
    for (const MenuTemplateItem& item : english) {
        // Command id 0 marks a separator, so no real command may use it.
        if (item.commandId == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(item.text);
        SetCommandId(action, item.commandId);
        action->setData(item.commandId);
    }
    // Runs last because it works on the finished menu; the English template goes along with it.
    LocalizeMenu(Languages(), kLanguagePackSection, &menu, QString::fromLatin1(key), english);
}

// Replaces the "%s" of a pack text one after the other.
QString FillIn(QString text, const QStringList& values) {
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"));
        // A pack text with fewer "%s" than values ends the loop here, and the values left over are
        // not shown.
        if (at < 0)
            break;
        text.replace(at, 2, value);
    }
    return text;
}

}  // namespace

void FillAnnotContextMenu(QMenu& menu) {
    Fill(menu, kAnnotMenuKey,
         {Command("Open Pop-up Note", kCmdOpenPopupNote), Separator(), Command("Copy\tCtrl+C", kCmdCopy),
          Command("Cut\tCtrl+X", kCmdCut), Command("Paste\tCtrl+V", kCmdPaste), Command("Delete\tDel", kCmdDelete),
          Separator(), Command("Properties...", kCmdProperties)});
}

void FillLinkContextMenu(QMenu& menu) {
    Fill(menu, kLinkMenuKey, {Command("Delete", kCmdLinkDelete), Command("Edit...", kCmdLinkEdit)});
}

QString DialogText(int dialogId, int controlId, const char* english) {
    LanguageLayer& layer = Languages();
    if (layer.IsPackLoaded()) {
        const QString entry = layer.LookupDialogText(kLanguagePackSection, QString::number(dialogId),
                                                     QString::number(controlId), controlId == 0);
        const QString text = SplitAllAttrib(entry).text;
        // An entry whose text part is empty counts as missing, so the English text is used instead
        // of a blank control.
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(english);
}

// The values go in as address, yes, no, so a pack text must name them in that order too.
QString TrustWebSiteMessage(const QString& address, const QString& yes, const QString& no) {
    return FillIn(DialogText(kTrustWebSiteDialogId, kTrustWebSiteMessageId,
                             "You are opening \"%s\". If you trust the site, click \"%s\", otherwise click \"%s\"."),
                  {address, yes, no});
}

// The message shows only the file name: for "/docs/a.pdf" it names "a.pdf".
QString TrustLaunchFileMessage(const QString& path, const QString& open) {
    return FillIn(DialogText(kTrustLaunchFileDialogId, kTrustLaunchFileMessageId,
                             "You are requesting to open the file (%s). this file may contain programs, macros, or "
                             "viruses that could potentially harm your computer. If this file was created by a trusted "
                             "person or program, you can click \"%s\" to view it."),
                  {QFileInfo(path).fileName(), open});
}

}  // namespace annot_texts

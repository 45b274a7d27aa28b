/*
 * Reads what the last run left in the store, asks one question for all the copies, then either
 * removes each copy or opens it and hands it to Autosave. The recorded files are opened last, when
 * the restored documents already have their frames and can be recognised by path.
 */
#include "frame/recovery/LastRunRecovery.h"

#include <QDir>
#include <QFileInfo>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "document/PdfDocument.h"
#include "document/RecoveryStore.h"
#include "frame/DocumentTemplate.h"
#include "frame/MainWindow.h"
#include "frame/recovery/Autosave.h"
#include "frame/recovery/RecoveryDialog.h"

namespace {

void TellUnreadable(const QString& keptAs, MainWindow& frame) {
    PromptDialog::ShowNotice(LoadLangString(strings::kRecoveryTitle),
                             LoadLangString(strings::kRecoveryCopyUnreadable).arg(QDir::toNativeSeparators(keptAs)),
                             &frame);
}

}  // namespace

void LastRunRecovery::Run(bool endedUncleanly) const {
    // A run the session ended says so with the files it had open.
    if (!endedUncleanly && !store.HasOpenFilesRecord())
        return;
    const QStringList openFiles = store.OpenFilesOfLastSession();
    // Forgotten as soon as it is read, so a start that breaks off further down does not leave the
    // list for the next one.
    store.ForgetOpenFiles();
    QStringList setAside;
    const std::vector<RecoveryEntry> entries = store.Entries(&setAside);
    for (const QString& kept : setAside)
        TellUnreadable(kept, frame);
    if (!entries.empty()) {
        RecoveryDialog offer(entries, &frame);
        const bool restore = offer.exec() != RecoveryDialog::kDiscard;
        for (const RecoveryEntry& entry : entries) {
            if (!restore) {
                store.Remove(entry.id);
                continue;
            }
            PdfDocument* opened = nullptr;
            switch (documents.OpenRecoveredCopy(entry, &opened)) {
            // Adopt ties the document to the copy it came from. Without it autosave would write a
            // second copy under a new id, and a save would not remove this one.
            case DocumentTemplate::Recovered::Opened: autosave.Adopt(opened, entry); break;
            // Without its password the copy stays as it is, for the next time.
            case DocumentTemplate::Recovered::GaveUp: break;
            // The notice names the path SetAside answers, where the user can still find the copy.
            case DocumentTemplate::Recovered::Unreadable: TellUnreadable(store.SetAside(entry.id), frame); break;
            }
        }
    }
    // A file restored above is open already and is not opened twice.
    for (const QString& path : openFiles) {
        if (!frame.FrameOfFile(path) && QFileInfo::exists(path))
            documents.OpenDocumentFile(path);
    }
}

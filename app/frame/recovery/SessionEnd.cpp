/*
 * Puts the questions to the user first, then the copies, then the list of open files.
 */
#include "frame/recovery/SessionEnd.h"

#include "document/PdfDocument.h"
#include "document/RecoveryStore.h"
#include "frame/MainWindow.h"
#include "frame/recovery/Autosave.h"

bool SessionEnd::CommitData(bool interactionAllowed) {
    // A document let go here keeps its edit count, so SaveChanged below writes no copy of it.
    if (interactionAllowed && !frame_.AskToSaveAll([this](PdfDocument* document) { autosave_.LetGo(document); }))
        return false;
    KeepForNextStart();
    return true;
}

void SessionEnd::KeepForNextStart() {
    autosave_.SaveChanged();
    store_.RecordOpenFiles(frame_.OpenDocumentPaths());
}

QStringList SessionEnd::RestartCommand(const QString& program) const {
    return QStringList{program} + frame_.OpenDocumentPaths();
}

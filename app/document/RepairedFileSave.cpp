// The first save of a document whose file was damaged and repaired when it opened: the
// document holds only what could be read, so saving over the file may lose what could not.
// The user chooses between replacing the file and saving the document as another one.
#include <QFileInfo>

#include "document/PdfDocument.h"
#include "document/DocumentServices.h"

int PdfDocument::SaveRepairedFile() {
    switch (services_.AskToReplaceRepairedFile(QFileInfo(pathName_).fileName())) {
    case RepairedFileSave::Replace: {
        repairedFile_ = false;
        const int saved = Save();
        repairedFile_ = saved == 0;
        return saved;
    }
    case RepairedFileSave::SaveAs: {
        // A document saved as another file belongs to that file from then on.
        const int saved = SaveCopy();
        if (saved)
            repairedFile_ = false;
        return saved;
    }
    case RepairedFileSave::Cancel: break;
    }
    return 0;
}

/*
 * Builds a window with one label line per path, or a single notice when the list is empty. Each
 * path gets its own engine document, which lives just long enough to be loaded, turned into a line
 * of text and released.
 */
#include "shell/DocumentSummaryWindow.h"

#include <QLabel>
#include <QVBoxLayout>

#include "IPDF_Document.h"
#include "pdsdk.h"

namespace {

QString Describe(const QString& path) {
    IPDF_Document* document = PDSDK_NewDocument();
    const int result = document->LoadFromFileW(reinterpret_cast<const char16_t*>(path.utf16()), 0);
    QString text;
    switch (result) {
    case kLoadSuccess:
        text = QObject::tr("%1: %n page(s)", nullptr, document->GetPageCount()).arg(path);
        break;
    case kLoadPassword:
        text = QObject::tr("%1: needs a password").arg(path);
        break;
    case kLoadCannotOpen:
        text = QObject::tr("%1: cannot be opened").arg(path);
        break;
    default:
        text = QObject::tr("%1: not a readable PDF").arg(path);
        break;
    }
    // Released after the switch because the success case still reads the page count from it; every
    // load result comes through here.
    PDSDK_ReleaseDocument(document);
    return text;
}

}  // namespace

DocumentSummaryWindow::DocumentSummaryWindow(const QStringList& paths, QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Pelcaro"));
    auto* layout = new QVBoxLayout(this);
    if (paths.isEmpty())
        layout->addWidget(new QLabel(tr("No document open."), this));
    for (const QString& path : paths)
        layout->addWidget(new QLabel(Describe(path), this));
    resize(640, 480);
}

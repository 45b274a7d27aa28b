/*
 * Opens one summary window on the command-line paths; the inner block destroys it before the PDF
 * library is unloaded.
 */
#include <QApplication>

#include "pdsdk.h"
#include "shell/DocumentSummaryWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PDF_LoadSDK();
    int status = 0;
    {
        QStringList paths = QApplication::arguments();
        paths.removeFirst();
        DocumentSummaryWindow window(paths);
        window.show();
        status = QApplication::exec();
    }
    PDF_UnLoadSDK();
    return status;
}

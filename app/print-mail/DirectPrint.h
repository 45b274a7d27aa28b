// Printing files as the desktop asks for it: no print dialog and no main window, each file on
// the default printer or on the one named, with the choices a new job starts with.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class PrinterBackend;
class QWidget;

struct DirectPrintRequest {
    QStringList files;  // absolute paths
    QString printer;    // empty: the default printer
    // Where the built-in PDF printer writes; empty: a new file named after the one printed
    // in the user's documents folder. Other printers have their own way to paper.
    QString port;
};

// Prints the files one after the other; what kept one from printing is told through `tell`,
// one text for each such file. The number of files printed.
int PrintFilesDirectly(const DirectPrintRequest& request, const PrinterBackend& backend, QWidget* parent,
                       const std::function<void(const QString& text)>& tell);

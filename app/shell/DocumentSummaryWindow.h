// A plain window that shows what the engine read of the files named on the command line.
#pragma once

#include <QStringList>
#include <QWidget>

class DocumentSummaryWindow : public QWidget {
    Q_OBJECT
public:
    explicit DocumentSummaryWindow(const QStringList& paths, QWidget* parent = nullptr);
};

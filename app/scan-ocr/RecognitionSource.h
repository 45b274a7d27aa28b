// The file the recognition dialogs read for a document: its own file, or, for a document that
// was never saved (a scan, a new document), a copy of it written into a private folder that
// lasts as long as this object.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class DocumentInterface;

class RecognitionSource {
public:
    explicit RecognitionSource(DocumentInterface& document);

    // Empty when the document has no file and no copy could be written.
    const QString& Path() const { return path_; }

private:
    std::unique_ptr<QTemporaryDir> copyFolder_;
    QString path_;
};

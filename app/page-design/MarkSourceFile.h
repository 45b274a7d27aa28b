// A file the user picks as the picture of a watermark or a background: an image, or one page
// of a PDF, which may ask for its open password through the unlock prompt. The password
// stays in memory for the designer and is wiped when the source is let go; it is never
// written anywhere.
#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

class MarkSourceFile {
public:
    MarkSourceFile() = default;
    ~MarkSourceFile();
    MarkSourceFile(const MarkSourceFile&) = delete;
    MarkSourceFile& operator=(const MarkSourceFile&) = delete;

    // Asks for a file; false when the user chose none.
    bool Choose(QWidget* parent, const QString& pdfFilter);
    // Takes the file at the path, asking for a PDF's password when it needs one; false when
    // the file is missing, cannot be read or the user gave up on the password.
    bool Take(const QString& path);
    void Clear();

    bool IsChosen() const { return !path_.isEmpty(); }
    bool IsPdf() const { return pdf_; }
    const QString& Path() const { return path_; }
    int PageCount() const { return pageCount_; }
    // The open password of the PDF as UTF-8; empty for none.
    const QByteArray& Password() const { return password_; }

private:
    QString path_;
    QByteArray password_;
    int pageCount_ = 0;
    bool pdf_ = false;
};

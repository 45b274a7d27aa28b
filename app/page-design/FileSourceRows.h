// The file rows of the watermark and background dialogs: the chosen file's name with its
// Browse button, the page of a PDF source with the file's page count, and a thumbnail of the
// image or of the chosen page. Only a file the user chose here reaches the designer; a name
// read from a mark in the document is shown; until the user chooses a file the mark keeps
// the picture it has in the document when the designer holds it, else the name asks for the
// file again. The rows take three row heights.
#pragma once

#include <QObject>
#include <QString>

#include "page-design/MarkSourceFile.h"
#include "page-design/PageDesignPresetStore.h"

class PushButton;
class SpinEdit;
class IPDF_PageDesigner;
class PageDesignDialog;
class QLabel;
class SourceThumbnail;

class FileSourceRows : public QObject {
    Q_OBJECT
public:
    // Builds the file row at `top` and the page row below it; documentName is the name of
    // the designer's file when it was read from the document, empty otherwise.
    FileSourceRows(PageDesignDialog& dialog, int top, const QString& documentName);
    // The name of the designer's source file of the type when it was read from a mark in the
    // document (fromDocument), where it is a name only; empty otherwise.
    static QString DocumentName(IPDF_PageDesigner& designer, int markType, bool fromDocument);

    // Shows the rows for a file source (the page row for a PDF only) or hides them.
    void Show(bool file, bool pdf);
    // Takes a file, asking for a PDF's password when it needs one; false when it cannot.
    bool Take(const QString& path);
    // Whether a file of the kind is chosen.
    bool HasFile(bool pdf) const { return file_.IsChosen() && file_.IsPdf() == pdf; }
    bool ChosenIsPdf() const { return file_.IsPdf(); }
    // Whether no file is chosen and a mark of the document shows a source of the kind,
    // whose picture a mark made now keeps.
    bool KeepsDocumentPicture(bool pdf) const;
    QLabel* NameLabel() const { return name_; }
    // "/ N", N the chosen PDF's page count.
    QLabel* PageCountLabel() const { return pageCount_; }
    SourceThumbnail* Thumbnail() const { return thumbnail_; }
    SpinEdit* PageField() const { return page_; }

    // The designer's source of the type: the chosen file of the kind (source code 2 PDF,
    // 3 image), or that kind without a file.
    void HandTo(IPDF_PageDesigner& designer, int markType, int sourceCode, bool pdf) const;
    // The problem Apply reports for a file source without its file; empty when there is one.
    QString Problem(bool pdf) const;

    // Presets: the file and page of a user's own preset, never a password. TakePreset takes
    // the preset's file and says why when it cannot.
    void AddPresetValues(PresetValues& values) const;
    bool TakePreset(const PresetValues& values, PageDesignDialog& dialog);
    void ShowPresetPage(const PresetValues& values);

signals:
    // The user chose a file, or another page of it.
    void Chosen();

private:
    void OnBrowse();
    void ShowName(bool pdf);
    void ShowThumbnail();
    void ShowPageCount();

    PageDesignDialog& dialog_;
    MarkSourceFile file_;
    QString documentName_;
    QLabel* name_ = nullptr;
    PushButton* browse_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    SpinEdit* page_ = nullptr;
    QLabel* pageCount_ = nullptr;
    SourceThumbnail* thumbnail_ = nullptr;
    bool pdfShown_ = false;
};

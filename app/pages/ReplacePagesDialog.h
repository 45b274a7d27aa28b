// ReplacePagesDialog: asks which pages of the open document to replace, and by which pages of
// another PDF file. Browse picks the file and reads its page count (the program's reader asks
// for a protected file's password); until then the replacement pages stay greyed. OK checks
// both runs against their documents and says in the dialog what is wrong.
#pragma once

#include <QString>

#include <functional>

#include "pages/PageDialogFrame.h"

class SkinnedEdit;
class PushButton;
class SpinEdit;
class QLabel;

class ReplacePagesDialog : public PageDialogFrame {
    Q_OBJECT
public:
    static constexpr int kDialogId = 409;
    static constexpr int kFirstPageEditId = 1166;
    static constexpr int kLastPageEditId = 1167;
    static constexpr int kSourceFirstEditId = 1168;
    static constexpr int kSourceLastEditId = 1169;
    static constexpr int kFileNameEditId = 1675;
    static constexpr int kBrowseButtonId = 1028;

    // Asks for a PDF file; empty when cancelled.
    using FileChooser = std::function<QString(QWidget* parent)>;
    // The page count of a PDF file; 0 when it was not read (not a PDF, or no password).
    using PageCountReader = std::function<int(QWidget* parent, const QString& path)>;

    ReplacePagesDialog(FileChooser chooseFile, PageCountReader readPageCount, QWidget* parent = nullptr);

    // The 0-based run of pages to replace, as the dialog opens and after OK.
    void SetPageRange(int first, int last);
    void SetDocumentPageCount(int count);
    void SetDocumentPath(const QString& path);

    int FirstPage() const { return first_; }
    int LastPage() const { return last_; }
    // After OK: the 0-based run of the replacement file's pages, and the file.
    int SourceFirst() const { return sourceFirst_; }
    int SourceLast() const { return sourceLast_; }
    const QString& SourcePath() const { return sourcePath_; }

    SpinEdit* FirstPageEdit() const { return firstEdit_; }
    SpinEdit* LastPageEdit() const { return lastEdit_; }
    SpinEdit* SourceFirstEdit() const { return sourceFirstEdit_; }
    SpinEdit* SourceLastEdit() const { return sourceLastEdit_; }
    PushButton* BrowseButton() const { return browse_; }

protected:
    void OnOk() override;

private:
    void OnBrowse();
    // A first-page box pushed past its last-page box takes the last one along, and back.
    void KeepInOrder(SpinEdit* first, SpinEdit* last, bool firstMoved);

    FileChooser chooseFile_;
    PageCountReader readPageCount_;
    int documentPageCount_ = 0;
    int sourcePageCount_ = 0;
    int first_ = 0;
    int last_ = 0;
    int sourceFirst_ = 0;
    int sourceLast_ = 0;
    QString sourcePath_;
    SpinEdit* firstEdit_ = nullptr;
    SpinEdit* lastEdit_ = nullptr;
    SpinEdit* sourceFirstEdit_ = nullptr;
    SpinEdit* sourceLastEdit_ = nullptr;
    SkinnedEdit* fileName_ = nullptr;
    QLabel* documentOf_ = nullptr;
    QLabel* sourceOf_ = nullptr;
    QLabel* documentPath_ = nullptr;
    PushButton* browse_ = nullptr;
};

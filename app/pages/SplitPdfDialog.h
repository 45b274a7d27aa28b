// SplitPdfDialog: how to split a document into files: by a number of pages, by file size or by
// top-level bookmarks (only when the document has some), and, through "Output Options...",
// where the parts go and how they are named.
#pragma once

#include "pages/SplitOutputDialog.h"
#include "pages/PageDialogFrame.h"

class RadioButton;
class SpinEdit;

class SplitPdfDialog : public PageDialogFrame {
    Q_OBJECT
public:
    static constexpr int kDialogId = 424;
    static constexpr int kMostPages = 100000;
    static constexpr int kMostMegabytes = 100000;
    enum class Mode { PageCount = 0, FileSize = 1, Bookmarks = 2 };

    SplitPdfDialog(bool hasBookmarks, const QString& sourceFolder, QWidget* parent = nullptr);

    Mode SplitMode() const { return mode_; }
    int PagesPerPart() const { return pages_; }
    int Megabytes() const { return megabytes_; }
    const SplitOutputOptions& Output() const { return output_; }
    // The options as the output dialog would hand them back; for the caller's own prompts.
    void SetOutput(const SplitOutputOptions& output) { output_ = output; }

    void SetMode(Mode mode);
    RadioButton* ModeButton(Mode mode) const { return modeButtons_[static_cast<int>(mode)]; }
    SpinEdit* PagesEdit() const { return pagesEdit_; }
    SpinEdit* MegabytesEdit() const { return megabytesEdit_; }

protected:
    void OnOk() override;

private:
    void OpenOutputOptions();

    const QString sourceFolder_;
    Mode mode_ = Mode::PageCount;
    int pages_ = 1;
    int megabytes_ = 1;
    SplitOutputOptions output_;
    RadioButton* modeButtons_[3] = {};
    SpinEdit* pagesEdit_ = nullptr;
    SpinEdit* megabytesEdit_ = nullptr;
};

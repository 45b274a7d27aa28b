// PdfToImageDialog: the small progress dialog of an export of pages as images. The export runs on
// a thread of its own over a copy of the document; Cancel stops it after the page at hand and
// keeps the images written so far. The dialog ends with OK once every page was handled.
#pragma once

#include <memory>

#include "pages/PageImageExport.h"
#include "ui/kit/SkinnedDialog.h"

class ProgressBar;
class PushButton;
class QLabel;

class PdfToImageDialog : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 382;

    // document: the copy to export, owned from here.
    PdfToImageDialog(EngineDocumentHandle document, const QString& folder, const QString& documentName,
                     ImageFormat format, QWidget* parent = nullptr);
    ~PdfToImageDialog() override;

    const PageImagesExportResult& Result() const { return exporter_.Result(); }
    QLabel* PercentLabel() const { return percent_; }
    PushButton* CancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void ShowProgress(int done, int total);

    PageImageExporter exporter_;
    bool started_ = false;
    ProgressBar* bar_ = nullptr;
    QLabel* percent_ = nullptr;
    PushButton* cancel_ = nullptr;
};

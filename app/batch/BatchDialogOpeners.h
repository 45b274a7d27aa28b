// How the program opens the multi-file task dialog: from the home page's tools, the main
// frame's create and combine commands, the page view and the page-design dialogs, each with
// its mode, task, title and output extension, and what is opened once the dialog closes.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class IConvertService;
class IPDF_PageDesigner;
class QWidget;

namespace batch {

// Command ids that open the dialog.
enum BatchCommand : int {
    kCreatePdfCommand = 33948,
    kCombinePdfCommand = 33949,
    kSplitPdfCommand = 33950,
    kRecognizeTextCommand = 33952,
    kConvertPdfCommand = 33953,
    kCompressPdfCommand = 34173,
    kCreateFromFileCommand = 34172,
    kNewCombineCommand = 32953,
    kNewFromImagesCommand = 32954,
    kViewCombineCommand = 12828,
    kDoubleLayerCommand = 12891,
};

struct BatchOpenRequest {
    int mode = 0;
    QString operation;
    QString title;
    QString extension;
    // Whether the result the task reports is opened afterwards.
    bool opensResult = false;
};

// The set-up of a command; mode 0 for a command that opens no batch dialog.
BatchOpenRequest RequestForCommand(int command);

struct BatchServices {
    IConvertService* convert = nullptr;
    // Opens a file in a new tab.
    std::function<void(const QString& path)> openFile;
    // Reads again, in the tabs that show them, files whose new version replaced them.
    std::function<void(const QStringList& paths)> reloadFiles;
};

// Runs the dialog for the command modally; currentFile is the document the command came from
// (empty from the home page). False for a command that opens no batch dialog.
bool RunBatchCommand(int command, const QString& currentFile, const BatchServices& services, QWidget* parent);

// A dialog set up by someone else (the assistant's conversion and combining): the files and the
// output place are only filled in; the user sees them and starts the run.
struct BatchPreset {
    BatchOpenRequest request;
    QStringList files;
    QString outputFolder;
    bool sameAsOriginFolder = false;
    // Extensions the file chooser offers, as "pdf" or "pdf;png"; empty for the mode's own.
    QString acceptedExtensions;
};
void RunPresetBatch(const BatchPreset& preset, const QString& currentFile, const BatchServices& services,
                    QWidget* parent);

// The page-design dialogs' "apply to many files": the designer's mark of one kind (0
// background, 1 watermark, 2 header and footer, 3 Bates numbers) over files the user lists.
void RunPageMarkBatch(IPDF_PageDesigner& designer, int markType, bool update, const QString& currentFile,
                      const BatchServices& services, QWidget* parent);

}  // namespace batch

/*
 * Builds the dialog of a multi-file task, collects files with their passwords, runs the batch on a
 * background job and shows what came of it. SetUp makes the controls, and the selector handlers
 * keep the fields that CurrentSettings reads. Start copies files and settings into runFiles_ and
 * runSettings_ for the worker, whose reports are posted back so that widgets are touched on the
 * dialog's thread. OnRunFinished sets done_, after which the Start button closes with results and
 * a link opens the output. The number in mode picks the branch throughout, and the worker must
 * have ended before the dialog goes away.
 */
#include "batch/BatchTaskDialog.h"

#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIntValidator>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>

#include <map>

#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "batch/BatchFileList.h"
#include "batch/BatchLook.h"
#include "batch/BatchStatusCard.h"
#include "batch/BatchTexts.h"
#include "dialogs/PromptDialog.h"
#include "pdsdk.h"
#include "platform/shell/FileManager.h"
#include "scan-ocr/OcrInstallMessages.h"
#include "scan-ocr/OcrLanguageInstaller.h"
#include "scan-ocr/OcrLanguages.h"
#include "security/PermissionPassword.h"
#include "security/UnlockPromptLoop.h"
#include "ui/ThemeManager.h"
#include "ui/icons/IconResources.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/CircleProgress.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DropDownItem.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/ImageButton.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "view/PermissionGate.h"

using namespace batch;
using namespace batch_texts;

namespace {

constexpr int kTop = SkinnedDialog::kCaptionHeight;
constexpr int kLeftPaneWidth = 452;
constexpr int kRight = 480;  // left edge of the option column
constexpr int kRightWidth = 296;
constexpr int kFieldHeight = 30;
constexpr int kAddFileCommand = 1;
constexpr int kAddFolderCommand = 2;
constexpr int kAddCurrentCommand = 3;
// The languages of a recognition run: "Auto (system)" first.
constexpr int kAutoLanguage = 0;

using batch_look::Slot;
using batch_look::UiFont;

QString Text(unsigned id) { return BatchText(id); }

Mode ModeOf(int mode) { return static_cast<Mode>(mode); }

}  // namespace

// Carries the worker's reports to the dialog's thread; it never waits for it.
class BatchTaskDialog::QueuedReporter : public BatchReporter {
public:
    QueuedReporter(BatchTaskDialog* dialog, const BackgroundJob::Control& control)
        : dialog_(dialog), control_(control) {}
    void RowStateChanged(int row, RowState state, const QString& reason) override {
        // Captures the dialog's pointer and copies of the values, not this: the reporter lives on
        // the worker's stack and may be gone when the posted call runs.
        control_.Post(
            [dialog = dialog_, row, state, reason] { dialog->OnRowState(row, static_cast<int>(state), reason); });
    }
    void RowProgress(int row, int percent) override {
        control_.Post([dialog = dialog_, row, percent] { dialog->OnRowProgress(row, percent); });
    }
    void RunProgress(int percent) override {
        control_.Post([dialog = dialog_, percent] { dialog->OnRunProgress(percent); });
    }

private:
    BatchTaskDialog* const dialog_;
    const BackgroundJob::Control& control_;
};

BatchTaskDialog::BatchTaskDialog(QWidget* parent) : SkinnedDialog(parent) {
    setFixedSize(kWidth, kHeight);
    // The questions, messages and folder display are kept as callables, so each can be exchanged
    // without changing the code that uses it.
    passwordQuestion_ = [](const QString& path, int attempt) {
        return UnlockPromptAsker(path, QFileInfo(path).fileName())(attempt);
    };
    permissionQuestion_ = [this](const QString& path, const PasswordCheck& isRight) {
        return AskPagesPermissionPassword(this, path, isRight);
    };
    problemTeller_ = [this](const QString& text) { PromptDialog::ShowNotice(Text(kRunFailedTitle), text, this); };
    itemShower_ = [](const QStringList& items) { platform::ShowItemsInFolders(items); };
}

// The worker reads runFiles_ and runSettings_ by reference and posts to this object, so it must
// end before the members are destroyed.
BatchTaskDialog::~BatchTaskDialog() { StopWorker(); }

// The two modes that have a language selector, an installer and the status card in place of the
// ring.
bool BatchTaskDialog::IsOcrMode() const { return mode == 3 || mode == 11; }

int BatchTaskDialog::DoModal() {
    SetUp();
    return exec();
}

void BatchTaskDialog::SetUp() {
    // The controls are made once; a second call would build another set on top of the first.
    if (setUp_)
        return;
    setUp_ = true;
    if (title.isEmpty())
        title = windowTitle().isEmpty() ? QStringLiteral("Multiple Files") : windowTitle();
    setWindowTitle(title);
    BuildControls();
    // Needs the controls from BuildControls, because it fills the selector and applies the first
    // choice to the other fields.
    SetUpSelector();
    LocalizeDialog(this, kDialogId);
    if (presetSameFolder)
        sameFolder_->SetCheck(1);
    if (!resultPath.isEmpty())
        outputFolder_->setText(resultPath);
    // Brings the folder field and browse button in line with the box, which the preset above may
    // have checked.
    OnSameFolderClicked();
}

QRect BatchTaskDialog::AddFilesIconRect() const {
    if (addIcon_.isNull())
        return {};
    // The icon is drawn at the screen's pixel ratio: its size on the screen is its
    // device-independent size.
    const QSize iconSize = addIcon_.deviceIndependentSize().toSize();
    const int textWidth = QFontMetrics(UiFont(10.5)).horizontalAdvance(Text(kAddFiles));
    // Centres icon, a gap of 4 and text as one group. With a button 370 wide at 20, a text of 60
    // and an icon of 20, x is 20 + (370 - 60 - 20 - 4) / 2 = 163. PaintClient places the text by
    // the same sum, so the two must change together.
    const int x = addMain_.left() + (addMain_.width() - textWidth - iconSize.width() - 4) / 2;
    return {QPoint(x, addMain_.top() + (addMain_.height() - iconSize.height()) / 2), iconSize};
}

void BatchTaskDialog::BuildControls() {
    const ThemeManager* theme = ThemeManager::GetInstance();
    addIcon_ = theme->RenderPdfResourcePage(icon_resource::kBatchDialog, 0, 20, 20);
    theme->InvertGreyBitmapIfDark(addIcon_);
    // The 42 taken off the width leaves room for the menu button and its gap: 452 - 40 - 42 = 370
    // wide.
    addMain_ = QRect(20, kTop + 16, kLeftPaneWidth - 40 - 42, 34);
    // QRect::right() is the last pixel inside, so adding 3 leaves a gap of 2. The button spans 392
    // to 431, which ends level with the file list below.
    addMenu_ = QRect(addMain_.right() + 3, addMain_.top(), 40, 34);

    fileList_ = new BatchFileList(this);
    fileList_->setGeometry(20, kTop + 64, kLeftPaneWidth - 40, kHeight - kTop - 64 - 20);
    QImage empty = theme->RenderPdfResourcePage(icon_resource::kEmptyFileList, 0, 120, 96);
    fileList_->SetEmptyImage(empty);
    connect(fileList_, &BatchFileList::RowsChanged, this, [this] {
        start_->setEnabled(fileList_->Count() > 0 && !IsRunning());
        update();
    });

    taskSelector_ = new ComboBox(this);
    taskSelector_->SetControlId(kTaskSelectorId);
    taskSelector_->setGeometry(kRight, kTop + 44, kRightWidth, kFieldHeight);
    connect(taskSelector_, &ComboBox::SelectionChanged, this, [this](int id) { OnTaskChosen(id); });

    maxValue_ = new SkinnedEdit(this);
    // The validator lets 0 through; RefusalBeforeStart turns it down for splits by pages or by
    // size.
    maxValue_->setValidator(new QIntValidator(0, 1000000, maxValue_));
    maxValue_->setText(QStringLiteral("1"));
    maxValue_->setGeometry(kRight + 100, kTop + 90, 70, kFieldHeight);
    maxValue_->hide();

    outputFolder_ = new SkinnedEdit(this);
    outputFolder_->setGeometry(kRight, kTop + 176, kRightWidth - 44, kFieldHeight);
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Makes the documents folder when it does not exist yet, since a run is refused unless its
    // chosen folder exists.
    QDir().mkpath(documents);
    outputFolder_->setText(documents);
    FrameEdit(outputFolder_);
    FrameEdit(maxValue_);

    browse_ = new ImageButton(this);
    browse_->setGeometry(kRight + kRightWidth - 36, kTop + 174, 36, 34);
    QImage folder = theme->RenderPdfResourcePage(icon_resource::kBatchDialog, 2, 20, 20);
    theme->InvertGreyBitmapIfDark(folder);
    // Without the icon the button would be blank, so it gets dots as its text.
    if (folder.isNull())
        browse_->setText(QStringLiteral("..."));
    else
        browse_->SetImages(folder, folder, folder, folder);
    connect(browse_, &QAbstractButton::clicked, this, &BatchTaskDialog::BrowseOutputFolder);

    sameFolder_ = new CheckBox(Text(mode == 3 ? kSameFolderAsSources : kSameAsOriginFolder), this);
    sameFolder_->setGeometry(kRight, kTop + 218, kRightWidth, 24);
    // The box keeps its own state, set before this handler runs.
    connect(sameFolder_, &QAbstractButton::clicked, this, &BatchTaskDialog::OnSameFolderClicked);

    ring_ = new CircleProgress(this);
    ring_->SetRingWidth(8);
    // The batch ring's own light colours; in the dark theme it takes the theme's, so that its
    // figure does not vanish into the dark window.
    if (!theme->IsDarkMode())
        ring_->SetColors(0xFFF3F4F6, 0xFF7479FF, 0xFF000000);
    ring_->setGeometry(kRight + (kRightWidth - 150) / 2, kTop + 270, 150, 150);
    ring_->SetPercent(0);
    ring_->hide();

    start_ = new PushButton(QStringLiteral("Start"), this);
    cancel_ = new PushButton(QStringLiteral("Cancel"), this);
    SetControlId(start_, 1);
    SetControlId(cancel_, 2);
    ApplyDialogButtonColors(start_, cancel_);
    start_->setGeometry(kWidth - 20 - 140, kHeight - 20 - 32, 140, 32);
    cancel_->setGeometry(start_->x() - 152, start_->y(), 140, 32);
    start_->setEnabled(false);
    // One button with two jobs: it starts the run, and once done_ is set it closes the dialog with
    // the results.
    connect(start_, &QAbstractButton::clicked, this, [this] {
        if (done_)
            CloseWithResults();
        else
            Start();
    });
    connect(cancel_, &QAbstractButton::clicked, this, &BatchTaskDialog::reject);

    // languageSelector_ and installer_ are made in these modes alone, which is why the code used
    // by all modes tests them for null.
    if (IsOcrMode()) {
        languageSelector_ = new ComboBox(this);
        languageSelector_->SetControlId(kLanguageSelectorId);
        languageSelector_->setGeometry(kRight, kTop + 110, kRightWidth, kFieldHeight);
        installer_ = new OcrLanguageInstaller(this);
        connect(installer_, &OcrLanguageInstaller::Finished, this,
                [this](int result, const QString& errorText) { OnLanguageInstalled(result, errorText); });
        connect(languageSelector_, &ComboBox::SelectionChanged, this, [this] { OnLanguageChosen(); });
        FillLanguages(QString());
        // CurrentSettings treats a hidden box as unchecked, so this also turns "same folder" off
        // for the run.
        if (mode == 11)
            sameFolder_->hide();
    }
}

void BatchTaskDialog::SetUpSelector() {
    // Each item carries a number for OnTaskChosen: the row in the task table in mode 1, the text's
    // id in the others. Modes 4 to 7 and 11 go by the item's position instead.
    const auto add = [this](unsigned text, int data) { taskSelector_->AddString(Text(text))->SetData(data); };
    const int row = TaskRowOf(operationName);
    switch (mode) {
    case 1:
        for (int i = 0; i <= 5; ++i)
            add(TaskTable()[static_cast<size_t>(i)].text, i);
        // An operation outside the six rows leaves nothing selected; OnTaskChosen then keeps the
        // operation name as it was given.
        taskSelector_->SetCurSel(row >= 0 && row <= 5 ? row : -1);
        break;
    case 2:
        add(kSinglePdfEach, kSinglePdfEach);
        add(kAllIntoOne, kAllIntoOne);
        taskSelector_->SetCurSel(0);
        break;
    case 3:
        add(kOcrSearchableImage, kOcrSearchableImage);
        add(kOcrEditableText, kOcrEditableText);
        taskSelector_->SetCurSel(0);
        break;
    case 4:
    case 5:
    case 6:
    case 7: {
        // Ordered by mode from 4 to 7, and within a row as add, update, remove. OnTaskChosen casts
        // the position to PageMarkAction, so this order has to match that enum.
        static constexpr unsigned kMarkTexts[4][3] = {{kAddBackground, kUpdateBackground, kRemoveBackground},
                                                      {kAddWatermark, kUpdateWatermark, kRemoveWatermark},
                                                      {kAddHeaderFooter, kUpdateHeaderFooter, kRemoveHeaderFooter},
                                                      {kAddBates, kUpdateBates, kRemoveBates}};
        for (unsigned text : kMarkTexts[mode - 4])
            add(text, static_cast<int>(text));
        // Each page-mark mode owns three rows in a line in the task table. In mode 5, a row 4 past
        // the first page mark gives 4 - 3 = 1, the update entry.
        const int index = row - (kTaskFirstPageMark + 3 * (mode - 4));
        taskSelector_->SetCurSel(index >= 0 && index < 3 ? index : -1);
        break;
    }
    case 8:
        add(kCombinePdf, kCombinePdf);
        taskSelector_->SetCurSel(0);
        break;
    case 9:
        add(kSplitByPages, kSplitByPages);
        add(kSplitByBookmarks, kSplitByBookmarks);
        add(kSplitBySize, kSplitBySize);
        taskSelector_->SetCurSel(0);
        break;
    case 10:
        add(kLevelMaximum, kLevelMaximum);
        add(kLevelHigh, kLevelHigh);
        add(kLevelMedium, kLevelMedium);
        add(kLevelLow, kLevelLow);
        // Selects the high level, which lies second in this list.
        taskSelector_->SetCurSel(1);
        break;
    case 11:
        add(kOnePdfPerFile, kOnePdfPerFile);
        add(kMergeIntoOnePdf, kMergeIntoOnePdf);
        taskSelector_->SetCurSel(0);
        break;
    default: break;
    }
    // Runs the first selection through the handler, so that the fields and the visibility of the
    // value field match what the selector shows.
    OnTaskChosen(kTaskSelectorId);
    ring_->setVisible(!IsOcrMode());
}

void BatchTaskDialog::OnTaskChosen(int controlId) {
    if (controlId != kTaskSelectorId)
        return;
    const int index = taskSelector_->GetCurSel();
    const DropDownItem* item = taskSelector_->GetSelectedItem();
    // With nothing selected, -1 matches no table row and no text id.
    const int data = item ? item->GetData() : -1;
    switch (mode) {
    case 1:
        // Name and extension are set together from the same table row, so that they cannot
        // disagree.
        if (data >= 0 && data <= 5) {
            operationName = QString::fromLatin1(TaskTable()[static_cast<size_t>(data)].name);
            outputExtension = QString::fromLatin1(TaskTable()[static_cast<size_t>(data)].extension);
        }
        break;
    case 2:
        mergeIntoOne_ = data == static_cast<int>(kAllIntoOne);
        // A merged PDF goes to the chosen folder, so "same folder" is cleared and the folder field
        // enabled again.
        if (mergeIntoOne_) {
            sameFolder_->SetCheck(0);
            OnSameFolderClicked();
        }
        break;
    case 3: ocrSearchableImage_ = data == static_cast<int>(kOcrSearchableImage); break;
    case 4:
    case 5:
    case 6:
    case 7:
        // With nothing selected the earlier action stays; a cast of -1 would give a value outside
        // the enum.
        if (index >= 0)
            pageMarkAction_ = static_cast<PageMarkAction>(index);
        break;
    case 9:
        // Anything other than the bookmark or size entry counts as a split by pages, also when
        // nothing is selected.
        splitKind_ = data == static_cast<int>(kSplitByBookmarks) ? SplitKind::ByBookmarks
                     : data == static_cast<int>(kSplitBySize)    ? SplitKind::BySize
                                                                 : SplitKind::ByPages;
        // Bookmarks need no number, so the field is hidden; PaintClient leaves out its caption in
        // the same case.
        maxValue_->setVisible(splitKind_ != SplitKind::ByBookmarks);
        break;
    case 10:
        compressLevel_ = data == static_cast<int>(kLevelLow)      ? CompressLevel::Low
                         : data == static_cast<int>(kLevelMedium) ? CompressLevel::Medium
                         : data == static_cast<int>(kLevelHigh)   ? CompressLevel::High
                                                                  : CompressLevel::Maximum;
        break;
    // Position 1 is the merge entry that SetUpSelector adds second.
    case 11: mergeIntoOne_ = index == 1; break;
    default: break;
    }
    update();
}

void BatchTaskDialog::OnSameFolderClicked() {
    // Mode 8 makes one file out of many, so its folder stays open to choice whatever the box says.
    const bool chosenFolder = sameFolder_->GetCheck() == 0 || mode == 8;
    outputFolder_->setEnabled(chosenFolder);
    browse_->setEnabled(chosenFolder);
    update();
}

void BatchTaskDialog::BrowseOutputFolder() {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, LoadLangString(strings::kAppTitle), outputFolder_->text());
    if (!chosen.isEmpty())
        outputFolder_->setText(chosen);
}

// Tries to load the file without a password and asks for one only when the engine demands it. An
// empty answer means that none was needed, none was accepted or the file could not be loaded.
QByteArray BatchTaskDialog::AskPassword(const QString& path) {
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return {};
    const std::u16string file = path.toStdU16String();
    int result = document->LoadFromFileW(file.c_str(), 0);
    QByteArray accepted;
    if (result == kLoadPassword)
        result = RunUnlockPromptLoop([&](int attempt) { return passwordQuestion_(path, attempt); },
                                     [&](const QByteArray& utf8) {
                                         document->SetPassword(utf8.constData());
                                         const int loaded = document->LoadFromFileW(file.c_str(), 0);
                                         // Kept only after a load that worked, so a wrong try is
                                         // not returned as the password.
                                         if (loaded == kLoadSuccess)
                                             accepted = utf8;
                                         return loaded;
                                     });
    // The permission question needs a loaded document and concerns just the two modes that copy
    // pages; all others are finished here.
    if (result != kLoadSuccess || (ModeOf(mode) != Mode::Combine && ModeOf(mode) != Mode::Create))
        return accepted;
    // Combining and creating copy the file's pages: without its permission password a file
    // that does not allow that is refused when the run reaches it.
    const PermissionPasswordAsker ask = [&](const PasswordCheck& isRight) {
        return permissionQuestion_(path, isRight);
    };
    // Gets the address of accepted, and what that holds afterwards is returned as the file's
    // password.
    EnsureEngineDocumentRight(*document, path, DocumentRight::CopyPages, ask, &accepted);
    return accepted;
}

void BatchTaskDialog::AddFiles(const QStringList& paths) {
    if (!fileList_ || IsRunning())
        return;
    // A list set by the opener takes the place of the mode's own extensions.
    const QStringList accepted =
        acceptedExtensions.isEmpty() ? AcceptedExtensions(ModeOf(mode)) : ExtensionList(acceptedExtensions);
    for (QString path : paths) {
        // A name that ends in a dot is completed: "report." is looked up as "report.pdf".
        if (path.endsWith(QLatin1Char('.')) && mode != 11)
            path += QStringLiteral("pdf");
        const QFileInfo info(path);
        if (!info.isFile() || !HasExtensionIn(path, accepted))
            continue;
        // Made absolute before the comparison, so that the same file given by two spellings of its
        // folder is found in the list. The absolute path is also the key of filePasswords_.
        path = info.absoluteFilePath();
        // Tested before the password question, so that nobody is asked again for a file already
        // listed.
        if (fileList_->Paths().contains(path))
            continue;
        if (HasExtensionIn(path, {QStringLiteral("pdf")})) {
            // Asked now, on the dialog's thread, because the worker cannot ask during the run. The
            // file is listed even without a password.
            const QByteArray password = AskPassword(path);
            if (!password.isEmpty())
                filePasswords_[path] = password;
        }
        fileList_->AddFile(path);
    }
    // Set once after the loop, and kept off when a run has already finished.
    start_->setEnabled(fileList_->Count() > 0 && !done_);
    update();
}

void BatchTaskDialog::AddFolder(const QString& folder) {
    QStringList found;
    // Goes through all folders below the given one.
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (HasExtensionIn(path, AcceptedExtensions(ModeOf(mode))))
            found << path;
    }
    // QDirIterator promises no order; sorting gives the same list each time, which matters where
    // the files are joined in list order.
    found.sort();
    AddFiles(found);
}

void BatchTaskDialog::ChooseFiles() {
    QString filter = LoadLangString(strings::kPdfFileFilter);
    if (mode == 2)
        filter = Text(kCreateFilter);
    else if (mode == 11)
        filter = Text(kPdfAndImagesFilter);
    // Qt wants its filters as "Name (*.ext)". A text with bars is in another form that the chooser
    // would not understand, so a plain PDF filter takes its place.
    if (filter.isEmpty() || filter.contains(QLatin1Char('|')))
        filter = QStringLiteral("PDF Files (*.pdf)");
    // The chooser opens where the open document lies, when there is one.
    const QString folder = currentFilePath.isEmpty() ? QString() : QFileInfo(currentFilePath).absolutePath();
    const QStringList chosen = QFileDialog::getOpenFileNames(this, title, folder, filter);
    // A cancelled chooser gives an empty list, and AddFiles then adds nothing.
    AddFiles(chosen);
}

void BatchTaskDialog::ShowAddMenu() {
    PopupMenu menu(this);
    menu.AppendItem(Text(kAddFile), kAddFileCommand);
    menu.AppendItem(Text(kAddFolder), kAddFolderCommand);
    menu.AppendItem(Text(kAddCurrentFile), kAddCurrentCommand);
    menu.SetAllItemsImageFlag(false);
    // Without an open document there is no current file to add, so the entry is shown but cannot
    // be picked.
    if (currentFilePath.isEmpty())
        menu.SetItemState(kAddCurrentCommand, PopupMenu::kGrayed);
    const QPoint at = mapToGlobal(QPoint(addMenu_.center().x(), addMenu_.bottom() + 1));
    switch (menu.TrackPopup(0, at.x(), at.y())) {
    case kAddFileCommand: ChooseFiles(); break;
    case kAddFolderCommand: {
        const QString folder = QFileDialog::getExistingDirectory(this, LoadLangString(strings::kAppTitle));
        if (!folder.isEmpty())
            AddFolder(folder);
        break;
    }
    case kAddCurrentCommand: AddFiles({currentFilePath}); break;
    default: break;
    }
}

void BatchTaskDialog::FillLanguages(const QString& preferredTag) {
    // Refilling moves the selection; while this is set, OnLanguageChosen takes none of those moves
    // for a choice by the user.
    fillingLanguages_ = true;
    QString wanted = preferredTag;
    // Without a wanted tag the present choice is kept. Its tag is read here, before languageTags_
    // is rebuilt, as a row number may mean another language afterwards.
    if (wanted.isEmpty() && selectedLanguage_ > 0 && selectedLanguage_ < languageTags_.size())
        wanted = languageTags_[selectedLanguage_];
    languageSelector_->SetCurSel(-1);
    languageSelector_->ResetContent();
    // languageTags_ and languageInstalled_ run in step with the selector's rows. Row 0 is the
    // automatic choice: it has no tag and counts as installed.
    languageTags_ = {QString()};
    languageInstalled_ = {true};
    languageSelector_->AddString(LoadLangString(strings::kOcrAutoLanguage));
    for (const OcrLanguageChoice& choice : ListOcrLanguages()) {
        languageSelector_->AddString(choice.displayName +
                                     (choice.installed ? LoadLangString(strings::kOcrInstalledSuffix) : QString()));
        languageTags_ << choice.tag;
        languageInstalled_ << choice.installed;
    }
    int index = kAutoLanguage;
    // Starts behind the automatic row and ignores case. A tag that is no longer listed leaves the
    // automatic choice.
    for (int i = 1; !wanted.isEmpty() && i < languageTags_.size(); ++i) {
        if (languageTags_[i].compare(wanted, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    languageSelector_->SetCurSel(index);
    selectedLanguage_ = index;
    fillingLanguages_ = false;
}

void BatchTaskDialog::OnLanguageChosen() {
    if (fillingLanguages_ || installer_->IsRunning())
        return;
    const int index = languageSelector_->GetCurSel();
    // Choosing the present row again does nothing, which also ends the call when a refused install
    // puts the old row back.
    if (index < 0 || index >= languageTags_.size() || index == selectedLanguage_)
        return;
    // selectedLanguage_ moves at once only for an installed language; for others it keeps the old
    // row until the install has worked.
    if (languageInstalled_[index]) {
        selectedLanguage_ = index;
        return;
    }
    // Asked once the selector has finished its own work.
    QMetaObject::invokeMethod(
        this,
        [this, index] {
            const QString name = languageSelector_->GetItemText(index);
            if (!AskToInstallLanguage(name, OcrLanguageInstaller::PackageForTag(languageTags_[index]), this)) {
                // The user declined: the selector returns to the row that selectedLanguage_ still
                // holds.
                languageSelector_->SetCurSel(selectedLanguage_);
                return;
            }
            // Tag and name are remembered by value, because the rows are rebuilt before the result
            // is told.
            installTag_ = languageTags_[index];
            installName_ = name;
            installCancelled_ = false;
            languageSelector_->setEnabled(false);
            languageSelector_->SetDisplayText(LoadLangString(strings::kOcrInstallTitle));
            languageSelector_->StartBusy();
            // No run may start while its language is still being installed; Start checks the
            // installer as well.
            start_->setEnabled(false);
            installer_->Install(installTag_);
        },
        Qt::QueuedConnection);
}

void BatchTaskDialog::OnLanguageInstalled(int result, const QString& errorText) {
    languageSelector_->StopBusy();
    languageSelector_->setEnabled(true);
    start_->setEnabled(fileList_->Count() > 0);
    // Read before FillLanguages replaces the tags, so that the old choice can be restored by tag.
    const QString previous = selectedLanguage_ > 0 && selectedLanguage_ < languageTags_.size()
                                 ? languageTags_[selectedLanguage_]
                                 : QString();
    // A cancel by the user wins, even when the installer still reports success.
    const bool installed = result == OcrLanguageInstaller::kInstalled && !installCancelled_;
    FillLanguages(installed ? installTag_ : previous);
    // The installer reported success, yet the fresh list lacks the language or does not show it as
    // installed. The earlier choice comes back and the user is told.
    if (installed && (selectedLanguage_ <= 0 || !languageInstalled_[selectedLanguage_])) {
        // Cleared first: with an empty previous tag, FillLanguages would otherwise fall back on
        // the row just found unusable.
        selectedLanguage_ = 0;
        FillLanguages(previous);
        Tell(LoadLangString(strings::kOcrInstalledNotUsable));
    } else if (!installed && !installCancelled_) {
        Tell(OcrInstallFailureText(result, installName_, OcrLanguageInstaller::PackageForTag(installTag_), errorText));
    }
}

void BatchTaskDialog::Tell(const QString& text) {
    if (problemTeller_)
        problemTeller_(text);
}

// Gathers the controls and fields into one plain value on the dialog's thread, so the worker has
// no need to read a widget.
BatchSettings BatchTaskDialog::CurrentSettings() const {
    BatchSettings settings;
    settings.mode = ModeOf(mode);
    settings.operation = operationName;
    settings.outputExtension = mode == 2 ? QStringLiteral(".pdf") : outputExtension;
    // The box counts only when it is checked, not hidden for this mode, and the mode is not the
    // one that makes a single file. isHidden looks at the box itself, so it does not depend on the
    // dialog being on screen.
    settings.sameFolder = sameFolder_->GetCheck() != 0 && !sameFolder_->isHidden() && mode != 8;
    settings.outputFolder = outputFolder_->text().trimmed();
    settings.compressLevel = compressLevel_;
    settings.splitKind = splitKind_;
    // An empty field gives 0, which a split by pages or size is refused for.
    settings.splitValue = maxValue_->text().toInt();
    settings.mergeIntoOne = mergeIntoOne_;
    settings.ocrEditable = !ocrSearchableImage_;
    // Row 0 leaves ocrLanguage empty, which stands for the automatic choice.
    if (languageSelector_ && selectedLanguage_ > 0 && selectedLanguage_ < languageTags_.size())
        settings.ocrLanguage = languageTags_[selectedLanguage_];
    settings.designer = pageDesigner;
    settings.pageMarkAction = pageMarkAction_;
    settings.convert = convertService;
    return settings;
}

void BatchTaskDialog::Start() {
    // A second click, a finished dialog and an empty list all end here, so the automatic start may
    // call this without checks of its own.
    if (IsRunning() || done_ || !fileList_ || fileList_->Count() == 0)
        return;
    if (installer_ && installer_->IsRunning())
        return;
    // value() answers false for a row outside the list, so such a row counts as not installed.
    if (IsOcrMode() && selectedLanguage_ > 0 && !languageInstalled_.value(selectedLanguage_)) {
        Tell(LoadLangString(strings::kOcrLanguageNotInstalled));
        return;
    }
    runSettings_ = CurrentSettings();
    // Asked here as well as in RunBatch, so that the user gets one message and can correct the
    // settings before anything is locked.
    const QString refusal = RefusalBeforeStart(runSettings_);
    if (!refusal.isEmpty()) {
        Tell(refusal);
        return;
    }
    // Held in members because RunBatch takes references to them: neither files nor settings may
    // change until the job has ended.
    runFiles_.clear();
    for (const QString& path : fileList_->Paths())
        runFiles_.push_back({path, filePasswords_.value(path)});
    fileList_->ResetStates();
    // The worker knows files by row number, so rows must not move or vanish during the run.
    fileList_->SetLocked(true);
    start_->setText(Text(kProcessing));
    start_->setEnabled(false);
    sameFolder_->setEnabled(false);
    taskSelector_->setEnabled(false);
    outputFolder_->setEnabled(false);
    maxValue_->setEnabled(false);
    browse_->setEnabled(false);
    if (languageSelector_)
        languageSelector_->setEnabled(false);
    ring_->SetPercent(0);
    overallPercent_ = 0;
    running_ = true;
    job_.Start(this, [this](const BackgroundJob::Control& control) {
        QueuedReporter reporter(this, control);
        BatchOutcome outcome = RunBatch(runFiles_, runSettings_, reporter, control.CancelFlag());
        // The outcome is moved into the posted call, since OnRunFinished changes widgets and has
        // to run on the dialog's thread.
        control.Post([this, outcome = std::move(outcome)] { OnRunFinished(outcome); });
    });
    update();
}

void BatchTaskDialog::OnRowState(int row, int state, const QString& reason) {
    // Moves only when a row begins to run, so between two files the card goes on naming the last
    // one.
    if (state == static_cast<int>(RowState::Running))
        currentIndex_ = row;
    fileList_->SetState(row, state, reason);
    // The status card is painted by the dialog itself and needs a repaint; the list and the ring
    // are told directly.
    if (IsOcrMode())
        update();
}

void BatchTaskDialog::OnRowProgress(int row, int percent) { fileList_->SetProgress(row, percent); }

void BatchTaskDialog::OnRunProgress(int percent) {
    overallPercent_ = percent;
    ring_->SetPercent(percent);
    if (IsOcrMode())
        update();
}

void BatchTaskDialog::OnRunFinished(const BatchOutcome& outcome) {
    // The call was posted from inside the job, which may still be on its way out, so this waits
    // for its real end.
    job_.Wait();
    running_ = false;
    outcome_ = outcome;
    // A stopped run leaves done_ false, so the finished look, the report of replaced sources and
    // the message are all skipped.
    if (outcome.cancelled)
        return;
    done_ = true;
    overallPercent_ = 100;
    ring_->SetPercent(100);
    start_->setText(Text(kDone));
    start_->setEnabled(true);
    // Nothing is left to cancel, and PaintClient draws the output link in the button's place.
    cancel_->hide();
    // Told before the message, so the opener hears of its changed files first.
    if (sourcesReplaced && !outcome.replacedSources.isEmpty())
        sourcesReplaced(outcome.replacedSources);
    update();
    if (!outcome.problems.isEmpty()) {
        // The total counts the files that ended: 2 failed and 3 done give 2 and 5, followed by one
        // line per failed file.
        Tell(Text(kSomeFilesFailed).arg(outcome.failed).arg(outcome.done + outcome.failed) + QStringLiteral("\n\n") +
             outcome.problems.join(QLatin1Char('\n')));
    }
}

void BatchTaskDialog::StopWorker() {
    // Cancel comes before Wait; the other way round the call would block until the whole run was
    // through.
    job_.Cancel();
    job_.Wait();
    running_ = false;
}

void BatchTaskDialog::reject() {
    // During an install this ends just the install and leaves the dialog open; a later call closes
    // it. installCancelled_ keeps OnLanguageInstalled from reporting a failure the user asked for.
    if (installer_ && installer_->IsRunning()) {
        installCancelled_ = true;
        installer_->Cancel();
        return;
    }
    StopWorker();
    QDialog::reject();
}

void BatchTaskDialog::CloseWithResults() {
    const int files = fileList_->Count();
    // These cases make one file, so the path recorded for it is the result, and an empty path
    // means that the task did not succeed.
    if (mode == 8 || (mode == 2 && files > 1 && mergeIntoOne_)) {
        resultPath = outcome_.resultPath;
        succeeded = !resultPath.isEmpty();
    } else if (mode == 2 && files == 1 && !outcome_.outputFiles.isEmpty()) {
        // A single created file is handed back as the result whether or not merging was chosen.
        resultPath = outcome_.outputFiles.front();
        succeeded = true;
    } else if (mode == 3 && files < 5) {
        // The separate outputs are handed back for up to four files; with five or more the fields
        // stay as they were.
        resultFiles = outcome_.outputFiles;
        hasResultFiles = !resultFiles.isEmpty();
    }
    accept();
}

// Takes the most exact place known: the written files, else the folders recorded during the run,
// else the folder in the field.
QStringList BatchTaskDialog::OutputItems() const {
    QStringList items = outcome_.outputFiles;
    if (items.isEmpty())
        items = outcome_.outputFolders;
    if (items.isEmpty() && !outputFolder_->text().isEmpty())
        items << outputFolder_->text();
    return items;
}

void BatchTaskDialog::OpenOutputFolder() {
    const QStringList items = OutputItems();
    if (!items.isEmpty() && itemShower_)
        itemShower_(items);
    QDialog::accept();
}

void BatchTaskDialog::showEvent(QShowEvent* event) {
    SkinnedDialog::showEvent(event);
    if (autoStart) {
        // Cleared before the call is queued, so that showing the dialog again does not start a
        // second run.
        autoStart = false;
        // Once the dialog shows: the preset files are added, then the run starts.
        QMetaObject::invokeMethod(
            this, [this] { LoadPresetFiles(); }, Qt::QueuedConnection);
    }
}

void BatchTaskDialog::LoadPresetFiles() {
    for (const QString& path : presetFiles) {
        // A path that is neither a folder nor a file is passed over without a message.
        const QFileInfo info(path);
        if (info.isDir())
            AddFolder(path);
        else if (info.isFile())
            AddFiles({path});
    }
    // When no preset file was accepted the list is empty and Start returns at once.
    Start();
}

void BatchTaskDialog::mousePressEvent(QMouseEvent* event) {
    // Remembered for mouseReleaseEvent, which compares where a click began with where it ended.
    downPoint_ = event->position().toPoint();
    SkinnedDialog::mousePressEvent(event);
}

void BatchTaskDialog::mouseReleaseEvent(QMouseEvent* event) {
    SkinnedDialog::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // A click counts only when pressed and released in the same area, so dragging off a button
    // cancels it.
    const auto both = [&](const QRect& rect) { return rect.contains(point) && rect.contains(downPoint_); };
    // The link works after a finished run, and the two add areas work only before one.
    if (done_ && both(linkRect_))
        OpenOutputFolder();
    else if (!IsRunning() && !done_ && both(addMain_))
        ChooseFiles();
    else if (!IsRunning() && !done_ && both(addMenu_))
        ShowAddMenu();
}

void BatchTaskDialog::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // The values 0 and 1 are the parts that PaintClient counts in its loop; -1 means neither.
    const int hover = addMain_.contains(point) ? 0 : addMenu_.contains(point) ? 1 : -1;
    if (hover != addHover_) {
        addHover_ = hover;
        // Repaints just the two buttons, with a small margin for their smoothed edges, and only
        // when the hover has changed.
        update(addMain_.united(addMenu_).adjusted(-2, -2, 2, 2));
    }
    // linkRect_ is set while painting, so the link reacts only after it has been drawn.
    const bool onLink = done_ && linkRect_.contains(point);
    if (onLink != linkHover_) {
        linkHover_ = onLink;
        update(linkRect_.adjusted(-2, -2, 2, 2));
    }
    SkinnedDialog::mouseMoveEvent(event);
}

StatusCardText BatchTaskDialog::StatusCard() const {
    StatusCardInput input;
    input.files = fileList_ ? fileList_->Count() : 0;
    input.done = done_;
    input.running = IsRunning();
    input.doneFiles = outcome_.done;
    input.failedFiles = outcome_.failed;
    input.currentIndex = currentIndex_;
    // The row is checked against the list, as it is -1 before the first file; the name then stays
    // empty.
    if (currentIndex_ >= 0 && currentIndex_ < input.files)
        input.currentFileName = QFileInfo(fileList_->Item(currentIndex_).Path()).fileName();
    input.overallPercent = overallPercent_;
    return DescribeStatusCard(input);
}

void BatchTaskDialog::PaintClient(QPainter& painter) {
    SkinnedDialog::PaintClient(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect client = ClientArea();
    painter.fillRect(QRect(client.left(), client.top() + 2, kLeftPaneWidth, client.height() - 2),
                     Slot(144, 0xFFF5F6F8));

    // The split button: add files, and the menu of other ways to add.
    const bool busy = IsRunning() || done_;
    for (int part = 0; part < 2; ++part) {
        const QRect rect = part == 0 ? addMain_ : addMenu_;
        // During and after a run the buttons do not light up, in line with mouseReleaseEvent,
        // which ignores clicks on them then.
        const bool hot = addHover_ == part && !busy;
        painter.setPen(QPen(Slot(hot ? 147 : 148, hot ? 0xFF5B61F0 : 0xFF7479FF), 1));
        painter.setBrush(Slot(hot ? 145 : 146, hot ? 0xFF5B61F0 : 0xFF7479FF));
        // Moved in by half a pixel, so that the line of width 1 falls on whole pixels and stays
        // sharp.
        painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    painter.setFont(UiFont(10.5));
    const QString addText = Text(kAddFiles);
    const int textWidth = painter.fontMetrics().horizontalAdvance(addText);
    const QRect icon = AddFilesIconRect();
    const int iconWidth = icon.isNull() ? 0 : icon.width() + 4;
    // The same sum as in AddFilesIconRect. Without an icon iconWidth is 0 and the text alone is
    // centred.
    const int x = addMain_.left() + (addMain_.width() - textWidth - iconWidth) / 2;
    if (!icon.isNull())
        painter.drawImage(icon.topLeft(), addIcon_);
    painter.setPen(Slot(207, 0xFFFFFFFF));
    painter.drawText(QRect(x + iconWidth, addMain_.top(), textWidth + 2, addMain_.height()), Qt::AlignVCenter, addText);
    const QPointF c = QRectF(addMenu_).center();
    painter.setPen(QPen(Slot(207, 0xFFFFFFFF), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)}));

    // The frame of the list.
    painter.setPen(QPen(Slot(150, 0xFFE5E7EB), 1));
    painter.setBrush(Slot(151, 0xFFF9FAFB));
    // Drawn 4 pixels outside the list, because the list is a widget of its own and would cover a
    // frame drawn at its edge.
    painter.drawRoundedRect(QRectF(fileList_->geometry().adjusted(-4, -4, 4, 4)).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    // The captions of the option column.
    const auto caption = [&](const QString& text, int top, qreal points, bool bold) {
        painter.setPen(Slot(207, 0xFF111827));
        painter.setFont(UiFont(points, bold));
        painter.drawText(QRect(kRight, top, kRightWidth, 24), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    static const std::map<int, unsigned> kCaptions = {
        {1, kOutputFormatCaption}, {2, kCreateModeCaption},       {3, kOcrTypeCaption},    {4, kPageDesignCaption},
        {5, kPageDesignCaption},   {6, kPageDesignCaption},       {7, kPageDesignCaption}, {8, kCombineCaption},
        {9, kSplitModeCaption},    {10, kCompressQualityCaption}, {11, kMergeCaption}};
    const auto found = kCaptions.find(mode);
    // A mode without an entry gets no heading.
    if (found != kCaptions.end())
        caption(Text(found->second), kTop + 16, 10.5, true);
    if (mode == 9 && splitKind_ != SplitKind::ByBookmarks) {
        caption(Text(splitKind_ == SplitKind::BySize ? kMaxSize : kMaxPages), kTop + 93, 9, false);
        // A size needs its unit behind the field; a number of pages does not.
        if (splitKind_ == SplitKind::BySize) {
            painter.setFont(UiFont(9));
            painter.drawText(QRect(maxValue_->geometry().right() + 8, kTop + 93, 40, 24), Qt::AlignVCenter,
                             Text(kMegabytes));
        }
    }
    if (IsOcrMode())
        caption(LoadLangString(strings::kOcrLanguageLabel), kTop + 84, 9, false);
    if (mode == 3) {
        painter.setPen(Slot(152, 0xFF6B7280));
        painter.setFont(UiFont(8.25));
        painter.drawText(QRect(kRight, kTop + 230, kRightWidth, 40), Qt::AlignLeft | Qt::TextWordWrap,
                         LoadLangString(ocrSearchableImage_ ? strings::kOcrSearchableHint : strings::kOcrEditableHint));
    }
    caption(IsOcrMode() ? LoadLangString(strings::kOcrSaveToLabel) : Text(kOutput), kTop + 150, 10.5, true);

    if (IsOcrMode()) {
        // The status card: waiting, recognising, or what came of the run.
        const QRect card(kRight, kTop + 290, kRightWidth, 110);
        painter.setPen(QPen(Slot(66, 0xFFE5E7EB), 1));
        painter.setBrush(Slot(106, 0xFFFFFFFF));
        painter.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        const StatusCardText status = StatusCard();
        painter.setPen(Slot(199, 0xFF111827));
        painter.setFont(UiFont(9.75, true));
        painter.drawText(QRect(card.left() + 14, card.top() + 14, 200, 24), Qt::AlignVCenter, status.first);
        painter.setPen(Slot(57, 0xFFDC2626));
        painter.setFont(UiFont(8.625));
        // Right-aligned in the card's first line; the text is empty unless a finished run had
        // failures.
        painter.drawText(QRect(card.right() - 120, card.top() + 14, 106, 24), Qt::AlignRight | Qt::AlignVCenter,
                         status.second);
        const QRect track(card.left() + 14, card.top() + 50, card.width() - 28, 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Slot(66, 0xFFE5E7EB));
        painter.drawRoundedRect(track, 2, 2);
        if (status.bar > 0) {
            painter.setBrush(Slot(51, 0xFF7479FF));
            // Whole pixels of the track: 296 - 28 = 268 wide, so 45 percent fills 268 * 45 / 100 =
            // 120.
            const int filled = track.width() * status.bar / 100;
            painter.drawRoundedRect(QRect(track.left(), track.top(), filled, track.height()), 2, 2);
        }
        painter.setPen(Slot(208, 0xFF6B7280));
        // Shortened in the middle, so a long file name keeps both its start and its extension.
        painter.drawText(QRect(card.left() + 14, card.top() + 70, card.width() - 28, 24), Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(status.third, Qt::ElideMiddle, card.width() - 28));
    }

    if (done_) {
        painter.setFont(UiFont(9));
        const QString link = Text(kOpenOutputFolder);
        const int width = painter.fontMetrics().horizontalAdvance(link);
        const int height = painter.fontMetrics().height();
        // A hidden button keeps its geometry, so the link can take the place of Cancel and end at
        // its right edge.
        const QRect cancelRect = cancel_->geometry();
        const int lx = cancelRect.right() - width;
        const int ly = cancelRect.top() + (cancelRect.height() - height) / 2;
        // Worked out at each paint from the width of the text and kept for the mouse handlers, so
        // drawing and clicking use the same area.
        linkRect_ = QRect(lx, ly, width, height + 1);
        painter.setPen(Slot(158, 0xFF7479FF));
        painter.drawText(linkRect_, Qt::AlignLeft | Qt::AlignVCenter, link);
        if (linkHover_)
            painter.drawLine(lx, ly + height + 1, lx + width, ly + height + 1);
    }
}

/*
 * Runs a small fixed-size dialog in which a folder is typed or picked, and hands the result back
 * as a string. The edit field holds the working value: SetStartFolder and OnBrowse write to it,
 * and OnOk copies it into chosen_ before accepting. The browse step goes through a replaceable
 * function, by default the system chooser. AskForFolder wraps the whole exchange in one modal
 * call.
 */
#include "ui/kit/SelectFolderDialog.h"

#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "ui/ThemeManager.h"
#include "ui/icons/IconResources.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/ImageButton.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 200;
constexpr int kMargin = 20;
constexpr int kFolderIconPage = 2;
constexpr int kFolderIconSize = 32;
// These three slots are indexes given to ThemeManager::Color in PaintClient, for the prompt text,
// the edit frame and the fill behind the edit.
constexpr int kPromptSlot = 207;
constexpr int kEditFrameSlot = 33;
constexpr int kClientSlot = 31;

QString AskSystemChooser(QWidget* parent, const QString& start) {
    // getExistingDirectory returns an empty string when the user cancels, which is the cancel
    // answer FolderChooser expects.
    return QFileDialog::getExistingDirectory(parent, LoadLangString(strings::kAppTitle), start);
}

}  // namespace

SelectFolderDialog::SelectFolderDialog(QWidget* parent) : SkinnedDialog(parent), chooser_(AskSystemChooser) {
    setWindowTitle(QStringLiteral("Select Folder"));
    setFixedSize(kWidth, kHeight);
    prompt_ = new QLabel(QStringLiteral("Please select the destination folder:"), this);
    SetControlId(prompt_, kPromptId);
    // The label stays hidden and never paints itself. It stores the prompt's text and rectangle,
    // which PaintClient reads to draw the prompt.
    prompt_->hide();
    edit_ = new SkinnedEdit(this);
    SetControlId(edit_, kFolderEditId);
    browse_ = new ImageButton(this);
    SetControlId(browse_, kBrowseId);
    browse_->setToolTip(QStringLiteral("Browse"));
    browse_->setFocusPolicy(Qt::StrongFocus);
    const ThemeManager* theme = ThemeManager::GetInstance();
    QImage folder =
        theme->RenderPdfResourcePage(icon_resource::kBatchDialog, kFolderIconPage, kFolderIconSize, kFolderIconSize);
    theme->InvertGreyBitmapIfDark(folder);
    // If no icon could be rendered, the button shows three dots and so stays recognisable.
    // Otherwise one picture serves for the four images.
    if (folder.isNull())
        browse_->setText(QStringLiteral("..."));
    else
        browse_->SetImages(folder, folder, folder, folder);
    ok_ = new PushButton(QStringLiteral("OK"), this);
    cancel_ = new PushButton(QStringLiteral("Cancel"), this);
    SetControlId(ok_, 1);
    SetControlId(cancel_, 2);
    ApplyDialogButtonColors(ok_, cancel_);

    const int top = kCaptionHeight + 16;
    prompt_->setGeometry(kMargin, top, kWidth - 2 * kMargin, 22);
    // The field spans 20 to 472 and the browse button starts at 482, leaving a gap of 10. The
    // button is 2 pixels taller at top and bottom, which lines it up with the frame PaintClient
    // draws around the field.
    edit_->setGeometry(kMargin, top + 30, kWidth - 2 * kMargin - 48, 30);
    browse_->setGeometry(kWidth - kMargin - 38, top + 28, 38, 34);
    ok_->setGeometry(kWidth - kMargin - 96, kHeight - 48, 96, 30);
    cancel_->setGeometry(ok_->x() - 108, ok_->y(), 96, 30);
    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(edit_, browse_);
    setTabOrder(browse_, ok_);
    setTabOrder(ok_, cancel_);

    connect(browse_, &QAbstractButton::clicked, this, &SelectFolderDialog::OnBrowse);
    connect(ok_, &QAbstractButton::clicked, this, &SelectFolderDialog::OnOk);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(edit_, &QLineEdit::returnPressed, this, &SelectFolderDialog::OnOk);
    // Called once the controls exist and have their ids and default texts.
    LocalizeDialog(this, kDialogId);
    edit_->setFocus();
}

void SelectFolderDialog::SetStartFolder(const QString& folder) {
    if (!folder.isEmpty())
        edit_->setText(folder);
}

QString SelectFolderDialog::WithTrailingSeparator(const QString& folder) {
    // Empty text must stay empty: adding the separator would turn "no folder" into "/", the root
    // directory.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

void SelectFolderDialog::OnBrowse() {
    // Calling an empty std::function throws, so an unset chooser counts as a cancelled one. In
    // both cases the typed text stays.
    const QString picked = chooser_ ? chooser_(this, edit_->text()) : QString();
    if (!picked.isEmpty())
        edit_->setText(picked);
}

void SelectFolderDialog::OnOk() {
    // chosen_ is written only here, so it remains empty when the dialog is cancelled. Empty text
    // is accepted too.
    chosen_ = WithTrailingSeparator(edit_->text());
    accept();
}

void SelectFolderDialog::PaintClient(QPainter& painter) {
    const ThemeManager* theme = ThemeManager::GetInstance();
    QFont promptFont = font();
    promptFont.setPointSizeF(9);
    painter.setFont(promptFont);
    painter.setPen(QColor::fromRgba(theme->Color(kPromptSlot)));
    const QRect prompt = prompt_->geometry();
    painter.drawText(prompt, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(prompt_->text(), Qt::ElideRight, prompt.width()));
    QPainterPath frame;
    // The frame lies 2 pixels outside the edit. The half-pixel inset puts the centre line of the
    // 1-pixel pen on pixel centres: the left edge goes from 20 to 18 and then to 18.5, so the
    // stroke covers exactly column 18.
    frame.addRoundedRect(QRectF(edit_->geometry().adjusted(-2, -2, 2, 2)).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setPen(QPen(QColor::fromRgba(theme->Color(kEditFrameSlot)), 1));
    painter.setBrush(QColor::fromRgba(theme->Color(kClientSlot)));
    painter.drawPath(frame);
}

bool AskForFolder(QWidget* parent, const QString& startFolder, QString* folder) {
    SelectFolderDialog dialog(parent);
    dialog.SetStartFolder(startFolder);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A null folder pointer is allowed and the caller then learns only whether OK was chosen. On
    // cancel *folder is left as it was.
    if (folder)
        *folder = dialog.ChosenFolder();
    return true;
}

/*
 * Lists a document's attachments as a column of rows and adds, opens, saves, deletes and describes
 * them. The engine's manager holds the data, and rows_ runs parallel to its indices with just a
 * rectangle and a pressed flag, so texts are fetched by index whenever a row is measured or
 * painted. The manager is created on the first show or add and rebuilt after a save. The selection
 * and the hover are row indices, -1 for none, and the header's item buttons must be told when the
 * selection changes. A successful edit marks the document modified and lays the rows out again.
 */
#include "panels/attachments/AttachmentsPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

#include "IPDF_AttachmentMgr.h"
#include "base/values/FileSizeText.h"
#include "panels/attachments/AttachmentFiles.h"
#include "panels/attachments/AttachmentPanelHeader.h"
#include "pdsdk.h"
#include "base/resources/StringTable.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

// Font-size slots of the theme.
constexpr int kNameSize = 409;
constexpr int kDateSize = 410;
constexpr int kSizeSize = 411;
constexpr int kDescriptionSize = 412;
// Palette slots.
constexpr int kNameColor = 200;
constexpr int kSizeColor = 413;
constexpr int kDateColor = 414;
constexpr int kDescriptionColor = 415;
constexpr int kRowColor = 403;
constexpr int kHoverRowColor = 404;
constexpr int kSelectedRowColor = 405;
constexpr int kBackgroundColor = 366;

constexpr int kIncludeAnnotations = 1;
constexpr int kPadding = 12;
constexpr int kRowInset = 4;
constexpr int kIconWidth = 24;  // the room left of the name; rows draw no icon
constexpr int kNameGap = 8;
constexpr int kLineGap = 4;
constexpr float kCorner = 8.0f;
// Extra pixels around the selected row when only that row is repainted.
constexpr int kRepaintMargin = 2;

// A null text from the engine reads as an empty one.
QString FromEngine(const char16_t* text) { return text ? QString::fromUtf16(text) : QString(); }

}  // namespace

// The engine's object is given back through its own Release, not through delete.
void AttachmentsPanel::ManagerRelease::operator()(IPDF_AttachmentMgr* manager) const { manager->Release(); }

AttachmentsPanel::AttachmentsPanel(DocumentInterface* document, AppHostCore& host, QWidget* parent)
    : QWidget(parent), document_(document), host_(host), prompts_(MakeAttachmentDialogPrompts()) {
    // Promises Qt that each paint covers the whole widget, which is why paintEvent fills the
    // background before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only with a button down and rows would not light up
    // under the pointer.
    setMouseTracking(true);
    host_.AddDocFrameListener(this);
}

// The host must not keep a pointer to a destroyed listener.
AttachmentsPanel::~AttachmentsPanel() { host_.RemoveDocFrameListener(this); }

void AttachmentsPanel::OnAfterSave(DocumentInterface* document) {
    // The manager made before the save lists the document as it was before: edits through it
    // would not reach the next save.
    if (document != document_ || !manager_)
        return;
    // The list reads in the document's order, which may differ from the order the rows were
    // added in: the selection follows the attachment, not the row.
    const QString selectedName = selected_ >= 0 ? FileName(selected_) : QString();
    // The name alone may occur twice, so the page is compared too; if both are equal, the first
    // such row is taken. Both values are read before the old manager goes.
    const int selectedPage = selected_ >= 0 ? manager_->GetPageIndex(selected_) : -1;
    // OnInitialUpdate returns at once while a manager exists, so it has to be dropped first.
    manager_.reset();
    OnInitialUpdate();
    for (int row = 0; !selectedName.isEmpty() && row < RowCount(); ++row) {
        if (FileName(row) == selectedName && manager_->GetPageIndex(row) == selectedPage) {
            selected_ = row;
            // OnInitialUpdate has just disabled the item buttons, so finding the attachment again
            // must enable them.
            if (header_)
                header_->EnableItemButtons(1);
            break;
        }
    }
}

// Loads the list once; later calls return at once while the manager lives. When the document or
// the manager is not to be had yet, nothing changes and the next call tries again.
void AttachmentsPanel::OnInitialUpdate() {
    if (manager_ || !document_)
        return;
    IPDF_Document* engineDocument = document_->GetPDFDocument();
    if (!engineDocument)
        return;
    manager_.reset(PDSDK_CreateAttachmentMgr(engineDocument));
    if (!manager_)
        return;
    const int count = manager_->Load(kIncludeAnnotations);
    // A negative count from the engine is taken as an empty list.
    rows_.assign(static_cast<std::size_t>(std::max(count, 0)), Row{});
    selected_ = hover_ = -1;
    LayoutRows();
    if (header_)
        header_->EnableItemButtons(0);
    update();
}

QString AttachmentsPanel::FileName(int row) const { return FromEngine(manager_->GetFileName(row)); }

QString AttachmentsPanel::Description(int row) const { return FromEngine(manager_->GetDescription(row)); }

QString AttachmentsPanel::SizeText(int row) const { return FileSizeText(manager_->GetSize(row)); }

QString AttachmentsPanel::DateText(int row) const {
    return AttachmentDateText(FromEngine(manager_->GetCreationDate(row)));
}

QString AttachmentsPanel::PageLabel(int row) const {
    const int page = manager_->GetPageIndex(row);
    if (page < 0)
        return QString();
    // Page indices start at 0 and are shown from 1, so index 0 reads as page 1. A negative index
    // means the attachment belongs to no page and gets no label.
    return LoadLangString(strings::kAttachmentPage) + QStringLiteral(" %1").arg(page + 1);
}

// Stacks the rows from the top margin down, each as wide as the widget. It must run after a change
// to the rows, to the widget's width or to a description, because hit testing and painting both
// use these rectangles.
void AttachmentsPanel::LayoutRows() {
    int y = kTopMargin;
    for (int i = 0; i < RowCount(); ++i) {
        const int h = MeasureRowHeight(i);
        rows_[static_cast<std::size_t>(i)].rect = QRect(0, y, width(), h);
        y += h + kRowSpacing;
    }
}

// Adds up the lines DrawRow paints, so a line added there needs its height here too. The
// description counts only when there is one, while the room for the page label is kept even in
// rows without a page.
int AttachmentsPanel::MeasureRowHeight(int row) const {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    const QString& face = theme.FaceName();
    // At least 1, so that a very narrow panel does not ask for text wrapped to zero or negative
    // width.
    const int textWidth = std::max(width() - 2 * kRowInset - 2 * kPadding, 1);
    int height = kPadding;
    height += MeasureTextWrapped(FileName(row), face, theme.FontSize(kNameSize), 0, textWidth).height() + kNameGap;
    // A fixed sample stands for the size text, so the line's height does not hang on the actual
    // number.
    height += MeasureText(QStringLiteral("1024KBM"), face, theme.FontSize(kSizeSize), 0).height() + kLineGap;
    if (const QString description = Description(row); !description.isEmpty())
        height += MeasureText(description, face, theme.FontSize(kDescriptionSize), 0).height() + kLineGap;
    height += MeasureText(QStringLiteral("Location"), face, theme.FontSize(kDateSize), 0).height() + kPadding;
    return height;
}

void AttachmentsPanel::DrawRow(QPainter& painter, int row) const {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    const QString& face = theme.FaceName();
    const QRect r = rows_[static_cast<std::size_t>(row)].rect;
    const int left = r.left() + kRowInset;
    // This edge is exclusive: a row 300 wide has right() 299, which gives 299 + 1 - 4 = 296. The
    // rectangle below takes one off again, since its corner points are inclusive.
    const int right = r.right() + 1 - kRowInset;
    // Hover wins over selection, so the mouse handlers keep the selected row from being the
    // hovered one.
    const int colorSlot = row == hover_ ? kHoverRowColor : row == selected_ ? kSelectedRowColor : kRowColor;
    const uint32_t color = theme.Color(colorSlot);
    DrawRoundRect(painter, QRect(QPoint(left, r.top()), QPoint(right - 1, r.bottom())), kCorner, 1.0f, color, true,
                  color);

    TextBoxFormat oneLine;
    oneLine.singleLine = true;
    oneLine.ellipsis = true;

    int y = r.top() + kPadding;
    const int nameX = left + kPadding + kIconWidth + kLineGap;
    const QString name = FileName(row);
    const int nameHeight = MeasureText(name, face, theme.FontSize(kNameSize), 0).height();
    DrawTextInRect(painter, name, QRectF(nameX, y, right - nameX, nameHeight), oneLine, theme.Color(kNameColor), face,
                   theme.FontSize(kNameSize), 0);
    y += nameHeight + kNameGap;

    const QString size = SizeText(row);
    const QSize sizeBox = MeasureText(size, face, theme.FontSize(kNameSize), 0);
    // The size is aligned to the right edge and the date gets what is left of the line before it,
    // cut with an ellipsis when too long.
    const int sizeX = r.right() + 1 - kPadding - sizeBox.width();
    DrawTextInRect(painter, size, QRectF(sizeX, y, sizeBox.width(), sizeBox.height()), oneLine, theme.Color(kSizeColor),
                   face, theme.FontSize(kSizeSize), 0);
    DrawTextInRect(painter, DateText(row),
                   QRectF(left + kPadding, y, sizeX - (left + kPadding) - kLineGap, sizeBox.height()), oneLine,
                   theme.Color(kDateColor), face, theme.FontSize(kDateSize), 0);
    y += sizeBox.height() + kLineGap;

    if (const QString description = Description(row); !description.isEmpty()) {
        const int descriptionHeight = MeasureText(description, face, theme.FontSize(kDescriptionSize), 0).height();
        DrawTextInRect(painter, description, QRectF(left + kPadding, y, right - (left + kPadding), descriptionHeight),
                       oneLine, theme.Color(kDescriptionColor), face, theme.FontSize(kDescriptionSize), 0);
        y += descriptionHeight + kLineGap;
    }

    // The label is centred in whatever height remains below the other lines.
    if (const QString page = PageLabel(row); !page.isEmpty()) {
        TextBoxFormat centred;
        centred.singleLine = true;
        centred.centre = true;
        DrawTextInRect(painter, page, QRectF(left + kPadding, y, right - (left + kPadding) - kPadding, r.bottom() - y),
                       centred, theme.Color(kDateColor), face, theme.FontSize(kDateSize), 0);
    }
}

// The spacing between rows belongs to no row and gives -1, so a click there deselects.
int AttachmentsPanel::RowFromPoint(const QPoint& point) const {
    for (int i = 0; i < RowCount(); ++i) {
        if (rows_[static_cast<std::size_t>(i)].rect.contains(point))
            return i;
    }
    return -1;
}

void AttachmentsPanel::MarkModified() {
    if (document_)
        document_->SetModified(1);
}

// Asks for the length with a null buffer, then fetches the bytes. An empty attachment succeeds
// with empty data. The user is told about a failure here, so callers simply return.
bool AttachmentsPanel::ReadData(int row, QByteArray& data) {
    const int length = manager_->GetData(row, nullptr, 0);
    if (length < 0 || length > std::numeric_limits<int>::max() - 1) {
        prompts_->ReportFailure(this,
                                QStringLiteral("The attachment \u201c%1\u201d cannot be read.").arg(FileName(row)));
        return false;
    }
    data.resize(length);
    // The second call must deliver exactly the promised length; a partial read counts as a
    // failure.
    if (length > 0 && manager_->GetData(row, reinterpret_cast<uint8_t*>(data.data()), length) != length) {
        prompts_->ReportFailure(this,
                                QStringLiteral("The attachment \u201c%1\u201d cannot be read.").arg(FileName(row)));
        return false;
    }
    return true;
}

void AttachmentsPanel::OnAddAttachment() {
    // Add may be used before the panel has been shown, when no manager exists yet.
    OnInitialUpdate();
    if (!manager_)
        return;
    const QStringList paths = prompts_->AskFilesToAdd(this);
    if (paths.isEmpty())
        return;
    QStringList failed;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        const std::string created =
            FileTimePdfDate(info.birthTime().isValid() ? info.birthTime() : info.lastModified());
        const std::string modified = FileTimePdfDate(info.lastModified());
        const std::u16string wide = path.toStdU16String();
        // Taken anew for each file, as every success adds a row. With 3 rows the new index must be
        // 3.
        const int expected = RowCount();
        const int index = manager_->Add(wide.c_str(), u"", created.c_str(), modified.c_str());
        // Add answers 0 on failure, which is also the first index of an empty list: a new
        // entry is the one after the rows and has a name.
        if (index != expected || FileName(index).isEmpty()) {
            // One bad file does not stop the others; the failures are gathered into a single
            // message at the end.
            failed << info.fileName();
            continue;
        }
        // The rectangle stays empty until LayoutRows runs after the loop.
        rows_.push_back(Row{});
        MarkModified();
    }
    LayoutRows();
    update();
    if (!failed.isEmpty())
        prompts_->ReportFailure(this, QStringLiteral("These files could not be attached (they cannot be read or "
                                                     "are empty):\n%1")
                                          .arg(failed.join(QLatin1Char('\n'))));
}

// The bytes are read and classified before anything reaches the disk, so a refused attachment
// leaves no file behind.
void AttachmentsPanel::OnOpenAttachment() {
    if (!manager_ || selected_ < 0)
        return;
    QByteArray data;
    if (!ReadData(selected_, data))
        return;
    // The reduced name serves for the classification, the file and the messages, so a stored path
    // cannot lead out of the folder.
    const QString name = AttachmentSafeName(FileName(selected_));
    const AttachmentOpenKind kind = ClassifyAttachment(name, data);
    if (kind == AttachmentOpenKind::Refused) {
        prompts_->ReportFailure(this, QStringLiteral("\u201c%1\u201d is a program or script. For your safety it is "
                                                     "not opened; save it to a folder if you need it.")
                                          .arg(name));
        return;
    }
    QString error;
    // Each opening gets a new folder, so two attachments of the same name do not overwrite each
    // other.
    const QString folder = MakePrivateAttachmentFolder(error);
    const QString path = folder.isEmpty() ? QString() : QDir(folder).filePath(name);
    // An empty path means that the folder failed and error already holds the reason; the test
    // order keeps the write from running then.
    if (path.isEmpty() || !WriteAttachmentFile(path, data, error)) {
        prompts_->ReportFailure(this, QStringLiteral("The attachment \u201c%1\u201d could not be written to a "
                                                     "temporary folder: %2")
                                          .arg(name, error));
        return;
    }
    lastOpened_ = path;
    if (kind == AttachmentOpenKind::Pdf) {
        const std::u16string wide = path.toStdU16String();
        host_.OpenDocumentFile(wide.c_str());
    } else {
        prompts_->ShowInDesktopViewer(path);
    }
}

// The type is not judged here: programs can be saved, just not opened. The path is asked for
// first, so cancelling costs no read.
void AttachmentsPanel::OnSaveAttachmentAs() {
    if (!manager_ || selected_ < 0)
        return;
    const QString path = prompts_->AskSavePath(this, AttachmentSafeName(FileName(selected_)));
    if (path.isEmpty())
        return;
    QByteArray data;
    if (!ReadData(selected_, data))
        return;
    QString error;
    if (!WriteAttachmentFile(path, data, error))
        prompts_->ReportFailure(this, QStringLiteral("The attachment could not be saved as \u201c%1\u201d: %2")
                                          .arg(QDir::toNativeSeparators(path), error));
}

void AttachmentsPanel::OnDeleteAttachment() {
    if (!manager_ || selected_ < 0 || selected_ >= RowCount())
        return;
    // The engine removes first; on failure the rows stay as they are and still match its indices.
    if (!manager_->Remove(selected_)) {
        prompts_->ReportFailure(
            this, QStringLiteral("The attachment \u201c%1\u201d could not be deleted.").arg(FileName(selected_)));
        return;
    }
    // Later rows move down by one index: of rows 0, 1 and 2, removing 1 turns 2 into 1. An old
    // hover index could then name the wrong row, so it is reset with the selection.
    rows_.erase(rows_.begin() + selected_);
    selected_ = hover_ = -1;
    MarkModified();
    LayoutRows();
    if (header_)
        header_->EnableItemButtons(0);
    update();
}

void AttachmentsPanel::OnEditDescription() {
    if (!manager_ || selected_ < 0)
        return;
    const QRect rect = RowRect(selected_);
    // The dialog is placed in screen coordinates, while rows are laid out in the widget's.
    const QRect onScreen(mapToGlobal(rect.topLeft()), rect.size());
    QString text = Description(selected_);
    // An emptied text is treated like a cancel, and an unchanged one does not mark the document
    // modified.
    if (!prompts_->AskDescription(this, onScreen, text) || text.isEmpty() || text == Description(selected_))
        return;
    const std::u16string wide = text.toStdU16String();
    if (!manager_->SetDescription(selected_, wide.c_str())) {
        prompts_->ReportFailure(this, QStringLiteral("The description could not be changed."));
        return;
    }
    MarkModified();
    // A first description adds a line to its row, which pushes the rows below it down.
    LayoutRows();
    update();
}

void AttachmentsPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    OnInitialUpdate();
}

void AttachmentsPanel::resizeEvent(QResizeEvent*) {
    // Row rectangles span the widget and names wrap to its width, so both depend on the new size.
    if (manager_)
        LayoutRows();
}

void AttachmentsPanel::paintEvent(QPaintEvent*) {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    FillSolidRect(painter, rect(), theme.Color(kBackgroundColor), true);
    // The row texts come from the manager, so without one only the background is painted.
    if (!manager_)
        return;
    for (int i = 0; i < RowCount(); ++i)
        DrawRow(painter, i);
}

// A press on a row only marks it; the selection changes on release. A press outside the rows
// deselects at once, and the header learns of it from the release.
void AttachmentsPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int row = RowFromPoint(event->position().toPoint());
    if (row >= 0) {
        rows_[static_cast<std::size_t>(row)].pressed = true;
    } else if (selected_ >= 0) {
        // The old row is repainted through its rectangle, so this comes before the index is lost.
        update(RowRect(selected_).adjusted(-kRepaintMargin, -kRepaintMargin, kRepaintMargin, kRepaintMargin));
        selected_ = -1;
    }
}

void AttachmentsPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int row = RowFromPoint(event->position().toPoint());
    // Selects only when the release falls on a row that took a press.
    if (row >= 0 && rows_[static_cast<std::size_t>(row)].pressed) {
        rows_[static_cast<std::size_t>(row)].pressed = false;
        if (row != selected_) {
            selected_ = row;
            // The hover colour would hide the selection colour on the row just clicked.
            if (hover_ == row)
                hover_ = -1;
            update();
        }
    }
    // Runs even when no row was hit, which is how a deselection made by the press disables the
    // buttons.
    if (header_)
        header_->EnableItemButtons(selected_ >= 0 ? 1 : 0);
}

void AttachmentsPanel::mouseMoveEvent(QMouseEvent* event) {
    const int row = RowFromPoint(event->position().toPoint());
    // The selected row counts as not hovered, so it keeps its selection colour under the pointer.
    const int hover = row == selected_ ? -1 : row;
    if (hover != hover_) {
        hover_ = hover;
        update();
    }
}

void AttachmentsPanel::leaveEvent(QEvent*) {
    if (hover_ >= 0) {
        hover_ = -1;
        update();
    }
}

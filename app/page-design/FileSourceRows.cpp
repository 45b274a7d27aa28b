/*
 * Runs the file rows of a mark dialog, where the chosen file, the page field and the thumbnail
 * have to agree. A file comes in through Browse or a preset, and both go through Take, which
 * resets the page and redraws the thumbnail; the name label follows at the next Show. The page
 * field counts from 1, while the thumbnail, the designer and the presets count from 0. A name read
 * from the document stands in until a file is taken, and is then dropped.
 */
#include "page-design/FileSourceRows.h"

#include <QFileInfo>
#include <QLabel>

#include "IPDF_PageDesigner.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "page-design/DialogRows.h"
#include "page-design/PageDesignDialog.h"
#include "page-design/SourceThumbnail.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SpinEdit.h"

namespace {

constexpr int kSourcePageId = 1166;
constexpr int kBrowseWidth = 100;
constexpr int kPageFieldWidth = 120;
constexpr char kPdfFilter[] = "PDF Files (*.pdf *.PDF)";
constexpr char kFileKey[] = "FileName";
constexpr char kPageKey[] = "PageIndex";

}  // namespace

QString FileSourceRows::DocumentName(IPDF_PageDesigner& designer, int markType, bool fromDocument) {
    if (!fromDocument)
        return {};
    const char16_t* file = designer.GetSourceFile(markType);
    return file ? QFileInfo(QString::fromUtf16(file)).fileName() : QString();
}

FileSourceRows::FileSourceRows(PageDesignDialog& dialog, int top, const QString& documentName)
    : QObject(&dialog), dialog_(dialog), documentName_(documentName) {
    constexpr int left = PageDesignDialog::kColumnLeft;
    constexpr int row = PageDesignDialog::kRowHeight;
    constexpr int right = PageDesignDialog::kWidth - PageDesignDialog::kMargin;
    name_ = dialog.AddPaintedText(QString(), DialogLabel::Look::Label,
                                  QRect(left, top, PageDesignDialog::kColumnWidth - kBrowseWidth - 10, row));
    browse_ = new PushButton(LoadLangString(strings::kBrowse), &dialog);
    browse_->setGeometry(right - kBrowseWidth, top, kBrowseWidth, row);
    top += row + 6;
    pageLabel_ = dialog.AddPaintedText(QStringLiteral("Page:"), DialogLabel::Look::Label,
                                       QRect(left, top, PageDesignDialog::kLabelWidth, row));
    page_ = NewNumberField(&dialog, kSourcePageId, 1, 1, QString(),
                           QRect(left + PageDesignDialog::kLabelWidth, top, kPageFieldWidth, row));
    page_->SetDigitsOnly(true);
    page_->SetIntValue(1);
    const int countLeft = left + PageDesignDialog::kLabelWidth + kPageFieldWidth + 8;
    pageCount_ = dialog.AddPaintedText(QString(), DialogLabel::Look::Label,
                                       QRect(countLeft, top, right - kBrowseWidth - 8 - countLeft, row));
    thumbnail_ = new SourceThumbnail(&dialog);
    // The thumbnail starts on the page row, below Browse, and is two rows and a gap high, so it
    // reaches one row past the page field.
    thumbnail_->setGeometry(right - kBrowseWidth, top, kBrowseWidth, 2 * row + 6);
    ShowPageCount();
    // The signals are connected last, so the starting value set above cannot send out Chosen.
    connect(browse_, &QAbstractButton::clicked, this, &FileSourceRows::OnBrowse);
    connect(page_, &SpinEdit::Changed, this, [this] {
        ShowThumbnail();
        emit Chosen();
    });
}

void FileSourceRows::ShowPageCount() {
    pageCount_->setText(QStringLiteral("/ %1").arg(file_.IsPdf() ? file_.PageCount() : 0));
}

void FileSourceRows::ShowThumbnail() {
    if (!HasFile(pdfShown_)) {
        thumbnail_->Show(QString(), false, QByteArray(), 0);
        return;
    }
    // The typed page is forced into the file's range and then made zero-based: 9 typed for a
    // five-page PDF gives 5, then index 4. The clamp needs a page count of at least 1, which holds
    // because a PDF without pages is refused when it is taken.
    const int page = pdfShown_ ? std::clamp(page_->GetIntValue(), 1, file_.PageCount()) - 1 : 0;
    thumbnail_->Show(file_.Path(), pdfShown_, file_.Password(), page);
}

void FileSourceRows::Show(bool file, bool pdf) {
    name_->setVisible(file);
    browse_->setVisible(file);
    pageLabel_->setVisible(file && pdf);
    page_->setVisible(file && pdf);
    pageCount_->setVisible(file && pdf);
    thumbnail_->setVisible(file);
    ShowName(pdf);
    // The picture is loaded again only when the kind changes or none is shown yet. ShowThumbnail
    // reads pdfShown_, so that is set first.
    if (pdf != pdfShown_ || thumbnail_->Picture().isNull()) {
        pdfShown_ = pdf;
        ShowThumbnail();
    }
}

// The chosen file comes first, then a document name whose picture is kept, then a document name
// with a request to choose again. With "logo.png" from the document and the PDF kind shown, the
// label reads "logo.png (choose the file again)".
void FileSourceRows::ShowName(bool pdf) {
    QString shown;
    if (HasFile(pdf))
        shown = QFileInfo(file_.Path()).fileName();
    else if (KeepsDocumentPicture(pdf))
        shown = documentName_;
    else if (!documentName_.isEmpty())
        shown = documentName_ + QStringLiteral(" (choose the file again)");
    name_->setText(shown);
}

// A refused file returns before anything changes, so the earlier file, page and thumbnail stay.
bool FileSourceRows::Take(const QString& path) {
    if (!file_.Take(path))
        return false;
    documentName_.clear();
    // An image has a page count of 0, so the upper limit is raised to 1 to keep the range valid.
    // The range goes in before the value.
    page_->SetRange(1, std::max(file_.PageCount(), 1));
    page_->SetIntValue(1);
    ShowPageCount();
    pdfShown_ = file_.IsPdf();
    ShowThumbnail();
    return true;
}

bool FileSourceRows::KeepsDocumentPicture(bool pdf) const {
    // The designer holds the name only while it keeps the mark's picture.
    return !file_.IsChosen() && !documentName_.isEmpty() &&
           documentName_.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) == pdf &&
           dialog_.Designer().GetSourceFile(dialog_.MarkType()) != nullptr;
}

void FileSourceRows::OnBrowse() {
    // The pick goes into a separate object first, so cancelling the file dialog leaves the current
    // source alone.
    MarkSourceFile chosen;
    if (chosen.Choose(&dialog_, QLatin1String(kPdfFilter)) && Take(chosen.Path()))
        emit Chosen();
}

void FileSourceRows::HandTo(IPDF_PageDesigner& designer, int markType, int sourceCode, bool pdf) const {
    // Without a file of this kind the designer still gets the source code, with a null path, so
    // the kind is known.
    if (!HasFile(pdf)) {
        designer.SetSource(markType, sourceCode, nullptr, nullptr, nullptr, 0);
        return;
    }
    const std::u16string path = file_.Path().toStdU16String();
    const int page = pdf ? std::clamp(page_->GetIntValue(), 1, file_.PageCount()) - 1 : 0;
    designer.SetSource(markType, sourceCode, nullptr, path.c_str(), file_.Password().constData(), page);
}

QString FileSourceRows::Problem(bool pdf) const {
    return HasFile(pdf) || KeepsDocumentPicture(pdf) ? QString() : LoadLangString(strings::kSourceFileNeeded);
}

void FileSourceRows::AddPresetValues(PresetValues& values) const {
    if (!file_.IsChosen())
        return;
    values.append({QLatin1String(kFileKey), file_.Path()});
    // Stored zero-based: page 3 is written as "2", and ShowPresetPage adds the 1 back.
    if (file_.IsPdf())
        values.append({QLatin1String(kPageKey), QString::number(page_->GetIntValue() - 1)});
}

bool FileSourceRows::TakePreset(const PresetValues& values, PageDesignDialog& dialog) {
    const QString path = PresetValue(values, QLatin1String(kFileKey));
    if (path.isEmpty() || !QFileInfo(path).isFile() || !Take(path)) {
        dialog.ShowProblem(LoadLangString(strings::kSourceFileMissing));
        return false;
    }
    return true;
}

// Call this after TakePreset, because Take sets the page back to 1 and sets the range for the new
// file. A value that is empty or not a number reads as 0 and so shows page 1.
void FileSourceRows::ShowPresetPage(const PresetValues& values) {
    page_->SetIntValue(PresetValue(values, QLatin1String(kPageKey)).toInt() + 1);
}

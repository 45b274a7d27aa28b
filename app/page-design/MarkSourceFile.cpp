/*
 * Checks a picked file and keeps its path, kind, page count and password. Images and PDFs part
 * ways in Take: an image has to be of a format Qt recognises, a PDF has to open in the engine. The
 * fields are replaced only once those checks have passed, so a refused file leaves the earlier
 * source in place.
 */
#include "page-design/MarkSourceFile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>

#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"
#include "base/values/SecretWipe.h"
#include "page-design/SourceFileKind.h"
#include "pdsdk.h"
#include "security/UnlockPromptLoop.h"

namespace {

constexpr char kImageFilter[] = "Images (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff)";

}  // namespace

MarkSourceFile::~MarkSourceFile() { Clear(); }

void MarkSourceFile::Clear() {
    path_.clear();
    WipeSecret(password_);
    pageCount_ = 0;
    pdf_ = false;
}

bool MarkSourceFile::Choose(QWidget* parent, const QString& pdfFilter) {
    const QString filter = pdfFilter + QStringLiteral(";;") + QLatin1String(kImageFilter);
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    return !path.isEmpty() && Take(path);
}

bool MarkSourceFile::Take(const QString& path) {
    if (!QFileInfo(path).isFile())
        return false;
    if (!IsPdfSourceFile(path)) {
        // An empty format means no image reader recognises the content; the picture itself is not
        // decoded here.
        if (QImageReader(path).format().isEmpty())
            return false;
        Clear();
        path_ = path;
        return true;
    }
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return false;
    const std::u16string wide = path.toStdU16String();
    QByteArray password;
    int result = document->LoadFromFileW(wide.c_str(), 0);
    if (result == kLoadPassword) {
        result = UnlockWithPrompt(path, QFileInfo(path).fileName(), [&](const QByteArray& utf8) {
            document->SetPassword(utf8.constData());
            const int answer = document->LoadFromFileW(wide.c_str(), 0);
            if (answer == kLoadSuccess)
                password = QByteArray(utf8.constData(), utf8.size());
            return answer;
        });
    }
    // Refusing a PDF without pages keeps PageCount() at 1 or more for a chosen PDF, which the page
    // clamps in FileSourceRows rely on.
    if (result != kLoadSuccess || document->GetPageCount() < 1) {
        WipeSecret(password);
        return false;
    }
    Clear();
    path_ = path;
    pdf_ = true;
    pageCount_ = document->GetPageCount();
    password_ = password;
    WipeSecret(password);
    return true;
}

/*
 * Renders a source file into a picture that fits a given box and paints it centred in a small
 * framed widget. SourceFilePicture picks the PDF engine or Qt's image reader, and both report
 * failure as a null image. Show stores the result in picture_, and paintEvent draws from that
 * copy, so repainting does not open the file again.
 */
#include "page-design/SourceThumbnail.h"

#include <QImageReader>
#include <QPainter>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "base/engine/PageRendering.h"
#include "pdsdk.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeSlots.h"

namespace {

constexpr int kThumbnailInset = 3;

QImage PdfPagePicture(const QString& path, const QByteArray& password, int pageIndex, QSize box) {
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return {};
    const std::u16string file = path.toStdU16String();
    int loaded = document->LoadFromFileW(file.c_str(), 0);
    // The password is given only after a first load asks for one; the file then has to be loaded
    // again.
    if (loaded == kLoadPassword && !password.isEmpty()) {
        const std::string secret(password.constData(), static_cast<size_t>(password.size()));
        document->SetPassword(secret.c_str());
        loaded = document->LoadFromFileW(file.c_str(), 0);
    }
    if (loaded != kLoadSuccess || pageIndex < 0 || pageIndex >= document->GetPageCount())
        return {};
    // Declared after document, so it is destroyed before the document it came from.
    EngineHandle<IPDF_Page> page(document->LoadPage(pageIndex));
    if (!page || page->GetWidth() <= 0 || page->GetHeight() <= 0)
        return {};
    // A 612 x 792 page in a 94 x 94 box becomes 73 x 94. A very long, thin page can round to a
    // side of 0, so each side is raised to at least 1 below.
    const QSize fitted = QSizeF(page->GetWidth(), page->GetHeight()).scaled(box, Qt::KeepAspectRatio).toSize();
    EngineHandle<IPDF_DIBitmap> bitmap =
        RenderPageToSize(*page, std::max(fitted.width(), 1), std::max(fitted.height(), 1));
    return bitmap ? CopyBitmapPixels(*bitmap) : QImage();
}

QImage ImagePicture(const QString& path, QSize box) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Scaling while reading avoids decoding to full size first. When the reader cannot tell the
    // size in advance, the image is read unscaled.
    if (size.isValid())
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

}  // namespace

QImage SourceFilePicture(const QString& path, bool pdf, const QByteArray& password, int pageIndex, QSize box) {
    if (path.isEmpty() || box.isEmpty())
        return {};
    return pdf ? PdfPagePicture(path, password, pageIndex, box) : ImagePicture(path, box);
}

SourceThumbnail::SourceThumbnail(QWidget* parent) : QWidget(parent) {}

void SourceThumbnail::Show(const QString& path, bool pdf, const QByteArray& password, int pageIndex) {
    const qreal ratio = devicePixelRatioF();
    // The box is in device pixels: a widget 100 wide at ratio 2 gives (100 - 6) * 2 = 188, which
    // paints as 94 units. It uses the size at this call, so the widget needs its geometry before
    // Show.
    const QSize box = (size() - QSize(2 * kThumbnailInset, 2 * kThumbnailInset)) * ratio;
    picture_ = SourceFilePicture(path, pdf, password, pageIndex, box);
    picture_.setDevicePixelRatio(ratio);
    update();
}

void SourceThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ThemeManager& theme = *ThemeManager::GetInstance();
    painter.fillRect(rect(), QColor::fromRgba(theme.Slot(theme_slot::kPanelBackground)));
    painter.setPen(QColor::fromRgba(theme.Slot(theme_slot::kLine)));
    // The outline lands one pixel beyond the rectangle's right and bottom, so it is drawn one
    // smaller to stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (picture_.isNull())
        return;
    const QSizeF shown = picture_.deviceIndependentSize();
    const QPointF origin((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    painter.drawImage(QRectF(origin, shown), picture_);
}

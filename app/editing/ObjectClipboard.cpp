/*
 * Carries an image object over the system clipboard as a serialized XML element under the
 * annotation MIME type. The type alone isn't enough to accept the data: ClipboardElement also
 * checks the tag name, and both HoldsObject and NewObjectFromClipboard go through it. The count in
 * pastes_ starts again at each successful Copy and sets how far a pasted object is shifted.
 */
#include "editing/ObjectClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "IPDF_PageObject.h"
#include "IPDF_XmlElement.h"
#include "pdsdk.h"
#include "annotations/AnnotClipboard.h"

namespace {

constexpr char kElementName[] = "ImageObject";

struct XmlRelease {
    void operator()(IPDF_XmlElement* element) const {
        if (element)
            element->Release();
    }
};
using XmlHandle = std::unique_ptr<IPDF_XmlElement, XmlRelease>;

}  // namespace

bool ObjectClipboard::Copy(IPDF_PageObject* object) {
    if (!object || !object->AsImageObject() || !folder_.isValid())
        return false;
    // The counter rises on each attempt that gets this far, so a later copy doesn't reuse an
    // earlier file name.
    const std::u16string file = folder_.filePath(QStringLiteral("ImgObj%1.jpg").arg(++copies_)).toStdU16String();
    const XmlHandle element(object->ToXml(file.c_str()));
    if (!element)
        return false;
    // The call without a buffer gives the size to allocate for the second call.
    const int size = element->Serialize(nullptr, -1);
    if (size <= 0)
        return false;
    QByteArray bytes(size, '\0');
    element->Serialize(bytes.data(), size);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kAnnotClipboardMimeType), bytes);
    // The clipboard takes ownership of data, so it isn't deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    pastes_ = 0;
    return true;
}

QByteArray ObjectClipboard::ClipboardElement() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(kAnnotClipboardMimeType);
    if (!data || !data->hasFormat(type))
        return {};
    const QByteArray bytes = data->data(type);
    const XmlHandle element(PDSDK_ParseXmlFromBuf(bytes.constData(), static_cast<int>(bytes.size())));
    return element && element->GetTagName() && qstrcmp(element->GetTagName(), kElementName) == 0 ? bytes : QByteArray();
}

bool ObjectClipboard::HoldsObject() { return !ClipboardElement().isEmpty(); }

IPDF_PageObject* ObjectClipboard::NewObjectFromClipboard(IPDF_Page* page) {
    const QByteArray bytes = ClipboardElement();
    if (bytes.isEmpty() || !page)
        return nullptr;
    const XmlHandle element(PDSDK_ParseXmlFromBuf(bytes.constData(), static_cast<int>(bytes.size())));
    ++pastes_;
    // Repeated pastes step away from the source: the third after a copy lands at e plus three
    // steps and f minus three, not on top of the earlier ones.
    const float x = element->GetAttributeFloat("e") + kPasteStep * static_cast<float>(pastes_);
    const float y = element->GetAttributeFloat("f") - kPasteStep * static_cast<float>(pastes_);
    return PDSDK_NewPageObjectFromXML(element.get(), page, x, y);
}

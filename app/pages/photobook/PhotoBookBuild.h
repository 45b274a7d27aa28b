// Building the photo book: the pictures laid out by the engine into a new document, which
// opens as an unsaved "Untitled" document. The pictures stay in the book.
#pragma once

#include <QSize>
#include <QString>

#include <vector>

#include "IPDF_PhotoBookCreator.h"
#include "base/engine/EngineHandle.h"

class IPDF_Progress;
class AppHost;

struct PhotoBookPicture {
    QString path;
    QSize pixels;  // 0 x 0 when the file cannot be read
};

enum class PhotoBookBuildOutcome { Opened, Cancelled, Failed };

// The new document; null when the engine made none or the progress cancelled it.
EngineDocumentHandle BuildPhotoBookDocument(const PDSDK_PhotoBookLayout& layout,
                                            const std::vector<PhotoBookPicture>& pictures, IPDF_Progress* progress);

// Builds the document and opens it in a document window titled "Untitled", marked changed.
PhotoBookBuildOutcome BuildAndOpenPhotoBook(AppHost& host, const PDSDK_PhotoBookLayout& layout,
                                            const std::vector<PhotoBookPicture>& pictures, IPDF_Progress* progress);

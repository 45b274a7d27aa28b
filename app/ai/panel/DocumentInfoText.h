// The line under a document's name on the assistant's document card: "PDF", the file's size
// and the page count, joined by middle dots ("PDF · 2.5 MB · 12 pages").
#pragma once

#include <QString>

class DocumentInterface;

QString FormatDocumentInfo(DocumentInterface* document, const QString& path);

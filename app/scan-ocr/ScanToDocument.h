// File > Create > From Scanner: the scanner dialog, whose pages become a new untitled
// document or are added to the end of the active one as one undo step.
#pragma once

class IPDF_Document;
class QWidget;
class AppHost;
class DocumentInterface;

void ScanToDocument(AppHost& host, QWidget* parent);

// Adds every page of the scanned document after the last page of target, as one undo step.
bool AppendScannedPages(DocumentInterface& target, IPDF_Document& scanned);

// Makes a new blank document with the values the blank-page settings ask for. It opens as an
// untitled document whose first save asks where to put it; the typed title is its document
// title, not its file name.
#pragma once

class QWidget;
class AppHost;
class DocumentInterface;

// The new document, or null when the user cancelled or it could not be made.
DocumentInterface* NewBlankDocumentWithDialog(AppHost& host, QWidget* parent);

// Makes a new blank document with the values the blank-page settings ask for. It opens as an
// untitled document whose first save asks where to put it; the typed title is its document
// title, not its file name.
#pragma once

class QWidget;
class iVktEdt_AppHost;
class iVktEdt_Document;

// The new document, or null when the user cancelled or it could not be made.
iVktEdt_Document* NewBlankDocumentWithDialog(iVktEdt_AppHost& host, QWidget* parent);

// File > Create > From Scanner: the scanner dialog, whose pages become a new untitled
// document or are added to the end of the active one as one undo step.
#pragma once

class QWidget;
class iVktEdt_AppHost;

void ScanToDocument(iVktEdt_AppHost& host, QWidget* parent);

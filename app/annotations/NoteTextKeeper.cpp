#include "annotations/NoteTextKeeper.h"

#include "annotations/AnnotPopups.h"

void NoteTextKeeper::OnDocumentClosing(iVktEdt_Document* document) { popups_.ApplyNoteText(document); }

void NoteTextKeeper::OnBeforeSave(iVktEdt_Document* document) { popups_.ApplyNoteText(document); }

/*
 * Hands a closing or about-to-be-saved document to the pop-ups, which write its note text.
 */
#include "annotations/NoteTextKeeper.h"

#include "annotations/AnnotPopups.h"

void NoteTextKeeper::OnDocumentClosing(DocumentInterface* document) { popups_.ApplyNoteText(document); }

void NoteTextKeeper::OnBeforeSave(DocumentInterface* document) { popups_.ApplyNoteText(document); }

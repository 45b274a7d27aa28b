/*
 * Lets the command route run Save and SaveCopy on a document, and counts both commands as handled
 * even when the save fails or the user cancels it.
 */
#include "document/DocumentCommands.h"

#include "document/PdfDocument.h"
#include "commands/MainWindowCommands.h"

CommandStop DocumentCommandStop(PdfDocument& document) {
    return {[&document](int id) {
                switch (id) {
                case command_ids::kFileSave: document.Save(); return true;
                case command_ids::kFileSaveAs: document.SaveCopy(); return true;
                default: return false;
                }
            },
            {},
            [](int id) { return id == command_ids::kFileSave || id == command_ids::kFileSaveAs; }};
}

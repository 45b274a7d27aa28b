#include "document/DocumentCommands.h"

#include "document/CNorvantaDoc.h"
#include "commands/MainFrameCommands.h"

CommandStop DocumentCommandStop(CNorvantaDoc& document) {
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

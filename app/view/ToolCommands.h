// Commands that choose the current tool by name. Choosing the tool that is current already
// goes back to the neutral "Hand" (a toggle); tools that change the document are chosen
// only when the document grants the right they need. One tool may serve several commands,
// each in a mode of its own (Edit All and Add Text): a command's tool is current only in
// that command's mode.
#pragma once

class QWidget;
class AppHost;
class DocumentInterface;

enum class ToolRight { None, Annotate, Modify };

struct ToolCommand {
    int id;
    const char* tool;
    int activation;  // handed to the tool's Activate unchanged
    ToolRight right;
    bool toggles = true;
    int subMode = 0;  // the tool's sub-mode while this command's mode is on
};

// The tool commands of the page view's own tool strip; null for other ids.
const ToolCommand* FindPageViewToolCommand(int id);
// The tool buttons and menu items of the document window; null for other ids.
const ToolCommand* FindDocumentWindowToolCommand(int id);

// Chooses the command's tool, or "Hand" when it is current already in the command's mode; a
// tool current in another mode starts again in the command's. A right the document
// does not grant, even after the permission password was asked for, leaves the tool as it
// was. A tool name no tool has leaves it too.
void RunToolCommand(const ToolCommand& command, AppHost& host, DocumentInterface* document, QWidget* parent);

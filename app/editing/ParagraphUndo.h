// ParagraphUndo: one paragraph edit as an undo step. It keeps the engine's record of the
// edit and the page's index, never the page: each undo and redo finds the page again and
// replays the record through the page's paragraphs.
#pragma once

#include <QString>

#include <vector>

#include "IPDF_Paragraph.h"
#include "base/engine/EngineHandle.h"
#include "document/UndoAction.h"

class DocumentInterface;

// The engine's kinds of paragraph edits.
namespace para_edit {
// A whole paragraph taken off its page.
constexpr int kRemoveParagraph = 0;
constexpr int kInsert = 1;
constexpr int kDelete = 2;
constexpr int kFont = 3;
constexpr int kSize = 4;
constexpr int kColour = 5;
constexpr int kBold = 6;
constexpr int kItalic = 7;
constexpr int kUnderline = 8;
constexpr int kStrikeout = 9;
constexpr int kScriptNormal = 10;
constexpr int kAlignment = 16;
constexpr int kMove = 18;
constexpr int kWidth = 20;
}  // namespace para_edit

class ParagraphUndo final : public UndoAction {
public:
    ParagraphUndo(DocumentInterface* document, int pageIndex, int kind, QString name);

    // The engine record the edit writes itself into; null when the engine has none for the kind.
    IPDF_ParaUndoItem* Item() const { return item_.get(); }
    int PageIndex() const { return pageIndex_; }

    void Release() override { delete this; }
    QString GetName() const override { return name_; }
    void Undo() override { Replay(true); }
    void Redo() override { Replay(false); }
    void Refresh() override {}

private:
    ~ParagraphUndo() override = default;
    void Replay(bool undo);

    DocumentInterface* document_;
    int pageIndex_;
    EngineHandle<IPDF_ParaUndoItem> item_;
    QString name_;
};

// Characters typed one after another as one step: each keeps its own paragraph record; undo
// takes them back last to first.
class TypingUndo final : public UndoAction {
public:
    TypingUndo(int pageIndex, QString name) : pageIndex_(pageIndex), name_(std::move(name)) {}

    // Takes ownership of the character's record.
    void Append(ParagraphUndo* step) { steps_.emplace_back(step); }
    int PageIndex() const { return pageIndex_; }

    void Release() override { delete this; }
    QString GetName() const override { return name_; }
    void Undo() override;
    void Redo() override;
    void Refresh() override {}

private:
    ~TypingUndo() override = default;

    int pageIndex_;
    QString name_;
    std::vector<UndoActionPtr> steps_;
};

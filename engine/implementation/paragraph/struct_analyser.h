// LogicalStructAnalyser: the paragraphs of one page, recognised for editing and handed
// out as paragraph objects that the analyser owns.
#pragma once

#include <memory>
#include <unordered_map>

#include "IPDF_Paragraph.h"
#include "paragraphs/para_recognizer.h"
#include "implementation/paragraph/para_impl.h"

class PageImpl;
class DeleteParaUndoItem;

class LogicalStructAnalyser : public IPDF_LogicalStructAnalyser {
public:
    LogicalStructAnalyser() = default;
    ~LogicalStructAnalyser() override;

    void Release() override { delete this; }
    int Analyse(IPDF_Page* page) override;
    int CountParagraphs() override;
    IPDF_Paragraph* GetParagraphAtPoint(FloatPoint point) override;
    IPDF_Paragraph* GetParagraph(int index) override;
    IPDF_Paragraph* CreateParagraph(FloatPoint origin, float width, float height) override;
    int GetParagraphInfo(IPDF_Paragraph* paragraph, ParagraphInfo* info) override;
    int RemoveParagraph(IPDF_Paragraph* paragraph, IPDF_ParaUndoItem* record) override;
    int ReservedZero() override { return 0; }
    int ReservedZeroArg(int) override { return 0; }

    // The analysed page's dictionary (the page's identity for undo), null before Analyse.
    pdf_obj* PageKey() const;
    // The page's object list, null before Analyse.
    ContentObjects* Holder() const;
    // The paragraph at index as the engine's own class.
    ParagraphImpl* Paragraph(int index);
    // Takes the paragraph out of the analysis and its text off the page (the forms that held some
    // of it are written back). With a record, the record keeps what undo needs first.
    bool RemoveParagraph(ParagraphImpl* paragraph, DeleteParaUndoItem* record);
    // Puts a block back into the analysis at index (at the end when the list is shorter).
    ParagraphImpl* InsertBlock(std::unique_ptr<ParaBlock> block, int index);

private:
    ParagraphImpl* ParagraphOf(ParaBlock& block);
    ParaRecognizer::BlockList::iterator FindBlock(const ParaBlock& block);
    void DropAnalysis();

    PageImpl* page_ = nullptr;
    std::unique_ptr<ParaRecognizer> recognizer_;
    std::unordered_map<const ParaBlock*, std::unique_ptr<ParagraphImpl>> paragraphs_;
};

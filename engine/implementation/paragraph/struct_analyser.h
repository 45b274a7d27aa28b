// CPDSDK_LogicalStructAnalyser: the paragraphs of one page, recognised for editing and handed
// out as paragraph objects that the analyser owns.
#pragma once

#include <memory>
#include <unordered_map>

#include "IPDF_Paragraph.h"
#include "paragraphs/para_recognizer.h"
#include "implementation/paragraph/para_impl.h"

class CPDSDK_PageImpl;
class CPDSDK_Undo_DeleteParaItem;

class CPDSDK_LogicalStructAnalyser : public IPDF_LogicalStructAnalyser {
public:
    CPDSDK_LogicalStructAnalyser() = default;
    ~CPDSDK_LogicalStructAnalyser() override;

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
    CPDF_PageObjects* Holder() const;
    // The paragraph at index as the engine's own class.
    CPDSDK_ParaImpl* Paragraph(int index);
    // Takes the paragraph out of the analysis and its text off the page (the forms that held some
    // of it are written back). With a record, the record keeps what undo needs first.
    bool RemoveParagraph(CPDSDK_ParaImpl* paragraph, CPDSDK_Undo_DeleteParaItem* record);
    // Puts a block back into the analysis at index (at the end when the list is shorter).
    CPDSDK_ParaImpl* InsertBlock(std::unique_ptr<CParaBlock> block, int index);

private:
    CPDSDK_ParaImpl* ParagraphOf(CParaBlock& block);
    CParaRecognizer::BlockList::iterator FindBlock(const CParaBlock& block);
    void DropAnalysis();

    CPDSDK_PageImpl* page_ = nullptr;
    std::unique_ptr<CParaRecognizer> recognizer_;
    std::unordered_map<const CParaBlock*, std::unique_ptr<CPDSDK_ParaImpl>> paragraphs_;
};

// DesignerSnapshot: the settings one kind of mark has in the page designer, taken when a
// page-mark dialog opens and put back when the user cancels it, so that whatever the dialog
// tried out is gone again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class IPDF_Font;
class IPDF_PageDesigner;

class DesignerSnapshot {
public:
    DesignerSnapshot(IPDF_PageDesigner& designer, int markType);

    // Hands every setting of the kind back to the designer.
    void Restore() const;

private:
    IPDF_PageDesigner& designer_;
    int type_;
    IPDF_Font* font_ = nullptr;
    std::u16string fontName_;
    float fontSize_ = 0;
    int charset_ = 0;
    int underline_ = 0;
    int fixedPrint_ = 0;
    uint32_t color_ = 0;
    int rangeStart_ = -1, rangeEnd_ = -1, odd_ = 0, even_ = 0;
    int sourceKind_ = -1;
    std::u16string text_;
    std::u16string sourceFile_;
    std::string sourceSecret_;  // kept in memory only, as the designer keeps it
    int sourcePage_ = 0;
    int onTop_ = 0, unit_ = 0, horizontalAlign_ = 0, verticalAlign_ = 0;
    float horizontalOffset_ = 0, verticalOffset_ = 0;
    float scale_ = 0, rotation_ = 0, opacity_ = 0;
    int onScreen_ = 0, onPrint_ = 0;
    float left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    int shrink_ = 0;
    std::array<std::u16string, 6> texts_;  // header left, centre, right, footer left, centre, right
    int batesDigits_ = 0;
    int64_t batesStart_ = 0;
    std::u16string batesPrefix_;
    std::u16string batesSuffix_;
};

/*
 * Renews what a paragraph derives from its lines: underlines and strike-outs, cleared before they
 * are built so none double, and caret places.
 */
#include "sdk/paragraph/para_impl.h"

void CPDSDK_ParaImpl::RebuildDecorations() {
    for (auto& line : block_->lines) {
        CParaLine::ClearDecorations(line->underlineObjects);
        CParaLine::ClearDecorations(line->strikeoutObjects);
        line->BuildDecorations(CParaLine::kUnderline);
        line->BuildDecorations(CParaLine::kStrikeout);
    }
}

void CPDSDK_ParaImpl::RebuildCharIndex() { positions_ = BuildCharIndex(*block_); }

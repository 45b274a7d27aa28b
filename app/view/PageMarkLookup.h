// Finding a page mark of a kind (IPDF_PageDesigner::PageMarkType) on a document's pages.
#pragma once

class IPDF_PageDesigner;

// Whether the page carries a mark of the type; with loadSettings the designer then holds
// that mark's settings.
bool LoadPageMark(IPDF_PageDesigner& designer, int markType, int pageIndex, bool loadSettings);

// Whether any page of the designer's document carries a mark of the type. The designer's
// settings stay as they are.
bool DocumentHasPageMark(IPDF_PageDesigner& designer, int markType);

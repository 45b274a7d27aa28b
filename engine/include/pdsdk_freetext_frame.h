// The frame of a text box (a FreeText annotation): its border and callout line. The frame has
// a colour of its own, the annotation colour /C; the text colour is the colour operator of /DA,
// which IPDF_Annot::GetColor and IPDF_Annot::SetColor read and write on a text box. Colours
// are 0x00BBGGRR.
#pragma once

#include "pdsdk_types.h"

class IPDF_Annot;

// The colour the frame is drawn in: /C, or for a box without it the text colour, or red
// without either. 1 with the colour written; 0, writing nothing, for any other annotation.
PDSDK_EXPORT int PDSDK_GetFreeTextFrameColor(IPDF_Annot* annot, int* color);
// Sets the frame colour (/C); the text colour stays, and the appearance follows at the next
// IPDF_Annot::GenerateAppearance. 1 when set; 0, changing nothing, for any other annotation.
PDSDK_EXPORT int PDSDK_SetFreeTextFrameColor(IPDF_Annot* annot, int color);

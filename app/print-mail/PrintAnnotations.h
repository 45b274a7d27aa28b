// Which annotations of a page go to paper: by the print-what choice (document, markups,
// stamps, form fields only) and by the annotation's own flags.
#pragma once

class IPDF_Annot;

// Form fields are drawn in a pass of their own, after the others.
bool PrintsAnnotation(int printWhat, int type, int flags, bool widgetPass);

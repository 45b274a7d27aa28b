// The fonts of the page-object model, bound to the document's current PDF.
#include "implementation/document.h"

CPDF_DocFonts& CPDSDK_DocumentImpl::ModelFonts() {
    modelFonts_.Bind(pdf_.get());
    return modelFonts_;
}

// The fonts of the page-object model, bound to the document's current PDF.
#include "implementation/document.h"

DocumentFonts& DocumentImpl::ModelFonts() {
    modelFonts_.Bind(pdf_.get());
    return modelFonts_;
}

// The appearance of annotations without a builder of their own: the normal appearance as
// read, written back through the content writer.
#include "annotations/appearance_store.h"
#include "core/objects/content_interpreter.h"
#include "core/objects/form_object.h"
#include "pdf-extensions/content_writer.h"
#include "implementation/annotations/annot.h"
#include "implementation/annotations/annot_list.h"
#include "implementation/document.h"
#include "implementation/page.h"

using namespace pdsdk;

void AnnotImpl::GenerateAppearance() {
    PageImpl* page = list_ ? list_->Page() : nullptr;
    pdf_obj* stream = annot::NormalAppearance(dict_);
    if (!page || !page->Document() || !stream)
        return;
    FormContentObjects form(&page->Document()->ModelFonts(), stream, nullptr);
    // Content that could not be read in full would lose what was skipped when written back.
    if (!InterpretContent(form, stream, InterpreterState::Initial().ForForm(form.FormMatrix()), nullptr))
        return;
    ContentWriter(&form).WritePage();
}

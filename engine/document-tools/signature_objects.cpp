/*
 * Builds the in-document part of a signature in a fixed order: the widget, its appearance, the
 * signature dictionary, the link between the two, and last the certification. Later steps need the
 * objects made by earlier ones, so the first failure ends the run with 0. Nothing is undone here;
 * a caller that wants the document as it was has to restore it itself.
 */
#include "document-tools/signature_objects.h"

#include <algorithm>

#include "core/mupdf_guard.h"
#include "core/text_encoding.h"
#include "document-tools/sign_info.h"
#include "document-tools/signature_appearance.h"
#include "document-tools/signature_dictionary.h"
#include "document-tools/signature_field.h"

namespace pdsdk {

namespace {

// The appearance is drawn at least this large, at the rectangle's proportions; viewers
// scale it down to the widget.
constexpr float kAppearanceMinWidth = 200;
constexpr float kAppearanceMinHeight = 150;

}  // namespace

int AddSignatureObjects(DocumentFonts* fonts, pdf_document* doc, pdf_obj* pageDict, const fz_rect& rect,
                        pdf_obj* unsignedWidget, const PdfSignInfo& info, int contentsLength) {
    PdfObjPtr widget;
    if (!unsignedWidget)
        widget = AddSignatureWidget(doc, pageDict, rect);
    else if (ListSignatureField(doc, unsignedWidget))
        widget = PdfObjPtr(pdf_keep_obj(Ctx(), unsignedWidget));
    if (!widget)
        return 0;
    const float width = rect.x1 - rect.x0;
    const float height = rect.y1 - rect.y0;
    // The larger ratio brings both sides to their minimum: a 100 by 50 rectangle gives max(2, 3) =
    // 3 and is drawn at 300 by 150, while 400 by 300 gives 0.5 and is drawn at 200 by 150.
    const float scale = std::max(kAppearanceMinWidth / width, kAppearanceMinHeight / height);
    if (!BuildAppearance(fonts, doc, widget.get(), width * scale, height * scale, Utf16ToUtf8(info.imagePath)))
        return 0;
    const PdfObjPtr signature = AddSignatureDictionary(doc, info, contentsLength);
    if (!signature)
        return 0;
    fz_context* ctx = Ctx();
    int number = 0;
    if (!TryMu(ctx, [&] {
            number = pdf_to_num(ctx, signature.get());
            pdf_dict_put(ctx, widget.get(), PDF_NAME(V), signature.get());
        }))
        return 0;
    if (info.docMdpPermission > 0 && !CertifyDocument(doc, signature.get(), info.docMdpPermission))
        return 0;
    return number;
}

}  // namespace pdsdk

/*
 * Creates the dictionary of a signature before the signature itself exists, with placeholders
 * holding the room for what is known only later. CertifyDocument then extends such a dictionary
 * and points the catalog at it, so it has to run on one that is already an object of the document.
 */
#include "document-tools/signature_dictionary.h"

#include <string>

#include "core/pdf_date.h"
#include "core/text_encoding.h"
#include "document-tools/sign_info.h"
#include "document-tools/signature_placeholders.h"

namespace pdsdk {

// The strings are made ahead of the guarded block because a MuPDF error leaves it by longjmp,
// which would skip their destructors.
PdfObjPtr AddSignatureDictionary(pdf_document* doc, const PdfSignInfo& info, int contentsLength) {
    const std::string contents = ContentsPlaceholder(contentsLength);
    const std::string byteRange(kByteRangePlaceholder);
    const std::string name = Utf16ToUtf8(info.name);
    const std::string reason = Utf16ToUtf8(info.reason);
    const std::string location = Utf16ToUtf8(info.location);
    const std::string time = LocalPdfDate();
    fz_context* ctx = Ctx();
    pdf_obj* signature = nullptr;
    const bool ok = TryMu(ctx, [&] {
        signature = pdf_add_new_dict(ctx, doc, 10);
        pdf_dict_put(ctx, signature, PDF_NAME(Type), PDF_NAME(Sig));
        pdf_dict_put(ctx, signature, PDF_NAME(Filter), PDF_NAME(Adobe_PPKLite));
        pdf_dict_put(ctx, signature, PDF_NAME(SubFilter), PDF_NAME(adbe_pkcs7_detached));
        // Both placeholders go in as names, although a finished signature has a byte string and an
        // array here. MuPDF appends new keys to a dictionary this small, so the order of these
        // calls is the order of the entries.
        pdf_dict_put_name(ctx, signature, PDF_NAME(Contents), contents.c_str());
        pdf_dict_put_name(ctx, signature, PDF_NAME(ByteRange), byteRange.c_str());
        pdf_dict_put_text_string(ctx, signature, PDF_NAME(Name), name.c_str());
        pdf_dict_put_text_string(ctx, signature, PDF_NAME(Reason), reason.c_str());
        pdf_dict_put_text_string(ctx, signature, PDF_NAME(Location), location.c_str());
        pdf_dict_put_string(ctx, signature, PDF_NAME(M), time.c_str(), time.size());
    });
    // Takes over the reference before ok is looked at, so a half-filled dictionary is released on
    // failure too.
    PdfObjPtr held(signature);
    return ok ? std::move(held) : nullptr;
}

bool CertifyDocument(pdf_document* doc, pdf_obj* signature, int permission) {
    fz_context* ctx = Ctx();
    return TryMu(ctx, [&] {
        pdf_obj* reference = pdf_array_push_dict(ctx, pdf_dict_put_array(ctx, signature, PDF_NAME(Reference), 1), 3);
        pdf_dict_put(ctx, reference, PDF_NAME(Type), PDF_NAME(SigRef));
        pdf_dict_put(ctx, reference, PDF_NAME(TransformMethod), PDF_NAME(DocMDP));
        pdf_obj* params = pdf_dict_put_dict(ctx, reference, PDF_NAME(TransformParams), 3);
        pdf_dict_put_int(ctx, params, PDF_NAME(P), permission);
        pdf_dict_put(ctx, params, PDF_NAME(Type), PDF_NAME(TransformParams));
        pdf_dict_put_name(ctx, params, PDF_NAME(V), "1.2");
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        pdf_obj* perms = pdf_dict_put_dict(ctx, root, PDF_NAME(Perms), 1);
        // The reference is made from the object number, so signature must be an indirect object,
        // as AddSignatureDictionary returns it.
        pdf_dict_put_drop(ctx, perms, PDF_NAME(DocMDP), pdf_new_indirect(ctx, doc, pdf_to_num(ctx, signature), 0));
    });
}

}  // namespace pdsdk

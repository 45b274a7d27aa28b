// The targets of an annotation: destinations, web addresses and files to open.
#include "annotations/link_actions.h"
#include "core/text_encoding.h"
#include "implementation/annotations/annot.h"

using namespace pdsdk;
using namespace pdsdk::annot;

int AnnotImpl::GetDestination(PDSDK_Destination* destination) {
    // A null destination or a wrapper without a dictionary answers 0 here, before the reference to
    // the caller's struct is formed for the reader.
    if (!destination || !Dict())
        return 0;
    return ReadDestination(Doc(), Dict(), *destination) ? 1 : 0;
}

void AnnotImpl::SetDestination(PDSDK_Destination destination) { WriteGoToAction(Doc(), Dict(), destination); }

int AnnotImpl::SetNamedDestination(const char16_t* name) {
    // A null name is refused with 0, whereas the URI and launch setters turn null into an empty
    // string and still call their writer.
    if (!name || !Dict())
        return 0;
    return WriteNamedGoToAction(Doc(), Dict(), Utf16ToUtf8(name)) ? 1 : 0;
}

void AnnotImpl::SetURI(const char* uri) { WriteUriAction(Doc(), Dict(), uri ? uri : ""); }

void AnnotImpl::SetLaunchFile(const char16_t* path) {
    WriteLaunchAction(Doc(), Dict(), path ? Utf16ToUtf8(path) : std::string());
}

// Takes the detour through UTF-16 so that both forms of the path end in one writer. The temporary
// string lives until the call returns, which keeps the c_str() pointer valid.
void AnnotImpl::SetLaunchFileUtf8(const char* path) { SetLaunchFile(Utf8ToUtf16(path ? path : "").c_str()); }

void AnnotImpl::SetHighlightMode(int mode) { WriteHighlightMode(Dict(), mode); }

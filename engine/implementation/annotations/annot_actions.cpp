// The targets of an annotation: destinations, web addresses and files to open.
#include "annotations/link_actions.h"
#include "core/text_encoding.h"
#include "implementation/annotations/annot.h"

using namespace pdsdk;
using namespace pdsdk::annot;

int CPDSDK_AnnotImpl::GetDestination(PDSDK_Destination* destination) {
    if (!destination || !Dict())
        return 0;
    return ReadDestination(Doc(), Dict(), *destination) ? 1 : 0;
}

void CPDSDK_AnnotImpl::SetDestination(PDSDK_Destination destination) { WriteGoToAction(Doc(), Dict(), destination); }

int CPDSDK_AnnotImpl::SetNamedDestination(const char16_t* name) {
    if (!name || !Dict())
        return 0;
    return WriteNamedGoToAction(Doc(), Dict(), Utf16ToUtf8(name)) ? 1 : 0;
}

void CPDSDK_AnnotImpl::SetURI(const char* uri) { WriteUriAction(Doc(), Dict(), uri ? uri : ""); }

void CPDSDK_AnnotImpl::SetLaunchFile(const char16_t* path) {
    WriteLaunchAction(Doc(), Dict(), path ? Utf16ToUtf8(path) : std::string());
}

void CPDSDK_AnnotImpl::SetLaunchFileUtf8(const char* path) { SetLaunchFile(Utf8ToUtf16(path ? path : "").c_str()); }

void CPDSDK_AnnotImpl::SetHighlightMode(int mode) { WriteHighlightMode(Dict(), mode); }

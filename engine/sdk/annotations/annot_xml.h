// CPDSDK_AnnotXML: an annotation dictionary as an "Annot" XML element, and a new annotation
// from such an element. One element per PDF object: the tag is the key it stands under
// ("Item" in arrays, "Stream" for stream data), "Type" its kind and "Value" its data.
//
// XML arrives from the clipboard, so reading trusts none of it: the element must sit under
// the root "Annots" and name a known /Subtype; object references and streams, /AA and unsafe
// actions are left out, so nothing read can reach other objects of the document or run
// anything.
#pragma once

#include <mupdf/pdf.h>

#include <string>
#include <unordered_set>

#include "sdk/xml/xml_tree.h"

class CPDSDK_AnnotImpl;

class CPDSDK_AnnotXML {
public:
    explicit CPDSDK_AnnotXML(pdf_document* doc) : doc_(doc) {}

    // Fills element (renamed "Annot") from the annotation dictionary.
    bool WriteAnnot(pdf_obj* dict, pdsdk::xml::Element& element);
    // A new free-standing annotation of the document from an "Annot" element; null when the
    // element is not one the engine accepts.
    static CPDSDK_AnnotImpl* ReadAnnot(pdf_document* doc, const pdsdk::xml::Element* element);

    // Keys that are no valid tags are written as a prefix and the hex digits of their bytes.
    static std::string EncodeKey(const std::string& key);
    static std::string DecodeKey(const std::string& tag);

private:
    bool WriteDict(pdf_obj* dict, pdsdk::xml::Element& element, int depth);
    bool WriteArray(const std::string& name, pdf_obj* array, pdsdk::xml::Element& element, int depth);
    bool WriteIndirect(const std::string& name, pdf_obj* target, pdsdk::xml::Element& element, int depth);
    // Writes value's kind and data into child; false when the child is to be dropped.
    bool WriteValue(const std::string& name, pdf_obj* value, pdsdk::xml::Element& child, bool inArray, int depth);
    bool WriteStream(pdf_obj* stream, pdsdk::xml::Element& element);

    bool ReadDict(const pdsdk::xml::Element& element, pdf_obj* dict, int depth);
    bool ReadArray(const pdsdk::xml::Element& element, pdf_obj* array, int depth);

    pdf_document* doc_;
    // Referenced objects written so far in this export; objects on the path being written,
    // so that references through arrays cannot loop.
    std::unordered_set<int> written_;
    std::unordered_set<int> active_;
};

// AnnotXml: an annotation dictionary as an "Annot" XML element, and a new annotation
// from such an element. One element per PDF object: the tag is the key it stands under
// ("Item" in arrays, "Stream" for stream data), "Type" its kind and "Value" its data.
//
// Writing carries what the annotation owns, so that it can be made again: its appearance
// streams, its action chain, its attached file (the /FS dictionary and its data), its sound and
// media. Objects it only points at stay out: its page and popup, other annotations, the form
// field it belongs to. A page a destination names is written as its index. An object met a
// second time is written as a reference ("Ref") to the element that holds it ("ObjNum").
//
// XML arrives from the clipboard, so reading trusts none of it: the element must sit under
// the root "Annots" and name a known /Subtype. Reading builds new objects from what the XML
// holds and never follows an object number into the document: a "Ref" names only an object
// built earlier from the same element, a page index only a page of the document. Automatic
// actions (/AA) and actions that could run anything are left out (pasted_actions.h); stream
// data kept in a file is read only from the folder the host gave for such files.
#pragma once

#include <mupdf/pdf.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "implementation/xml/xml_tree.h"

class AnnotImpl;

class AnnotXml {
public:
    explicit AnnotXml(pdf_document* doc) : doc_(doc) {}

    // Fills element (renamed "Annot") from the annotation dictionary.
    bool WriteAnnot(pdf_obj* dict, pdsdk::xml::Element& element);
    // A new free-standing annotation of the document from an "Annot" element; null when the
    // element is not one the engine accepts.
    static AnnotImpl* ReadAnnot(pdf_document* doc, const pdsdk::xml::Element* element);

    // Keys that are no valid tags are written as a prefix and the hex digits of their bytes.
    static std::string EncodeKey(const std::string& key);
    static std::string DecodeKey(const std::string& tag);

private:
    // Writing (annot_xml_write.cpp). Each answers false when the element is to be dropped.
    bool WriteDict(pdf_obj* dict, pdsdk::xml::Element& element, int depth);
    bool WriteArray(const std::string& name, pdf_obj* array, pdsdk::xml::Element& element, int depth);
    bool WriteValue(const std::string& name, pdf_obj* value, pdsdk::xml::Element& child, int depth);
    // An indirect object met in a dictionary: its element under child, or a reference to the
    // element written before.
    bool WriteIndirect(const std::string& name, pdf_obj* target, pdsdk::xml::Element& child, int depth);
    // An array, dictionary or stream (by kind) into element.
    bool WriteContainer(const std::string& name, int kind, pdf_obj* object, pdsdk::xml::Element& element, int depth);
    // The stream's dictionary (tagged name) and data into element.
    bool WriteStreamObject(const std::string& name, pdf_obj* stream, pdsdk::xml::Element& element, int depth);
    bool WriteStream(pdf_obj* stream, pdsdk::xml::Element& element);
    bool WriteStreamToFile(const std::string& bytes, pdsdk::xml::Element& element);

    // Reading (annot_xml_read.cpp).
    bool ReadDict(const pdsdk::xml::Element& element, pdf_obj* dict, int depth);
    bool ReadArray(const pdsdk::xml::Element& element, pdf_obj* array, int depth);
    // A new object (a new reference) for the element; null for anything not to be read.
    pdf_obj* ReadValue(const std::string& name, const pdsdk::xml::Element& element, int depth);
    pdf_obj* ReadIndirect(const std::string& name, const pdsdk::xml::Element& element, int depth);
    pdf_obj* ReadStream(const std::string& name, const pdsdk::xml::Element& element, int depth);
    // What was built for an element that stands for an object of the source: made indirect
    // and kept for later references to it.
    pdf_obj* Registered(const pdsdk::xml::Element& element, pdf_obj* built);

    pdf_document* doc_;
    // Writing: objects written in full so far, and those being written (so that references
    // back to them are cut).
    std::unordered_set<int> written_;
    std::unordered_set<int> active_;
    // Reading: the objects built for the elements that named a source object number.
    std::unordered_map<int, int> built_;
};

// The document's EmbeddedFiles name tree and the filespec dictionaries it holds.
//
// Keys made here are UTF-16BE text with its byte-order mark, the whole name, except in a tree
// whose keys another producer wrote in PDFDocEncoding, where names that PDFDocEncoding can
// spell join them in that form; every key is found by its text. Walks through /Kids stop at a
// node met before and at a fixed depth, so a tree that refers back to itself ends.
#pragma once

#include <mupdf/pdf.h>

#include <optional>
#include <string>
#include <vector>

namespace pdsdk::annot {

class EmbeddedFilesTree {
public:
    EmbeddedFilesTree(pdf_document* doc, pdf_obj* root) : doc_(doc), root_(root) {}

    // The value stored under the name as the tree holds it (a reference is not resolved),
    // or null.
    pdf_obj* Lookup(const std::u16string& name) const;
    // Inserts the pair in key order, or replaces the value of the same name; false on
    // failure.
    bool Insert(const std::u16string& name, pdf_obj* value);
    // Takes the pair of the name out; false when there is none.
    bool Remove(const std::u16string& name);
    // Every name and value in tree order.
    void Enumerate(std::vector<std::u16string>& names, std::vector<pdf_obj*>* values) const;

    // The key bytes of a name: FE FF and the name in UTF-16BE.
    static std::string MakeKey(const std::u16string& name);

private:
    // Whether the tree's keys are PDFDocEncoding text (another producer's tree): new keys
    // then take the same form where they can, so that the keys stay in one order.
    bool WritesDocEncodedKeys() const;
    // The key bytes of a new name for this tree.
    std::string KeyFor(const std::u16string& name) const;
    // The nodes from the root to the leaf that holds (or should hold) the key.
    std::vector<pdf_obj*> FindNode(const std::string& key) const;

    pdf_document* doc_;
    pdf_obj* root_;
};

class DocumentAttachments {
public:
    explicit DocumentAttachments(pdf_document* doc) : doc_(doc) {}

    // /Root /Names /EmbeddedFiles, made (indirect, with an empty /Names) when create is set.
    pdf_obj* GetEmbeddedFilesRoot(bool create) const;
    // Inserts the filespec dictionary under the file name, or "name n" for the first
    // n from 1 whose name is free, and answers the name used; nullopt when none is free or
    // the insert fails.
    std::optional<std::u16string> InsertUnique(pdf_obj* fileSpec, const std::u16string& fileName) const;
    // Takes out the pair whose value is the filespec dictionary.
    bool RemoveByValue(pdf_obj* fileSpec) const;

private:
    pdf_document* doc_;
};

class FileSpec {
public:
    FileSpec(pdf_document* doc, pdf_obj* fileSpec) : doc_(doc), spec_(fileSpec) {}

    // A new /Type /Filespec dictionary with an empty /Desc and /EF /F, a new EmbeddedFile
    // stream holding data (uncompressed, /Length set), both indirect; answers the
    // filespec dictionary's object number, 0 on failure.
    int CreateEmbeddedFile(const std::string& data);
    // /EF /F of the filespec dictionary when it is a stream, else null.
    pdf_obj* GetEmbeddedFileStream();

private:
    pdf_document* doc_;
    pdf_obj* spec_;
    pdf_obj* stream_ = nullptr;
};

// A file name from a document reduced to a base name that is safe to create in a folder:
// no folders, no control characters, never "." or ".."; "attachment" when nothing is left.
std::u16string SafeBaseName(const std::u16string& name);

}  // namespace pdsdk::annot

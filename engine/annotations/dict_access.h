// Reading and writing the entries of annotation dictionaries. Every function runs its MuPDF
// calls under the engine's guard and answers a neutral value when MuPDF fails or an
// argument is null. Values come back as stored: a reference stays a reference (streams are
// only streams through their reference), and every reader here follows it.
#pragma once

#include <mupdf/pdf.h>

#include <optional>
#include <string>
#include <vector>

namespace pdsdk::annot {

// The value under key; null when absent.
pdf_obj* Get(pdf_obj* dict, const char* key);
bool Has(pdf_obj* dict, const char* key);
// A dictionary, or the dictionary of a stream.
bool IsDict(pdf_obj* obj);
bool IsArray(pdf_obj* obj);
bool IsNumber(pdf_obj* obj);
bool IsName(pdf_obj* obj);
bool IsStream(pdf_obj* obj);
// The value as a dictionary, references resolved (a stream's dictionary counts); null for
// anything else.
pdf_obj* AsDict(pdf_obj* obj);

double Number(pdf_obj* obj);  // 0 for anything that is not a number
std::optional<double> NumberAt(pdf_obj* dict, const char* key);
int Length(pdf_obj* array);  // 0 for anything that is not an array
pdf_obj* Item(pdf_obj* array, int index);
// The numbers of an array; an element that is not a number reads 0.
std::vector<double> Numbers(pdf_obj* array);

// The bytes of a string or a name; empty for anything else.
std::string Bytes(pdf_obj* obj);
bool NameIs(pdf_obj* obj, const char* name);
// A PDF text string as UTF-8.
std::string TextUtf8(pdf_obj* obj);
int ObjectNumber(pdf_obj* obj);
// Whether a and b are the same object, indirect or not.
bool SameObject(pdf_obj* a, pdf_obj* b);

void PutNumber(pdf_obj* dict, const char* key, double value);
void PutInt(pdf_obj* dict, const char* key, long long value);
void PutBool(pdf_obj* dict, const char* key, bool value);
void PutName(pdf_obj* dict, const char* key, const std::string& name);
void PutLiteral(pdf_obj* dict, const char* key, const std::string& bytes);
void PutTextUtf8(pdf_obj* dict, const char* key, const std::string& utf8);
void PutNumbers(pdf_obj* dict, const char* key, const std::vector<double>& numbers);
// Stores value (kept, not taken) under key.
void PutObject(pdf_obj* dict, const char* key, pdf_obj* value);
// Stores a reference to an indirect object, or the object itself when it is direct.
void PutReference(pdf_obj* dict, const char* key, pdf_obj* target);
void Delete(pdf_obj* dict, const char* key);
// The dictionary under key, made (empty) and stored when the value is no dictionary.
pdf_obj* EnsureDict(pdf_obj* dict, const char* key);

}  // namespace pdsdk::annot

// The names annotations go by in the program: the selection type name of the handler that
// serves each type, and the /Subtype names the clipboard accepts.
#pragma once

#include <string>

// "Annot", the family of every annotation item.
inline constexpr char kAnnotFamily[] = "Annot";

// The selection type name of the handler of that type code ("Annot_Rect"...); empty for a
// type no handler serves.
std::string AnnotItemName(int type);

// The selection family name of an engine type code 1 to 29 ("Annot_Ellipse" for 6, one
// "Annot_Comment" for the text markup types 10 to 14); empty for any other code.
std::string GetAnnotTypeName(int type);

// Whether annotations of that type move with the selection: text markup stays on its text.
bool IsMovableType(int type);

// Whether an annotation of that /Subtype may come in through the clipboard.
bool IsPastableSubtype(const std::string& subtype);

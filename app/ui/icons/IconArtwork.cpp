/*
 * Builds the drawing text of the icons and hands it out by resource number. A glyph is a few lines
 * of drawing commands; Page looks one up and recolours it if its entry asks for that, Document
 * strings pages together, and Resources keeps the finished text of each id in a map.
 * FindIconResource is the way in: its first call composes every resource, later calls just look
 * one up. The order of names within a resource is a contract, because windows pick an icon by its
 * page index, so inserting or moving a name shifts the icons after it.
 */
#include "ui/icons/IconArtwork.h"

#include <map>
#include <string>
#include <vector>

#include "ui/icons/IconResources.h"

namespace {

// The assistant panel's own set: summary, document chat, mind map, send, chat, language.
constexpr int kAssistantPanel = 731;

// The drawings, in a 24 x 24 design box unless they name another. Grey drawings use
// 3D3D3D so that dark mode can invert them; coloured ones keep their colours.
const std::map<std::string, std::string, std::less<>> kGlyphs = {
    {"chevron-down", "s 3D3D3D 1.8 M7 10 L12 15 L17 10"},
    {"chevron-up", "s 3D3D3D 1.8 M7 14 L12 9 L17 14"},
    {"chevron-right", "s 3D3D3D 1.8 M10 7 L15 12 L10 17"},
    {"chevron-left", "s 3D3D3D 1.8 M14 7 L9 12 L14 17"},
    {"first", "s 3D3D3D 1.8 M7 6 L7 18\ns 3D3D3D 1.8 M17 7 L12 12 L17 17"},
    {"last", "s 3D3D3D 1.8 M17 6 L17 18\ns 3D3D3D 1.8 M7 7 L12 12 L7 17"},
    {"badge-expand", "s 3D3D3D 1.6 R3 6 18 12 6\ns 3D3D3D 1.6 M9 11 L12 14 L15 11"},
    {"bar-shrink", "s 3D3D3D 1.6 M5 12 L19 12\ns 3D3D3D 1.6 M9 8 L5 12 L9 16"},
    {"plus", "s 3D3D3D 2 M12 5 L12 19 M5 12 L19 12"},
    {"minus", "s 3D3D3D 2 M5 12 L19 12"},
    {"close", "s 3D3D3D 1.8 M7 7 L17 17 M17 7 L7 17"},
    {"check", "s 3D3D3D 2 M5 12 L10 17 L19 7"},
    {"search", "s 3D3D3D 1.8 O10.5 10.5 5.5\ns 3D3D3D 2 M15 15 L20 20"},
    {"search-replace",
     "s 3D3D3D 1.6 O9 9 5\ns 3D3D3D 1.8 M13 13 L16 16\ns 3D3D3D 1.5 M13 20 L21 20 M18 17 L21 20 L18 23"},
    {"search-advanced", "s 3D3D3D 1.6 O9 9 5\ns 3D3D3D 1.8 M13 13 L17 17\ns 3D3D3D 1.5 M16 7 L21 7 M17 11 L21 11"},
    {"star-outline",
     "s 3D3D3D 1.5 M12 3.5 L14.6 9 L20.5 9.6 L16 13.6 L17.3 19.5 L12 16.5 L6.7 19.5 L8 13.6 L3.5 9.6 L9.4 9 Z"},
    {"star-filled",
     "f FFB400 M12 3.5 L14.6 9 L20.5 9.6 L16 13.6 L17.3 19.5 L12 16.5 L6.7 19.5 L8 13.6 L3.5 9.6 L9.4 9 Z"},
    {"cloud",
     "s 3D3D3D 1.6 M7 18 L17.5 18 C20.5 18 21.5 14 19 12.5 C19 8.5 14 7 12 10 C9 8.5 6 10.5 6.5 13 C3.5 13.5 4 18 7 18 "
     "Z"},
    {"file", "s 3D3D3D 1.5 M6 3 L14 3 L19 8 L19 21 L6 21 Z M14 3 L14 8 L19 8"},
    {"file-plus",
     "s 3D3D3D 1.5 M6 3 L14 3 L19 8 L19 21 L6 21 Z M14 3 L14 8 L19 8\ns 3D3D3D 1.6 M12.5 11 L12.5 18 M9 14.5 L16 14.5"},
    {"file-in",
     "s 3D3D3D 1.5 M9 3 L14 3 L19 8 L19 21 L9 21 M14 3 L14 8 L19 8\ns 3D3D3D 1.6 M3 14 L12 14 M9 11 L12 14 L9 17"},
    {"file-out",
     "s 3D3D3D 1.5 M5 3 L10 3 L15 8 L15 21 L5 21 Z M10 3 L10 8 L15 8\ns 3D3D3D 1.6 M12 14 L21 14 M18 11 L21 14 L18 17"},
    {"file-pdf", "f E5484D R5 3 14 18 2\ns FFFFFF 1.4 M8 10 L16 10 M8 14 L16 14 M8 18 L13 18"},
    {"file-locked",
     "f FFFFFF R3 2 18 20 2\ns 818181 1.2 R3 2 18 20 2\ns 7479FF 1.4 R8.5 11.5 7 6 1 M10 11.5 L10 10 C10 7.5 14 7.5 14 "
     "10 L14 11.5"},
    {"folder", "s 3D3D3D 1.5 M3 7 L3 19 L21 19 L21 8 L11 8 L9 5 L3 5 Z"},
    {"folder-filled", "f F2B441 M3 5 L9 5 L11 7.5 L21 7.5 L21 19 L3 19 Z\ns FFFFFF 1.2 M3.6 10 L20.4 10"},
    {"folder-open", "f 7479FF M3 6 L9 6 L11 8 L21 8 L21 19 L3 19 Z\nf FFFFFF M5 11 L22 11 L20 19 L3 19 Z"},
    {"file-create", "f 7479FF R4 3 16 18 3\ns FFFFFF 1.8 M12 8 L12 16 M8 12 L16 12"},
    {"more", "f 3D3D3D O6 12 1.6 O12 12 1.6 O18 12 1.6"},
    {"trash", "s 3D3D3D 1.5 M5 7 L19 7 M9 7 L9 4 L15 4 L15 7 M7 7 L8 20 L16 20 L17 7"},
    {"pencil", "s 3D3D3D 1.5 M5 19 L5 15 L15 5 L19 9 L9 19 Z M13 7 L17 11"},
    {"options", "s 3D3D3D 1.6 M5 7 L19 7 M5 12 L19 12 M5 17 L19 17"},
    {"sort", "s 3D3D3D 1.6 M8 5 L8 19 M5 16 L8 19 L11 16 M16 19 L16 5 M13 8 L16 5 L19 8"},
    {"expand-all", "s 3D3D3D 1.6 M7 9 L12 4 L17 9 M7 15 L12 20 L17 15"},
    {"collapse-all", "s 3D3D3D 1.6 M7 4 L12 9 L17 4 M7 20 L12 15 L17 20"},
    {"single-page", "s 3D3D3D 1.5 R7 4 10 16 1"},
    {"single-scroll", "s 3D3D3D 1.5 R7 2 10 9 1 R7 13 10 9 1"},
    {"two-page", "s 3D3D3D 1.5 R3 5 8.5 14 1 R12.5 5 8.5 14 1"},
    {"two-scroll", "s 3D3D3D 1.5 R3 2 8.5 9 1 R12.5 2 8.5 9 1 R3 13 8.5 9 1 R12.5 13 8.5 9 1"},
    {"cover-page", "s 3D3D3D 1.5 R7.75 2 8.5 9 1 R3 13 8.5 9 1 R12.5 13 8.5 9 1"},
    {"hand",
     "s 3D3D3D 1.5 M8 12 L8 6 C8 4.5 10 4.5 10 6 L10 11 M10 5 C10 3.5 12 3.5 12 5 L12 11 M12 5.5 C12 4 14 4 14 5.5 "
     "L14 11 M14 7 C14 5.5 16 5.5 16 7 L16 15 C16 19 13.5 21 11 21 C8 21 6.5 19 5 16 L3.8 13.5 C3.2 12 5 11 6 12.3 L8 "
     "15"},
    {"zoom-in",
     "s 3D3D3D 1.6 O10.5 10.5 6.5\ns 3D3D3D 2 M15.5 15.5 L20 20\ns 3D3D3D 1.6 M8 10.5 L13 10.5 M10.5 8 L10.5 13"},
    {"zoom-out", "s 3D3D3D 1.6 O10.5 10.5 6.5\ns 3D3D3D 2 M15.5 15.5 L20 20\ns 3D3D3D 1.6 M8 10.5 L13 10.5"},
    {"rotate-left",
     "s 3D3D3D 1.6 M6 9 C8 5 14 4 17.5 7.5 C21 11 19 18 13 19 C9 19.5 6.5 17 6 15\ns 3D3D3D 1.6 M5 4 L6 9 L11 8.5"},
    {"rotate-right",
     "s 3D3D3D 1.6 M18 9 C16 5 10 4 6.5 7.5 C3 11 5 18 11 19 C15 19.5 17.5 17 18 15\ns 3D3D3D 1.6 M19 4 L18 9 L13 8.5"},
    {"side-by-side",
     "s 3D3D3D 1.5 R3 5 8 14 1 R13 5 8 14 1\ns 3D3D3D 1.2 M5.5 9 L8.5 9 M5.5 12 L8.5 12 M15.5 9 L18.5 9 M15.5 12 L18.5 "
     "12"},
    {"translate",
     "s 3D3D3D 1.5 M4 6 L12 6 M8 4 L8 6 M5.5 6 C6 10 9 13 12 14 M10.5 6 C10 9 7 12.5 4 14\ns 3D3D3D 1.5 M12 21 L16 11 "
     "L20 21 "
     "M13.5 17.5 L18.5 17.5"},
    {"ai",
     "f 7479FF M12 3 C12.8 8 16 11.2 21 12 C16 12.8 12.8 16 12 21 C11.2 16 8 12.8 3 12 C8 11.2 11.2 8 12 3 Z\n"
     "f B06CFF M19 2 C19.3 3.6 19.4 3.7 21 4 C19.4 4.3 19.3 4.4 19 6 C18.7 4.4 18.6 4.3 17 4 C18.6 3.7 18.7 3.6 19 2 "
     "Z"},
    // The same sparkles drawn on the accent (a checked button).
    {"ai-on-accent",
     "f FFFFFF M12 3 C12.8 8 16 11.2 21 12 C16 12.8 12.8 16 12 21 C11.2 16 8 12.8 3 12 C8 11.2 11.2 8 12 3 Z\n"
     "f E9DDFF M19 2 C19.3 3.6 19.4 3.7 21 4 C19.4 4.3 19.3 4.4 19 6 C18.7 4.4 18.6 4.3 17 4 C18.6 3.7 18.7 3.6 19 2 "
     "Z"},
    // The assistant panel's modes and its answer-language pill.
    {"ai-summary", "s 3D3D3D 1.5 M5 5 L19 5 M5 9.5 L19 9.5 M5 14 L15 14 M5 18.5 L12 18.5"},
    {"ai-document-chat",
     "s 3D3D3D 1.5 M5 3 L12 3 L16 7 L16 13 M5 3 L5 20 L9 20\ns 3D3D3D 1.5 M11 13 L21 13 L21 19 L16 19 L13 21.5 L13 19 "
     "L11 19 Z"},
    {"ai-mind-map",
     "s 3D3D3D 1.5 R2.5 10 6 4 1.5 R15.5 4 6 4 1.5 R15.5 16 6 4 1.5\ns 3D3D3D 1.3 M8.5 12 C12 12 12 6 15.5 6 M8.5 12 "
     "C12 12 12 18 15.5 18"},
    {"ai-chat",
     "s 3D3D3D 1.5 M4 5 L20 5 L20 16 L10 16 L6 20 L6 16 L4 16 Z\nf 3D3D3D O8.5 10.5 1.1 O12 10.5 1.1 O15.5 10.5 1.1"},
    {"ai-language",
     "s 3D3D3D 1.4 O12 12 8.5\ns 3D3D3D 1.2 M3.5 12 L20.5 12 M12 3.5 C8 7.5 8 16.5 12 20.5 M12 3.5 C16 7.5 16 16.5 12 "
     "20.5"},
    // The assistant's greeting: a sparkle over a speech bubble, in a 32 x 46 box.
    {"assistant-greeting",
     "box 32 46\n"
     "f 7479FF M16 1 C16.71 5.44 19.56 8.29 24 9 C19.56 9.71 16.71 12.56 16 17 C15.29 12.56 12.44 9.71 8 9 C12.44 8.29 "
     "15.29 5.44 16 1 Z\n"
     "f B06CFF M25 0.5 C25.27 2.17 26.33 3.23 28 3.5 C26.33 3.77 25.27 4.83 25 6.5 C24.73 4.83 23.67 3.77 22 3.5 "
     "C23.67 "
     "3.23 24.73 2.17 25 0.5 Z\n"
     "f 7479FF R2 21 28 18 8\nf 7479FF M8 38 L7 45 L15 39 Z\nf FFFFFF O10 30 2 O16 30 2 O22 30 2"},
    // A busy ring whose two opposite arcs turn about the ring's centre.
    {"busy-ring", "s E3E4FF 2.2 O12 12 8\ns 7479FF 2.2 M20 12 C20 7.58 16.42 4 12 4 M4 12 C4 16.42 7.58 20 12 20"},
    {"send", "f 7479FF O12 12 11\ns FFFFFF 2 M12 17 L12 7.5 M7.5 11.5 L12 7 L16.5 11.5"},
    {"send-disabled", "f DCDCE4 O12 12 11\ns FFFFFF 2 M12 17 L12 7.5 M7.5 11.5 L12 7 L16.5 11.5"},
    {"print", "s 3D3D3D 1.5 M7 9 L7 4 L17 4 L17 9\ns 3D3D3D 1.5 R3 9 18 8 1.5\ns 3D3D3D 1.5 R7 14 10 6 0.5"},
    {"save", "s 3D3D3D 1.5 M5 4 L16 4 L20 8 L20 20 L4 20 L4 4 Z\ns 3D3D3D 1.5 R8 4 7 5 0.5 R7 13 10 7 0.5"},
    {"undo", "s 3D3D3D 1.6 M5 10 L15 10 C19 10 20 18 15 18 L9 18\ns 3D3D3D 1.6 M9 6 L5 10 L9 14"},
    {"redo", "s 3D3D3D 1.6 M19 10 L9 10 C5 10 4 18 9 18 L15 18\ns 3D3D3D 1.6 M15 6 L19 10 L15 14"},
    {"bookmark", "s 3D3D3D 1.5 M6 3 L18 3 L18 21 L12 16 L6 21 Z"},
    {"bookmark-filled", "f 7479FF M6 3 L18 3 L18 21 L12 16 L6 21 Z"},
    {"thumbnails", "s 3D3D3D 1.5 R4 4 7 7 1 R13 4 7 7 1 R4 13 7 7 1 R13 13 7 7 1"},
    {"comment", "s 3D3D3D 1.5 M4 5 L20 5 L20 16 L10 16 L6 20 L6 16 L4 16 Z"},
    {"attachment",
     "s 3D3D3D 1.5 M16 7 L9.5 13.5 C8 15 10 17 11.5 15.5 L18 9 C20.5 6.5 17 3 14.5 5.5 L7 13 C4 16 8 20.5 11 17.5 L17 "
     "11.5"},
    {"layers", "s 3D3D3D 1.5 M12 4 L21 9 L12 14 L3 9 Z M3 13 L12 18 L21 13"},
    {"image", "s 3D3D3D 1.5 R3 5 18 14 1.5 M3 16 L9 11 L14 16 L17 13 L21 17\nf 3D3D3D O16 9 1.5"},
    {"link", "s 3D3D3D 1.6 M9 15 C6 18 3 15 6 12 L8 10 M15 9 C18 6 21 9 18 12 L16 14 M9.5 14.5 L14.5 9.5"},
    {"edit-text", "s 3D3D3D 1.6 M4 6 L13 6 M8.5 6 L8.5 18\ns 3D3D3D 1.4 M13 20 L13 17 L19 11 L22 14 L16 20 Z"},
    {"text", "s 3D3D3D 1.8 M5 6 L19 6 M12 6 L12 19"},
    {"add-text", "s 3D3D3D 1.8 M4 6 L14 6 M9 6 L9 18\ns 3D3D3D 1.6 M17 13 L17 21 M13 17 L21 17"},
    {"text-box", "s 3D3D3D 1.4 R3 4 18 16 1\ns 3D3D3D 1.6 M8 8 L16 8 M12 8 L12 16"},
    {"callout", "s 3D3D3D 1.4 R8 3 13 10 1 M8 8 L3 18\ns 3D3D3D 1.4 M11 8 L18 8"},
    {"highlight", "f FFE066 R3 16 18 5 1\ns 3D3D3D 1.5 M8 13 L14 4 L18 7 L12 16 Z"},
    {"underline", "s 3D3D3D 1.6 M7 4 L7 11 C7 16 17 16 17 11 L17 4 M5 20 L19 20"},
    {"squiggly",
     "s 3D3D3D 1.6 M7 4 L7 11 C7 16 17 16 17 11 L17 4\ns 3D3D3D 1.4 M4 20 Q6 18 8 20 Q10 22 12 20 Q14 18 16 20 Q18 22 "
     "20 20"},
    {"strikeout", "s 3D3D3D 1.6 M16 6 C14 3.5 7 4 8 8 C8.5 10 16 11 16 15 C16 19 9 19.5 7 17 M4 12 L20 12"},
    {"line", "s 3D3D3D 1.6 M4 20 L20 4"},
    {"arrow", "s 3D3D3D 1.6 M4 20 L20 4 M12 4 L20 4 L20 12"},
    {"rectangle", "s 3D3D3D 1.6 R4 6 16 12 1"},
    {"ellipse", "s 3D3D3D 1.6 M12 6 C17 6 20 8.5 20 12 C20 15.5 17 18 12 18 C7 18 4 15.5 4 12 C4 8.5 7 6 12 6 Z"},
    {"polygon", "s 3D3D3D 1.6 M12 3 L21 10 L17 20 L7 20 L3 10 Z"},
    {"polyline", "s 3D3D3D 1.6 M3 18 L9 8 L15 15 L21 5"},
    {"ink", "s 3D3D3D 1.6 M3 17 C6 10 8 6 9 8 C10 11 6 18 9 18 C11 18 12 13 14 14 C15.5 15 16 17 21 16"},
    {"eraser", "s 3D3D3D 1.5 M4 15 L13 6 L19 12 L12 19 L8 19 Z M8 11 L14 17 M12 19 L20 19"},
    {"note", "s 3D3D3D 1.5 M5 4 L19 4 L19 15 L14 20 L5 20 Z M14 20 L14 15 L19 15"},
    {"stamp", "s 3D3D3D 1.5 M9 12 L9 9 C7 7 8 3 12 3 C16 3 17 7 15 9 L15 12\ns 3D3D3D 1.5 R4 12 16 5 1 M5 20 L19 20"},
    {"media", "s 3D3D3D 1.5 R3 5 18 14 2\nf 3D3D3D M10 9 L15 12 L10 15 Z"},
    {"measure", "s 3D3D3D 1.5 M3 15 L15 3 L21 9 L9 21 Z M7 11 L9 13 M10 8 L12 10 M13 5 L15 7"},
    {"distance", "s 3D3D3D 1.5 M4 12 L20 12 M4 8 L4 16 M20 8 L20 16"},
    {"perimeter", "s 3D3D3D 1.5 M4 18 L8 6 L20 9 L17 19 Z\nf 3D3D3D O4 18 1.5 O8 6 1.5 O20 9 1.5 O17 19 1.5"},
    {"area", "f 4C3D3D3D M4 18 L8 6 L20 9 L17 19 Z\ns 3D3D3D 1.5 M4 18 L8 6 L20 9 L17 19 Z"},
    {"lock", "s 3D3D3D 1.5 R5 11 14 10 1.5 M8 11 L8 8 C8 3 16 3 16 8 L16 11"},
    {"unlock", "s 3D3D3D 1.5 R5 11 14 10 1.5 M8 11 L8 8 C8 3 15.5 3 16 7"},
    {"signature",
     "s 3D3D3D 1.5 M3 17 C6 10 8 6 9 8 C10 11 6 18 9 18 C11 18 12 13 14 14 C15.5 15 16 17 21 16 M3 21 L21 21"},
    {"redact", "f 3D3D3D R4 6 16 4 0\ns 3D3D3D 1.5 M4 14 L20 14 M4 18 L14 18"},
    {"ocr",
     "s 3D3D3D 1.5 M3 8 L3 3 L8 3 M16 3 L21 3 L21 8 M21 16 L21 21 L16 21 M8 21 L3 21 L3 16 M8 9 L16 9 M12 9 L12 16"},
    {"compare",
     "s 3D3D3D 1.5 R2.5 3 8.5 12 1 R13 9 8.5 12 1\ns 3D3D3D 1.2 M4.5 7 L9 7 M4.5 10 L9 10 M15 13 L19.5 13 "
     "M15 16 L19.5 16\ns 3D3D3D 1.5 M13.5 4.5 L19.5 4.5 M17.5 2.5 L19.5 4.5 L17.5 6.5 M10.5 19.5 L4.5 19.5 "
     "M6.5 17.5 L4.5 19.5 L6.5 21.5"},
    {"compress", "s 3D3D3D 1.5 M12 3 L12 9 M9 6 L12 9 L15 6 M12 21 L12 15 M9 18 L12 15 L15 18 M4 12 L20 12"},
    {"combine", "s 3D3D3D 1.5 R3 3 9 12 1 R12 9 9 12 1"},
    {"split", "s 3D3D3D 1.5 R3 3 7 18 1 R14 3 7 18 1"},
    {"replace", "s 3D3D3D 1.5 M5 9 L17 9 M14 6 L17 9 L14 12 M19 15 L7 15 M10 12 L7 15 L10 18"},
    {"crop", "s 3D3D3D 1.6 M6 2 L6 18 L22 18 M2 6 L18 6 L18 22"},
    {"watermark", "s 3D3D3D 1.5 M12 3 C9 7 6 10.5 6 14 C6 18 9 21 12 21 C15 21 18 18 18 14 C18 10.5 15 7 12 3 Z"},
    {"background", "f D7D7D7 R4 3 16 18 2\ns 3D3D3D 1.5 R4 3 16 18 2"},
    {"header-footer", "s 3D3D3D 1.5 R4 3 16 18 2 M7 7 L17 7 M7 17 L17 17"},
    {"bates", "s 3D3D3D 1.5 R4 3 16 18 2 M8 17 L16 17 M12 8 L12 14 M10 10 L12 8"},
    {"reset",
     "s 3D3D3D 1.6 M6 8 C8 5 10 4 13 4 C17 4 20 7.5 20 12 C20 16.5 16.5 20 12 20 C8 20 5 17 4.5 13.5\ns 3D3D3D 1.6 M5 "
     "3 L6 8 L11 7"},
    {"eye", "s 3D3D3D 1.5 M2 12 C6 5 18 5 22 12 C18 19 6 19 2 12 Z\ns 3D3D3D 1.5 O12 12 3"},
    {"eye-off", "s 3D3D3D 1.5 M2 12 C6 5 18 5 22 12 C18 19 6 19 2 12 Z\ns 3D3D3D 1.5 O12 12 3 M4 4 L20 20"},
    {"info", "s 3D3D3D 1.5 O12 12 9\ns 3D3D3D 1.8 M12 11 L12 17\nf 3D3D3D O12 7.5 1.2"},
    {"copy", "s 3D3D3D 1.5 R8 8 12 13 1.5 M5 16 L4 16 L4 3 L15 3 L15 5"},
    {"mail", "s 3D3D3D 1.5 R3 5 18 14 1.5 M3.5 6 L12 13 L20.5 6"},
    {"word", "f 2B579A R4 3 16 18 2\ns FFFFFF 1.4 M7 8 L9 16 L12 10 L15 16 L17 8"},
    {"ppt", "f D24726 R4 3 16 18 2\ns FFFFFF 1.5 M9 17 L9 7 L13 7 C16 7 16 12 13 12 L9 12"},
    {"excel", "f 217346 R4 3 16 18 2\ns FFFFFF 1.5 M8 7 L16 17 M16 7 L8 17"},
    {"to-image", "f 7479FF R4 3 16 18 2\ns FFFFFF 1.4 M7 15 L10 11 L13 14 L15 12 L17 15"},
    {"logo", "f 7479FF R3 3 18 18 4\ns FFFFFF 1.8 M8 17 L8 7 L12.5 7 C16 7 16 12.5 12.5 12.5 L8 12.5"},
    {"minimize", "s 3D3D3D 1.2 M6 12 L18 12"},
    {"maximize", "s 3D3D3D 1.2 R6 6 12 12 0.5"},
    {"restore", "s 3D3D3D 1.2 R6 8 10 10 0.5 M8 8 L8 6 L18 6 L18 16 L16 16"},
    {"moon", "s 3D3D3D 1.5 M19 14 C16 19 8 18 6.5 12 C5 6.5 9 3.5 12 4 C9.5 7 10 14 19 14 Z"},
    {"user", "s 3D3D3D 1.5 O12 8 4 M4 21 C4 15 20 15 20 21"},
    {"clock", "s 3D3D3D 1.5 O12 12 8.5 M12 7 L12 12 L15.5 14"},
    {"palette", "f FF5B5B O8 8 3\nf FFB400 O16 8 3\nf 0CCE51 O16 16 3\nf 5B73FF O8 16 3"},
    {"line-width", "s 3D3D3D 1 M4 6 L20 6\ns 3D3D3D 2 M4 12 L20 12\ns 3D3D3D 3.5 M4 18 L20 18"},
    {"opacity", "s 3D3D3D 1.5 O12 12 8\nf 3D3D3D M12 4 C16.5 4 20 7.5 20 12 C20 16.5 16.5 20 12 20 Z"},
    {"font", "s 3D3D3D 1.6 M5 20 L12 4 L19 20 M8 14 L16 14"},
    {"bold", "s 3D3D3D 2 M7 4 L7 20 L14 20 C19 20 19 12 14 12 L7 12 M7 4 L13 4 C17 4 17 12 13 12"},
    {"italic", "s 3D3D3D 1.6 M10 4 L18 4 M6 20 L14 20 M14 4 L10 20"},
    {"align-left", "s 3D3D3D 1.6 M4 6 L20 6 M4 10 L14 10 M4 14 L20 14 M4 18 L14 18"},
    {"align-center", "s 3D3D3D 1.6 M4 6 L20 6 M7 10 L17 10 M4 14 L20 14 M7 18 L17 18"},
    {"align-right", "s 3D3D3D 1.6 M4 6 L20 6 M10 10 L20 10 M4 14 L20 14 M10 18 L20 18"},
    {"color-a", "s 3D3D3D 1.6 M7 15 L12 4 L17 15 M9 11 L15 11\nf E5484D R4 18 16 3 0.5"},
    {"flip-h", "s 3D3D3D 1.5 M12 3 L12 21 M9 7 L4 17 L9 17 Z M15 7 L20 17 L15 17 Z"},
    {"flip-v", "s 3D3D3D 1.5 M3 12 L21 12 M7 9 L17 4 L17 9 Z M7 15 L17 20 L17 15 Z"},
    {"portrait", "s 3D3D3D 1.5 R7 3 10 18 1"},
    {"landscape", "s 3D3D3D 1.5 R3 7 18 10 1"},
    {"position-grid",
     "f 3D3D3D O6 6 1.5 O12 6 1.5 O18 6 1.5 O6 12 1.5 O12 12 1.5 O18 12 1.5 O6 18 1.5 O12 18 1.5 O18 18 1.5"},
    {"move-up", "s 3D3D3D 1.6 M12 20 L12 4 M6 10 L12 4 L18 10"},
    {"move-down", "s 3D3D3D 1.6 M12 4 L12 20 M6 14 L12 20 L18 14"},
    {"dropdown", "f 3D3D3D M7 10 L17 10 L12 15 Z"},
    {"dropdown-small", "box 12 8\ns 3D3D3D 1.5 M2.5 2 L6 5.5 L9.5 2"},
    {"separator", "f D7D7D7 R0 0 24 24 0"},
    // The home page's open card: documents lifting out of a folder, drawn on the accent.
    {"open-card",
     "box 120 106\nf 33FFFFFF R10 30 100 66 10\nf FFFFFF R30 10 50 62 6\ns 7479FF 3 M40 28 L70 28 M40 40 L70 40 "
     "M40 52 L60 52\nf E6FFFFFF M10 48 L46 48 L54 58 L110 58 L110 88 C110 93 106 96 101 96 L19 96 C14 96 10 93 10 88 "
     "Z"},
    // The layers panel without layers: a stack of empty sheets on a soft disc.
    {"empty-layers",
     "box 120 120\nf 1A7479FF O60 64 50\nf FFFFFF M60 30 L96 50 L60 70 L24 50 Z\ns B4B4B4 3 M60 30 L96 50 L60 70 L24 "
     "50 Z\n"
     "s D7D7D7 3 M24 62 L60 82 L96 62 M24 74 L60 94 L96 74"},
    // The comment list without comments: an empty speech bubble on a soft disc.
    {"empty-comments",
     "box 120 120\nf 1A7479FF O60 64 50\nf FFFFFF M28 32 L92 32 L92 78 L54 78 L40 92 L40 78 L28 78 Z\n"
     "s B4B4B4 3 M28 32 L92 32 L92 78 L54 78 L40 92 L40 78 L28 78 Z\ns D7D7D7 3 M40 48 L80 48 M40 62 L70 62"},
    // The destination prompt: a bookmark over a page, pointing at a place on it.
    {"destination",
     "box 40 40\nf FFFFFF R8 4 24 32 2\ns B4B4B4 1.5 R8 4 24 32 2\nf 7479FF M22 2 L34 2 L34 20 L28 15 L22 20 Z\n"
     "s D7D7D7 1.5 M12 24 L28 24 M12 29 L24 29"},
    // A side of the side-by-side picker without a file: a page with a plus, to choose one.
    {"browse-file",
     "box 68 68\ns 3D3D3D 2 M18 8 L40 8 L52 20 L52 60 L18 60 Z M40 8 L40 20 L52 20\n"
     "s 3D3D3D 2.4 M35 29 L35 49 M25 39 L45 39"},
    // Exchanging the two sides: two arrows running opposite ways.
    {"swap", "s 3D3D3D 1.8 M4 8 L19 8 M15 4 L19 8 L15 12 M20 16 L5 16 M9 12 L5 16 L9 20"},
    // An empty file list: a blank page on a soft disc.
    {"empty-list",
     "box 200 200\nf 1A7479FF O100 108 78\nf FFFFFF R64 42 72 96 8\ns B4B4B4 3 R64 42 72 96 8\ns D7D7D7 4 "
     "M80 72 L120 72 M80 90 L120 90 M80 108 L106 108"},
};

// A glyph in another colour: 3D3D3D (the grey of the drawings) becomes the given colour.
std::string Recolored(std::string body, const std::string& color) {
    // Replaces each occurrence in turn and resumes the search just behind the inserted colour, so
    // inserted text is never searched again; starting over from the same place would loop forever
    // if the new colour were itself 3D3D3D. For "s 3D3D3D 2 M5 12 L19 12" and FFFFFF the match is
    // at 2 and the search goes on from 8. The match is on the six characters alone, so an alpha in
    // front survives: the 4C3D3D3D fill of "area" becomes 4CFFFFFF and stays translucent. It is
    // also case-sensitive, so a drawing that wrote its grey as 3d3d3d would not be recoloured.
    for (size_t at = body.find("3D3D3D"); at != std::string::npos; at = body.find("3D3D3D", at + color.size()))
        body.replace(at, 6, color);
    // The body came in by value, so the glyph in kGlyphs stays grey for the other variants made
    // from it. A drawing without the grey comes back unchanged: "star-filled" is all FFB400, and
    // an accent or white variant of it would look no different from the plain one.
    return body;
}

// Turns the word after the "@" into six hex digits. It has to stay at six, without an alpha:
// Recolored puts the result exactly where the six digits of the grey stood, and a drawing that
// carries its own alpha has it directly in front of them. A new variant is added here, and can
// then be used in any entry of Resources.
std::string ColorOfVariant(const std::string& variant) {
    // A fixed value, the same one the coloured drawings such as "bookmark-filled" and "logo" are
    // written with, so that variants and drawings match. It is not taken from the theme's slots:
    // the text built here contains 7479FF whatever accent DerivePalette was given.
    if (variant == "accent")
        return "7479FF";
    // The muted grey is the fallback, not a case of its own: "muted" gets B4B4B4 because it is
    // neither "accent" nor "white". A misspelt variant such as "whte" takes the same way and gives
    // a greyed-out icon without any error, so an icon that looks disabled for no reason may just
    // have a typing mistake in its entry.
    return variant == "white" ? "FFFFFF" : "B4B4B4";
}

// "name" is the glyph as drawn; "name@accent" in the accent, "name@white" in white (for a
// checked tool button, drawn on the accent), "name@muted" greyed out.
std::string Page(const std::string& entry) {
    // The first "@" splits the entry, so a glyph name may not contain one. For "zoom-in@accent"
    // this is 7; for a plain "zoom-in" it is npos, and the two uses below each rely on that value.
    const size_t at = entry.find('@');
    // Covers both forms without a branch: substr(0, 7) of "zoom-in@accent" gives "zoom-in", and
    // substr(0, npos) of a plain entry gives the whole of it.
    const std::string name = entry.substr(0, at);
    // kGlyphs is an object filled while the program starts up, so this must not run before that: a
    // call to FindIconResource from the initialiser of a global in another source file could find
    // the map not yet built. Calls made once main has begun come late enough.
    const auto glyph = kGlyphs.find(name);
    // An unknown name gives an empty drawing and not an error. The page is still written below, so
    // the pages after it keep their index and just the one icon is blank. When a glyph is renamed
    // in kGlyphs, each entry that uses it has to be changed too, its "@" variants included, as the
    // compiler cannot notice a name left behind.
    std::string body = glyph != kGlyphs.end() ? glyph->second : std::string();
    // A plain entry skips this and keeps its 3D3D3D, the grey that dark mode looks for. A variant
    // loses it: "trash@accent" passes "accent" on, gets 7479FF, and no 3D3D3D is left in its text.
    if (at != std::string::npos)
        body = Recolored(body, ColorOfVariant(entry.substr(at + 1)));
    // The "page" line opens each drawing and the closing line break keeps the next "page" on a
    // line of its own. "minus" becomes the two lines "page" and "s 3D3D3D 2 M5 12 L19 12". A
    // drawing with its own design box, such as "dropdown-small", has its "box" line directly below
    // "page", because the glyph text begins with it; the box thus applies to a page, not to the
    // whole resource, and kNotePopup mixes both kinds.
    return "page\n" + body + "\n";
}

// Joins pages in the order given, and that order is all that identifies them: no name or number
// goes into the text. Counting from 0, kQuickActions has "save" at 0, "save@muted" at 1 and
// "print" at 2. New names are therefore best added at the end of a list, and a name taken out
// moves each later page down by one.
std::string Document(const std::vector<std::string>& pages) {
    std::string text;
    // Repeated names are written again and not merged. kHomePage relies on this: it lists
    // "star-outline" at 6 and at 7, and dropping one of them would shift "star-filled" and all
    // that follows.
    for (const std::string& page : pages)
        text += Page(page);
    // The text is complete at this point: variants are already resolved, so nothing that reads it
    // needs to know about the "@" names or kGlyphs.
    return text;
}

// Resource id -> its pages, in the order the windows index them.
const std::map<int, std::string>& Resources() {
    using namespace icon_resource;
    // Built at the first call and then kept until the program ends; C++ makes that first
    // construction safe even if several threads arrive at once. The toolbars' plain and active
    // lists have to stay in step, page for page: kViewTools and kViewToolsActive both have 15
    // pages, with the sparkles last at 14. Those need their own "ai-on-accent" drawing, since "ai"
    // contains no 3D3D3D and "@white" would leave it in the accent colour on an accent button. Ids
    // must be unique, kAssistantPanel's 731 included, because a map silently drops a second entry
    // with the same key.
    static const std::map<int, std::string> resources = {
        {kCaption,
         Document({"logo", "file-create", "minimize", "maximize", "restore", "moon", "user", "close", "more"})},
        {kHomePage, Document({"edit-text",    "combine",      "split",       "word",         "compress",     "image",
                              "star-outline", "star-outline", "star-filled", "cloud",        "cloud@accent", "reset",
                              "options",      "thumbnails",   "trash",       "file-pdf",     "more",         "ocr",
                              "excel",        "ppt",          "file",        "folder-filled"})},
        {kHomeOpenCard, Document({"open-card"})},
        {kEmptyFileList, Document({"empty-list"})},
        {kQuickActions, Document({"save", "save@muted", "print", "mail", "undo", "undo@muted", "redo", "redo@muted"})},
        {kDropDownArrow, Document({"dropdown"})},
        {kToolPaneSeparator, Document({"separator"})},
        {kNavPanelTabs,
         Document({"thumbnails", "thumbnails@white", "bookmark", "bookmark@white", "comment", "comment@white",
                   "attachment", "attachment@white", "search", "search@white", "layers", "layers@white"})},
        {kThumbnailPanel,
         Document({"options", "zoom-in", "zoom-in@accent", "zoom-out", "zoom-out@accent", "rotate-left",
                   "rotate-left@accent", "rotate-right", "rotate-right@accent", "trash", "trash@accent"})},
        {kBookmarkPanel,
         Document({"options", "plus", "plus@accent", "pencil", "pencil@accent", "trash", "trash@accent"})},
        {kCommentPanel, Document({"options", "sort", "sort@accent", "expand-all", "expand-all@accent", "collapse-all",
                                  "collapse-all@accent"})},
        {kAttachmentPanel, Document({"options", "plus", "plus@accent", "folder-open", "folder-open@accent", "pencil",
                                     "pencil@accent", "save", "save@accent", "trash", "trash@accent"})},
        {kSearchPanel, Document({"search", "search-replace", "search-advanced"})},
        {kPdfFile, Document({"file-pdf"})},
        {kExpandChevron, Document({"chevron-down", "chevron-right"})},
        {kPageNavigationBar,
         Document({"badge-expand", "bar-shrink", "first", "first@muted", "chevron-left", "chevron-left@muted",
                   "chevron-right", "chevron-right@muted", "last", "last@muted"})},
        {kViewTools, Document({"single-page", "single-scroll", "two-page", "two-scroll", "cover-page", "hand",
                               "zoom-out", "zoom-out@muted", "zoom-in", "zoom-in@muted", "rotate-left", "rotate-right",
                               "side-by-side", "translate", "ai"})},
        {kEditTools, Document({"edit-text", "add-text", "image", "link", "watermark", "background", "header-footer",
                               "bates", "crop"})},
        {kAnnotationTools,
         Document({"highlight", "underline", "strikeout", "squiggly", "line", "arrow", "rectangle", "ellipse",
                   "polygon", "polyline", "note", "text", "text-box", "callout", "ink", "measure"})},
        {kMeasureTools, Document({"distance", "perimeter", "area", "stamp", "media", "eraser"})},
        {kConvertTools, Document({"word", "ppt", "excel", "to-image"})},
        {kPageTools,
         Document({"file-in", "file-plus", "file-out", "replace", "split", "rotate-left", "rotate-right", "trash"})},
        {kProtectTools, Document({"lock", "unlock", "signature", "redact", "ocr"})},
        {kDocumentTools, Document({"ocr", "compress", "file-create", "combine", "compare"})},
        {kViewToolsActive, Document({"single-page@white", "single-scroll@white", "two-page@white", "two-scroll@white",
                                     "cover-page@white", "hand@white", "zoom-out@white", "zoom-out@muted",
                                     "zoom-in@white", "zoom-in@muted", "rotate-left@white", "rotate-right@white",
                                     "side-by-side@white", "translate@white", "ai-on-accent"})},
        {kEditToolsActive,
         Document({"edit-text@white", "add-text@white", "image@white", "link@white", "watermark@white",
                   "background@white", "header-footer@white", "bates@white", "crop@white"})},
        {kAnnotationToolsActive,
         Document({"highlight@white", "underline@white", "strikeout@white", "squiggly@white", "line@white",
                   "arrow@white", "rectangle@white", "ellipse@white", "polygon@white", "polyline@white", "note@white",
                   "text@white", "text-box@white", "callout@white", "ink@white", "measure@white"})},
        {kMeasureToolsActive,
         Document({"distance@white", "perimeter@white", "area@white", "stamp@white", "media@white", "eraser@white"})},
        {kColorPalette, Document({"palette"})},
        {kAnnotationProperties, Document({"palette", "trash", "copy", "comment", "line-width"})},
        {kPasswordDialog, Document({"file-locked", "eye", "eye-off", "info"})},
        {kMoreOptionsArrows, Document({"chevron-down", "chevron-up"})},
        {kViewMenu, Document({"zoom-in", "zoom-out", "single-page", "two-page", "rotate-left", "rotate-right"})},
        {kTextMarkupMenu, Document({"highlight", "underline", "strikeout", "squiggly", "copy", "translate"})},
        {kShapeMenu, Document({"line", "arrow", "rectangle", "ellipse", "polygon", "polyline", "ink", "eraser"})},
        {kTextAndMeasureMenu,
         Document({"text", "text-box", "callout", "distance", "perimeter", "area", "stamp", "media"})},
        {kCommentsEmpty, Document({"empty-comments"})},
        {kLayersEmpty, Document({"empty-layers"})},
        {kCommentList, Document({"chevron-down", "chevron-right", "close"})},
        {kNotePopup, Document({"close", "dropdown-small"})},
        {kTextSelectionBar, Document({"highlight", "underline", "strikeout", "note", "link", "bookmark", "copy"})},
        {kTextFormatBar,
         Document({"bold", "italic", "underline", "align-left", "align-center", "align-right", "color-a"})},
        {kImageObjectBar, Document({"rotate-left", "rotate-right", "flip-h", "flip-v", "replace", "crop", "lock"})},
        {kDropArrows, Document({"chevron-down", "chevron-up"})},
        {kPrintLayout, Document({"portrait", "landscape", "single-page", "two-page"})},
        {kPageStepper, Document({"first", "chevron-left", "chevron-right", "last"})},
        {kPageMarkButtons, Document({"minus", "plus", "move-up", "move-down"})},
        {kPageMarkLayout, Document({"single-page", "two-page"})},
        {kPageMarkSource, Document({"position-grid", "image", "text", "file"})},
        {kPageMarkKind, Document({"image", "image@accent", "text", "text@accent"})},
        {kPageMarkAlignment, Document({"align-left", "align-center", "align-right", "position-grid"})},
        {kCropReset, Document({"reset"})},
        {kBatchDialog, Document({"plus", "file-pdf", "folder"})},
        {kBatchFileList, Document({"file", "trash", "move-up", "move-down"})},
        {kSetDestination, Document({"destination"})},
        {kBookmarkTree, Document({"chevron-right", "chevron-down", "bookmark", "bookmark-filled"})},
        {kCrossReading, Document({"browse-file", "browse-file@accent", "swap", "swap@accent"})},
        {kSignaturePanel, Document({"signature", "image", "text", "trash"})},
        {kRecentFiles, Document({"file", "move-up", "cloud", "folder", "pencil", "trash"})},
        {kAssistantPanel,
         Document({"ai-summary", "ai-document-chat", "ai-mind-map", "send", "ai-chat", "ai-language"})},
        {kSmartCommand, Document({"assistant-greeting", "busy-ring", "send", "send-disabled"})},
    };
    // Returned by reference because FindIconResource hands out views into these strings. A copy of
    // the map would die with the call and take the viewed text with it.
    return resources;
}

}  // namespace

// Gives the whole text of a resource, all of its pages, as a view; the caller picks the page. The
// characters belong to the map in Resources, which is const and lives until the program ends, so a
// caller may keep the view without copying it. An id that is not in the map gives an empty view.
// That result is unambiguous, because each resource listed above has at least one page and so
// begins with "page", even if its glyph were unknown.
std::string_view FindIconResource(int id) {
    // The first call pays for composing every resource, whichever id it asks for; after that this
    // is a plain map search that builds no text. Looking up with find and not with [] matters too:
    // the map is const, and an unknown id must not add an entry.
    const auto found = Resources().find(id);
    // Both branches are string views on purpose. With std::string() as the second one, the whole
    // expression would become a temporary copy of the text, and the view returned from it would
    // point at freed memory as soon as the function ended.
    return found != Resources().end() ? std::string_view(found->second) : std::string_view();
}

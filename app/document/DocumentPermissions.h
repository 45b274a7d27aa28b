// What an engine document lets its reader do, read from its security: the seven answers
// every permission check of the program is made of. A document opened with its owner
// password, one whose permissions the user unlocked, and a document without security allow
// everything.
#pragma once

class IPDF_Document;

// Each answer is 0 when not allowed. A single-bit answer is the bit's own value (as the
// document interface has always answered), an answer made of two bits is 1.
struct DocumentPermissions {
    int modify = 0;
    int assemble = 0;
    int annotateAndFill = 0;
    int fillForms = 0;
    int copy = 0;  // copying and extracting text and graphics
    int accessibility = 0;
    int modifyAndAnnotate = 0;
};

// Nothing is allowed without a document.
DocumentPermissions ReadDocumentPermissions(IPDF_Document* engine, bool unlocked);

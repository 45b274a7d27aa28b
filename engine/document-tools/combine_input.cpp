/*
 * Wipes an entry's password on destruction, using explicit_bzero because a compiler may drop a
 * plain memset.
 */
#include "document-tools/combine_input.h"

#include <cstring>

CombineInputEntry::~CombineInputEntry() {
    if (!password.empty())
        explicit_bzero(password.data(), password.size());
}

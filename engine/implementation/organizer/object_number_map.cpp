/*
 * Keeps a zero-filled table from source object numbers to target numbers, where 0 means no copy.
 * AllocateObjectNumberMap comes before any recording, and FreeObjectNumberMap gives the memory
 * back.
 */
#include "implementation/organizer/object_number_map.h"

void AllocateObjectNumberMap(fz_context* ctx, ObjectNumberMap& map, int size) {
    fz_free(ctx, map.copies);
    // Reset before the allocation, which may throw, so that copies never points at freed memory.
    map = ObjectNumberMap{};
    if (size <= 0)
        return;
    map.copies = static_cast<int*>(fz_calloc(ctx, static_cast<size_t>(size), sizeof(int)));
    map.size = size;
}

int LookupCopy(const ObjectNumberMap& map, int source) {
    return source > 0 && source < map.size ? map.copies[source] : 0;
}

void RecordCopy(ObjectNumberMap& map, int source, int copy) {
    if (source > 0 && source < map.size)
        map.copies[source] = copy;
}

void FreeObjectNumberMap(fz_context* ctx, ObjectNumberMap& map) {
    fz_free(ctx, map.copies);
    map = ObjectNumberMap{};
}

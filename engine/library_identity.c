/* The shared library is made of the engine archive, linked whole; this file only names it. */
__attribute__((visibility("hidden"))) const char pelcaro_core_library_name[] = "PelcaroCore";

// Leak suppressions for the program's test programs only, on top of lsan.supp.
//
// Qt keeps the fontconfig patterns it matched for font fallback for the life of the process.
// The tests unwind the stacks of allocations by frame pointers, which the system libraries do
// not keep, so such a stack ends in fontconfig and can only be named by that library. The
// program's own code never allocates through fontconfig; the platform's and the engine's font
// code does, and their test programs do not carry this line.
//
// Qt Multimedia's FFmpeg plugin opens its decoders with an options dictionary it never frees;
// that allocation's stack ends in FFmpeg's own libraries, which the program never calls.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libavutil.so\n";
}
#endif

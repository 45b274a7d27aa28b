// Leak suppressions for the program's test programs only, on top of lsan.supp.
//
// The tests unwind the stacks of allocations by frame pointers, which the system libraries do
// not keep, so a stack that enters a system library ends there and can only be named by that
// library. Each line therefore hides every leak whose stack ends in its library, not only the
// allocation it is here for:
// - Qt keeps the fontconfig patterns it matched for font fallback for the life of the process.
//   The line hides any leaked fontconfig object. The program's own code makes none; the
//   platform's and the engine's font code does, and their test programs do not carry it.
// - Qt Multimedia's FFmpeg plugin opens its decoders with an options dictionary it never frees.
//   The line also hides FFmpeg objects the platform's media code (probing, transcoding) would
//   leak while a program test runs it; that code's own tests (tests/platform) do not carry it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libavutil.so\n";
}
#endif

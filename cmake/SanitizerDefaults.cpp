// Run-time defaults of the sanitized build, compiled into each of its executables. The environment's
// ASAN_OPTIONS still sets every other flag, and can set these too.

// The leak checker does not track dynamic thread-local blocks itself. This runtime guesses the bounds of a block
// that the loader allocated for a dlopen'ed library's thread-locals from the 16 bytes in front of it whenever
// the block starts 16 bytes past a page boundary; those bytes are the allocator's own chunk header, and the leak
// check at exit then scans a nonsense range and its tracer crashes. Without the tracking the blocks are still
// roots of the leak check, as the loader's own allocations, so nothing they point to is reported.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

// Leaks that are not the program's: what the embedded scripting runtime and the desktop-bus library SDL opens keep
// for the life of the process. Built in, so that a program run by hand reports what a test run reports; the
// environment's LSAN_OPTIONS may add a suppressions file of its own.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libmonoboehm-2.0.so\n"
           "leak:mono_\n"
           "leak:libdbus-1.so\n";
}

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

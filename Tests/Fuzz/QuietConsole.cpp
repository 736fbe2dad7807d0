// Linked into every fuzz target: thousands of inputs each report their damage, so the engine's console goes to
// /dev/null before the first input. The fuzzer's own lines, and a crash's input and stack (which the sanitizers
// write to standard error themselves), stay readable, and the run is not slowed by printing.
#include <cstdio>

#include "Runtime/Utilities/LogAssert.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleOutputFile(fopen("/dev/null", "w"));
    EnableConsoleOutput();
    return 0;
}

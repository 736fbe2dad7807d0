// Loads a library after start-up, uses its thread-locals on the main thread and exits, where the leak check
// runs. Usage: ThreadLocalProbe module [leak]; "leak" also drops a heap block, which the check must report.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

static void* volatile gDropped;

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module)
    {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto touch = reinterpret_cast<void* (*)()>(dlsym(module, "TouchThreadLocals"));
    if (!touch)
        return 2;
    const uintptr_t block = reinterpret_cast<uintptr_t>(touch());
    printf("thread-locals at page offset %u\n", static_cast<unsigned>(block % 4096));
    if (argc > 2)
    {
        gDropped = malloc(48);
        gDropped = nullptr;
    }
    fflush(stdout);
    return 0;
}

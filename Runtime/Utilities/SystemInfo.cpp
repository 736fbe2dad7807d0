/*
 * Answers fixed system queries; only the usable processor count is asked of the system, through
 * this thread's affinity mask.
 */
#include "Runtime/Utilities/SystemInfo.h"

#include <sched.h>

int GetProcessorCount()
{
    return 1;
}

int GetUsableProcessorCount()
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (sched_getaffinity(0, sizeof(processors), &processors) != 0)
        return 1;
    return CPU_COUNT(&processors) > 1 ? CPU_COUNT(&processors) : 1;
}

int GetSystemLanguage()
{
    return 40;
}

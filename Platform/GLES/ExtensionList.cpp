/*
 * Finds a whole word in a blank-separated list by trying every substring match and accepting only
 * one bounded by blanks or by the ends of the list.
 */
#include "Platform/GLES/ExtensionList.h"

#include <cstring>

bool IsNameInExtensionList(const char* list, const char* name)
{
    if (!list || !name || !*name || strchr(name, ' '))
        return false;
    const size_t length = strlen(name);
    for (const char* found = strstr(list, name); found; found = strstr(found + 1, name))
        if ((found == list || found[-1] == ' ') && (found[length] == ' ' || found[length] == '\0'))
            return true;
    return false;
}

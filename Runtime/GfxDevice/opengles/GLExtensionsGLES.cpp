#include "Runtime/GfxDevice/opengles/GLExtensionsGLES.h"

#include <cstring>
#include <string>

#include "Platform/GLES/GLESFunctions.h"

namespace
{
std::string gExtensions;
bool gHasQueried = false;
} // namespace

void ResetGLExtensionCache()
{
    gExtensions.clear();
    gHasQueried = false;
}

bool IsGLExtensionSupported(const char* name)
{
    if (!name || !*name || strchr(name, ' '))
        return false;
    if (!gHasQueried)
    {
        // A string the driver could not give is asked for again by the next call.
        const GLubyte* text = GetGLES().GetString(gl::EXTENSIONS);
        if (!text)
            return false;
        gExtensions = reinterpret_cast<const char*>(text);
        gHasQueried = true;
    }
    const size_t length = strlen(name);
    for (size_t at = gExtensions.find(name); at != std::string::npos; at = gExtensions.find(name, at + 1))
    {
        const bool startsWord = at == 0 || gExtensions[at - 1] == ' ';
        const size_t end = at + length;
        const bool endsWord = end == gExtensions.size() || gExtensions[end] == ' ';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

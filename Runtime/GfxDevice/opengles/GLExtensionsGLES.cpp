#include "Runtime/GfxDevice/opengles/GLExtensionsGLES.h"

#include <cstring>
#include <string>

#include "Platform/GLES/GLESFunctions.h"

namespace
{
std::string gExtensions;
bool gHasQueried = false;
bool gHasExtensions = false;
} // namespace

void ResetGLExtensionCache()
{
    gExtensions.clear();
    gHasQueried = false;
    gHasExtensions = false;
}

bool IsGLExtensionSupported(const char* name)
{
    if (!name || !*name || strchr(name, ' '))
        return false;
    if (!gHasQueried)
    {
        const GLubyte* text = GetGLES().GetString(gl::EXTENSIONS);
        gHasExtensions = text != nullptr;
        gExtensions = text ? reinterpret_cast<const char*>(text) : "";
        gHasQueried = true;
    }
    if (!gHasExtensions)
        return false;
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

#include "Runtime/GfxDevice/opengles/GLExtensionsGLES.h"

#include <cstring>
#include <string>

#include "Platform/GLES/ExtensionList.h"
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
    return IsNameInExtensionList(gExtensions.c_str(), name);
}

#pragma once
#include "Platform/GLES/GLESConstants.h"
#include "Platform/GLES/GLESFunctionList.h"

// The one table through which the engine calls OpenGL ES: `GetGLES().Enable(gl::BLEND)`. The real table is
// filled by GLESContext once a context is current; tests install a RecordingGLES table in its place to see the
// exact calls. Main thread only, like every GL call.
struct GLESFunctions
{
#define OXBEL_GLES_DECLARE_MEMBER(ret, name, params, args) ret(*name) params = nullptr;
    OXBEL_GLES_CORE_FUNCTIONS(OXBEL_GLES_DECLARE_MEMBER)
    OXBEL_GLES_EXTENSION_FUNCTIONS(OXBEL_GLES_DECLARE_MEMBER)
#undef OXBEL_GLES_DECLARE_MEMBER
};

namespace gles_detail
{
extern GLESFunctions* gActiveTable;
}

// The table in use. Inline: it sits on every draw and state-change path.
inline GLESFunctions& GetGLES()
{
    return *gles_detail::gActiveTable;
}

// The table of the real driver (core entry points always set; extension entry points once
// LoadGLESExtensionFunctions ran with a current context).
GLESFunctions& GetRealGLES();

// Makes `table` the active one (null restores the real table); returns the previous one.
GLESFunctions* SetActiveGLES(GLESFunctions* table);

// Fills the extension entry points of the real table through eglGetProcAddress. Returns false when one
// the engine cannot do without (the OES framebuffer object) is missing.
bool LoadGLESExtensionFunctions();

#include "Platform/GLES/GLESFunctions.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

// Our enumerant header must agree with the driver's; a sample of each family is enough to catch a bad copy.
static_assert(gl::BLEND == GL_BLEND && gl::TEXTURE0 == GL_TEXTURE0 && gl::COMBINE == GL_COMBINE);
static_assert(gl::FRAMEBUFFER_OES == GL_FRAMEBUFFER_OES && gl::RGB565_OES == GL_RGB565_OES);
static_assert(gl::ONE_MINUS_SRC_ALPHA == GL_ONE_MINUS_SRC_ALPHA && gl::SRC2_ALPHA == GL_SRC2_ALPHA);
static_assert(gl::VERTEX_ARRAY_BINDING_OES == GL_VERTEX_ARRAY_BINDING_OES);

namespace
{
// Constant-initialised (addresses only), so the table is valid before any other static initialiser runs.
#define OXBEL_GLES_LINK_CORE(ret, name, params, args) &gl##name,
GLESFunctions gRealTable = {OXBEL_GLES_CORE_FUNCTIONS(OXBEL_GLES_LINK_CORE)};
#undef OXBEL_GLES_LINK_CORE
} // namespace

namespace gles_detail
{
GLESFunctions* gActiveTable = &gRealTable;
}

GLESFunctions& GetRealGLES()
{
    return gRealTable;
}

GLESFunctions* SetActiveGLES(GLESFunctions* table)
{
    GLESFunctions* previous = gles_detail::gActiveTable;
    gles_detail::gActiveTable = table ? table : &gRealTable;
    return previous;
}

bool LoadGLESExtensionFunctions()
{
    GLESFunctions& table = gRealTable;
    // EGL exports only core ES1 entry points; OES and EXT ones must come from eglGetProcAddress.
#define OXBEL_GLES_LOAD_EXTENSION(ret, name, params, args)                                                             \
    table.name = reinterpret_cast<ret(*) params>(eglGetProcAddress("gl" #name));
    OXBEL_GLES_EXTENSION_FUNCTIONS(OXBEL_GLES_LOAD_EXTENSION)
#undef OXBEL_GLES_LOAD_EXTENSION
    return table.GenFramebuffersOES && table.BindFramebufferOES && table.GenRenderbuffersOES &&
           table.BindRenderbufferOES && table.RenderbufferStorageOES && table.FramebufferRenderbufferOES &&
           table.CheckFramebufferStatusOES && table.DeleteFramebuffersOES && table.DeleteRenderbuffersOES;
}

// Sets up rendering to a SurfaceLayer's framebuffer, directly or through a multisampled
// framebuffer made here and resolved into the layer's at each present, and keeps in file-level
// state the framebuffer drawing goes to and which framebuffer extensions exist.
// CreateWindowSurface comes first: it checks the layer's framebuffer, detects the extensions and
// makes the buffers. PresentSurface then resolves, discards, shows the layer and rebuilds the
// buffers when the wanted sample count changes. DestroyWindowSurface frees only the buffers made
// here.
#define OXBEL_LOG_FILE "PlatformDependent/Player/WindowSurface"
#include "PlatformDependent/Player/WindowSurface.h"

#include "Platform/GLES/ExtensionList.h"
#include "Platform/GLES/GLESFunctions.h"
#include "PlatformDependent/Player/SurfaceLayer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Multisample framebuffer targets of the multisample extension.
const GLenum kReadFramebuffer = 0x8CA8;
const GLenum kDrawFramebuffer = 0x8CA9;

GLuint gScreenFramebuffer = 0;
bool gIsDiscardSupported = false;
bool gIsMultisampleSupported = false;
bool gIsPlayerStarted = false;
int (*gAntiAliasingProvider)() = nullptr;

bool HasExtension(const char* name)
{
    return IsNameInExtensionList(reinterpret_cast<const char*>(GetGLES().GetString(gl::EXTENSIONS)), name);
}

GLuint GenRenderbuffer()
{
    GLuint name = 0;
    GetGLES().GenRenderbuffersOES(1, &name);
    return name;
}

// Zeroing the name after deleting keeps a second destroy from deleting it again.
void DeleteRenderbuffer(GLuint& name)
{
    if (name)
        GetGLES().DeleteRenderbuffersOES(1, &name);
    name = 0;
}
} // namespace

unsigned int GetScreenFramebuffer()
{
    return gScreenFramebuffer;
}
bool IsDiscardSupported()
{
    return gIsDiscardSupported;
}
bool IsMultisampleSupported()
{
    return gIsMultisampleSupported;
}

void SetAntiAliasingProvider(int (*provider)())
{
    gAntiAliasingProvider = provider;
}
void SetPlayerStartedFlag(bool started)
{
    gIsPlayerStarted = started;
}
bool GetPlayerStartedFlag()
{
    return gIsPlayerStarted;
}
bool IsGLESVersionSupported(int version)
{
    return version == 1;
}

// Before the player has started the caller's default is returned; afterwards the provider's value
// is clamped to 0..4, with 0 when there is no provider. Example: 8 gives 4, -1 gives 0.
uint32_t GetDesiredMSAASamples(uint32_t defaultSamples)
{
    if (!gIsPlayerStarted)
        return defaultSamples;
    int samples = gAntiAliasingProvider ? gAntiAliasingProvider() : 0;
    return static_cast<uint32_t>(samples < 0 ? 0 : samples > 4 ? 4 : samples);
}

// Reads and prints at most one pending error per call.
void CheckGLError(const char* function, int line)
{
    GLenum error = GetGLES().GetError();
    if (error != gl::NO_ERROR)
        PrintConsole("OpenGLES error 0x%04X in %s:%i\n", error, function, line);
}

// Starts from a blank surface, so buffer names of an earlier surface in the same object are
// overwritten, not freed; the caller destroys an old surface first. The size is the layer's pixel
// size.
bool CreateWindowSurface(WindowSurface& surface, SurfaceLayer& layer, unsigned int colorFormat,
                         unsigned int depthFormat, uint32_t samples)
{
    GLESFunctions& gl = GetGLES();
    surface = WindowSurface();
    surface.colorFormat = colorFormat;
    surface.depthFormat = depthFormat;
    surface.samples = samples;
    surface.layer = &layer;
    surface.width = static_cast<float>(layer.GetPixelWidth());
    surface.height = static_cast<float>(layer.GetPixelHeight());
    surface.framebuffer = layer.GetFramebuffer();

    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, surface.framebuffer);
    // A window's own framebuffer (0) is always complete; an off-screen layer must be checked.
    if (surface.framebuffer != 0)
    {
        GLenum status = gl.CheckFramebufferStatusOES(gl::FRAMEBUFFER_OES);
        RETURN_IF(status != gl::FRAMEBUFFER_COMPLETE_OES, false,
                  "The screen's framebuffer is incomplete (status 0x%04X)", status);
    }
    gScreenFramebuffer = surface.framebuffer;

    // Each feature needs both the extension name and a loaded entry point.
    gIsDiscardSupported = HasExtension("GL_EXT_discard_framebuffer") && gl.DiscardFramebufferEXT;
    gIsMultisampleSupported = HasExtension("GL_APPLE_framebuffer_multisample") &&
                              gl.RenderbufferStorageMultisampleAPPLE && gl.ResolveMultisampleFramebufferAPPLE;
    // Without multisampling the count drops to 0, so the buffers are made single-sampled.
    if (!gIsMultisampleSupported)
        surface.samples = 0;

    // Returns true once the framebuffer check passes; trouble making the buffers is only printed
    // by CheckGLError.
    CreateSurfaceBuffers(surface);
    CheckGLError("CreateWindowSurface", 492);
    return true;
}

// Frees the previous buffers first, so it can rebuild after a sample-count change. A count below 2
// means drawing goes straight to the layer's framebuffer; otherwise a multisampled colour buffer
// and framebuffer are made and become the screen framebuffer.
void CreateSurfaceBuffers(WindowSurface& surface)
{
    GLESFunctions& gl = GetGLES();
    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, surface.framebuffer);
    gScreenFramebuffer = surface.framebuffer;
    DestroySurfaceBuffers(surface);
    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, surface.framebuffer);

    GLsizei width = static_cast<GLsizei>(surface.width);
    GLsizei height = static_cast<GLsizei>(surface.height);
    if (surface.samples < 2)
    {
        // Only an off-screen layer without depth can take a depth buffer of ours.
        bool layerHasDepth = !surface.layer || surface.layer->HasDepthBuffer();
        // The window's own framebuffer (0) takes no attachments, so it never gets a depth buffer
        // here.
        if (surface.depthFormat && !layerHasDepth && surface.framebuffer != 0)
        {
            surface.depthBuffer = GenRenderbuffer();
            gl.BindRenderbufferOES(gl::RENDERBUFFER_OES, surface.depthBuffer);
            gl.RenderbufferStorageOES(gl::RENDERBUFFER_OES, surface.depthFormat, width, height);
            gl.FramebufferRenderbufferOES(gl::FRAMEBUFFER_OES, gl::DEPTH_ATTACHMENT_OES, gl::RENDERBUFFER_OES,
                                          surface.depthBuffer);
        }
        return;
    }
    surface.msaaColorBuffer = GenRenderbuffer();
    gl.BindRenderbufferOES(gl::RENDERBUFFER_OES, surface.msaaColorBuffer);
    gl.RenderbufferStorageMultisampleAPPLE(gl::RENDERBUFFER_OES, static_cast<GLsizei>(surface.samples),
                                           surface.colorFormat, width, height);
    gl.GenFramebuffersOES(1, &surface.msaaFramebuffer);
    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, surface.msaaFramebuffer);
    gScreenFramebuffer = surface.msaaFramebuffer;
    gl.FramebufferRenderbufferOES(gl::FRAMEBUFFER_OES, gl::COLOR_ATTACHMENT0_OES, gl::RENDERBUFFER_OES,
                                  surface.msaaColorBuffer);
    if (surface.depthFormat)
    {
        surface.msaaDepthBuffer = GenRenderbuffer();
        gl.BindRenderbufferOES(gl::RENDERBUFFER_OES, surface.msaaDepthBuffer);
        // The multisampled depth is always 16-bit; depthFormat only decides whether one is made.
        gl.RenderbufferStorageMultisampleAPPLE(gl::RENDERBUFFER_OES, static_cast<GLsizei>(surface.samples),
                                               gl::DEPTH_COMPONENT16_OES, width, height);
        gl.FramebufferRenderbufferOES(gl::FRAMEBUFFER_OES, gl::DEPTH_ATTACHMENT_OES, gl::RENDERBUFFER_OES,
                                      surface.msaaDepthBuffer);
    }
}

void DestroySurfaceBuffers(WindowSurface& surface)
{
    DeleteRenderbuffer(surface.depthBuffer);
    DeleteRenderbuffer(surface.msaaDepthBuffer);
    DeleteRenderbuffer(surface.msaaColorBuffer);
    if (surface.msaaFramebuffer)
        GetGLES().DeleteFramebuffersOES(1, &surface.msaaFramebuffer);
    surface.msaaFramebuffer = 0;
}

void DestroyWindowSurface(WindowSurface& surface)
{
    // The layer's framebuffer belongs to the layer; only the buffers made here go.
    DestroySurfaceBuffers(surface);
    if (gScreenFramebuffer == surface.msaaFramebuffer || gScreenFramebuffer == surface.framebuffer)
        gScreenFramebuffer = 0;
    // With the layer pointer cleared, a later present prints a failed swap instead of reaching the
    // layer.
    surface.layer = nullptr;
}

// Resolves the multisampled image into the layer's framebuffer, discards what need not be kept,
// shows the layer, then prepares the next frame's target.
void PresentSurface(WindowSurface& surface)
{
    GLESFunctions& gl = GetGLES();
    bool isMultisampled = surface.samples >= 2 && gIsMultisampleSupported;
    if (isMultisampled)
    {
        gl.BindFramebufferOES(kReadFramebuffer, surface.msaaFramebuffer);
        gl.BindFramebufferOES(kDrawFramebuffer, surface.framebuffer);
        gl.ResolveMultisampleFramebufferAPPLE();
        CheckGLError("PresentSurface", 683);
    }
    if (gIsDiscardSupported)
    {
        // The tile memory need not be written back: depth, stencil and the multisampled colour are not reused.
        // A window's own framebuffer (name 0) takes buffer names, not attachment points (GL_INVALID_ENUM).
        bool isWindowFramebuffer = !isMultisampled && surface.framebuffer == 0;
        // At most three names: the multisampled colour, depth when a depth format is set, and
        // stencil always; they go from the multisample framebuffer when one is used, else from the
        // bound one.
        GLenum attachments[3];
        GLsizei count = 0;
        if (isMultisampled)
            attachments[count++] = gl::COLOR_ATTACHMENT0_OES;
        if (surface.depthFormat)
            attachments[count++] = isWindowFramebuffer ? gl::DEPTH_EXT : gl::DEPTH_ATTACHMENT_OES;
        attachments[count++] = isWindowFramebuffer ? gl::STENCIL_EXT : gl::STENCIL_ATTACHMENT_OES;
        gl.DiscardFramebufferEXT(isMultisampled ? kReadFramebuffer : gl::FRAMEBUFFER_OES, count, attachments);
    }
    CheckGLError("PresentSurface", 711);

    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, surface.framebuffer);
    // A null layer or a refused present only prints a message; the frame goes on.
    if (!surface.layer || !surface.layer->Present())
        PrintConsole("Failed to %s. Called from %s\n", "swap renderbuffer", "PresentSurface");

    // The wanted count is read every frame with default 0, so before the player starts
    // multisampling stays off. Example: a provider switching from 0 to 4 gets 4-sample buffers
    // after this present, and the next frame draws into them.
    if (gIsMultisampleSupported)
    {
        uint32_t desired = GetDesiredMSAASamples(0);
        if (desired != surface.samples)
        {
            surface.samples = desired;
            CreateSurfaceBuffers(surface);
        }
        // Binding the multisample framebuffer here is what makes the next frame's drawing land in
        // it.
        if (surface.samples >= 2)
        {
            gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, surface.msaaFramebuffer);
            gScreenFramebuffer = surface.msaaFramebuffer;
        }
        else
            gScreenFramebuffer = surface.framebuffer;
    }
}

// Resolves the surface's multisampled image into another framebuffer with the given colour and
// depth attached, a texture winning over a renderbuffer. Returns false without touching GL state
// when the surface is not multisampled or the target is one of its own framebuffers. The
// framebuffer binding found on entry is restored afterwards.
bool OxbelResolveMSAA(const WindowSurface& surface, unsigned int targetFramebuffer, unsigned int colorTexture,
                      unsigned int colorBuffer, unsigned int depthTexture, unsigned int depthBuffer)
{
    if (surface.samples < 2 || !gIsMultisampleSupported || targetFramebuffer == surface.framebuffer ||
        targetFramebuffer == surface.msaaFramebuffer)
        return false;
    GLESFunctions& gl = GetGLES();
    GLint previous = 0;
    gl.GetIntegerv(gl::FRAMEBUFFER_BINDING_OES, &previous);
    gl.BindFramebufferOES(kDrawFramebuffer, targetFramebuffer);
    if (colorTexture)
        gl.FramebufferTexture2DOES(kDrawFramebuffer, gl::COLOR_ATTACHMENT0_OES, gl::TEXTURE_2D, colorTexture, 0);
    else if (colorBuffer)
        gl.FramebufferRenderbufferOES(kDrawFramebuffer, gl::COLOR_ATTACHMENT0_OES, gl::RENDERBUFFER_OES, colorBuffer);
    if (depthTexture)
        gl.FramebufferTexture2DOES(kDrawFramebuffer, gl::DEPTH_ATTACHMENT_OES, gl::TEXTURE_2D, depthTexture, 0);
    else if (depthBuffer)
        gl.FramebufferRenderbufferOES(kDrawFramebuffer, gl::DEPTH_ATTACHMENT_OES, gl::RENDERBUFFER_OES, depthBuffer);
    gl.BindFramebufferOES(kReadFramebuffer, surface.msaaFramebuffer);
    gl.ResolveMultisampleFramebufferAPPLE();
    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, static_cast<GLuint>(previous));
    CheckGLError("OxbelResolveMSAA", 648);
    return true;
}

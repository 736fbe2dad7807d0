/*
 * Builds the off-screen screen framebuffer: an OES framebuffer with an RGB565 colour renderbuffer
 * and a 16-bit depth renderbuffer, all calls made through the real driver table. TryCreate first
 * releases anything it already holds, checks the size against the driver's limit, then creates and
 * attaches both buffers. It keeps the new objects only if the driver reports the framebuffer
 * complete. Destroy is shared by the destructor, by TryCreate's restart and by its failure path,
 * so any of them leaves the object empty.
 */
#include "Platform/GLES/GLESFramebuffer.h"

#include "Platform/GLES/GLESFunctions.h"
#include "Runtime/Utilities/Format.h"

GLESFramebuffer::~GLESFramebuffer()
{
    Destroy();
}

bool GLESFramebuffer::TryCreate(int width, int height, std::string* error)
{
    // Releasing first means a second TryCreate replaces the old objects rather than leaking their
    // names.
    Destroy();
    GLESFunctions& gl = GetRealGLES();
    GLint maxSize = 0;
    gl.GetIntegerv(gl::MAX_RENDERBUFFER_SIZE_OES, &maxSize);
    // A limit of 0 means the driver reported none, so only the lower bound applies; with a limit
    // of 2048, 320x480 passes while 0x480 and 4096x480 fail.
    if (width < 1 || height < 1 || (maxSize > 0 && (width > maxSize || height > maxSize)))
    {
        if (error)
            *error = Format("framebuffer size %dx%d must be between 1x1 and %dx%d", width, height, maxSize, maxSize);
        return false;
    }
    gl.GenFramebuffersOES(1, &m_Framebuffer);
    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, m_Framebuffer);
    gl.GenRenderbuffersOES(1, &m_ColorBuffer);
    gl.BindRenderbufferOES(gl::RENDERBUFFER_OES, m_ColorBuffer);
    gl.RenderbufferStorageOES(gl::RENDERBUFFER_OES, gl::RGB565_OES, width, height);
    gl.FramebufferRenderbufferOES(gl::FRAMEBUFFER_OES, gl::COLOR_ATTACHMENT0_OES, gl::RENDERBUFFER_OES, m_ColorBuffer);
    gl.GenRenderbuffersOES(1, &m_DepthBuffer);
    gl.BindRenderbufferOES(gl::RENDERBUFFER_OES, m_DepthBuffer);
    gl.RenderbufferStorageOES(gl::RENDERBUFFER_OES, gl::DEPTH_COMPONENT16_OES, width, height);
    gl.FramebufferRenderbufferOES(gl::FRAMEBUFFER_OES, gl::DEPTH_ATTACHMENT_OES, gl::RENDERBUFFER_OES, m_DepthBuffer);
    // The colour buffer stays bound: the device reads its format to pick the default render-texture format.
    gl.BindRenderbufferOES(gl::RENDERBUFFER_OES, m_ColorBuffer);
    // The check runs after both attachments, so a colour or depth format the driver rejects shows
    // up here.
    GLenum status = gl.CheckFramebufferStatusOES(gl::FRAMEBUFFER_OES);
    if (status != gl::FRAMEBUFFER_COMPLETE_OES)
    {
        if (error)
            *error = Format("framebuffer %dx%d (RGB565, depth 16) is incomplete: status 0x%04x", width, height, status);
        // Failure still deletes the three names just generated and unbinds, as the header
        // promises.
        Destroy();
        return false;
    }
    // The size is stored only on success, so GetWidth and GetHeight read 0 after any failure.
    m_Width = width;
    m_Height = height;
    return true;
}

void GLESFramebuffer::Destroy()
{
    // Nothing generated means no GL call at all, so the destructor of an unused object needs no
    // current context.
    if (m_Framebuffer == 0 && m_ColorBuffer == 0 && m_DepthBuffer == 0)
        return;
    GLESFunctions& gl = GetRealGLES();
    // Framebuffer 0 is bound once this returns, whichever framebuffer was bound before.
    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, 0);
    if (m_ColorBuffer)
        gl.DeleteRenderbuffersOES(1, &m_ColorBuffer);
    if (m_DepthBuffer)
        gl.DeleteRenderbuffersOES(1, &m_DepthBuffer);
    if (m_Framebuffer)
        gl.DeleteFramebuffersOES(1, &m_Framebuffer);
    m_Framebuffer = m_ColorBuffer = m_DepthBuffer = 0;
    m_Width = m_Height = 0;
}

#pragma once
#include <string>

#include "Platform/GLES/GLESConstants.h"

// An off-screen OES framebuffer object with an RGB565 colour render buffer and a 16-bit depth render buffer: the
// screen of headless runs. Owned by GLESContext; create and destroy it with its context current.
class GLESFramebuffer
{
public:
    GLESFramebuffer() = default;
    ~GLESFramebuffer();
    GLESFramebuffer(const GLESFramebuffer&) = delete;
    GLESFramebuffer& operator=(const GLESFramebuffer&) = delete;

    // Builds the framebuffer and leaves it bound. On failure returns false with the reason in `error` and
    // leaves nothing behind.
    bool TryCreate(int width, int height, std::string* error);
    void Destroy();

    GLuint GetName() const { return m_Framebuffer; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

private:
    GLuint m_Framebuffer = 0;
    GLuint m_ColorBuffer = 0;
    GLuint m_DepthBuffer = 0;
    int m_Width = 0;
    int m_Height = 0;
};

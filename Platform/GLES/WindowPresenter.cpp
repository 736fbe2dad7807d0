#include "Platform/GLES/WindowPresenter.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "Platform/AppKit/AppModal.h"
#include "Platform/AppKit/SdlLibrary.h"
#include "Platform/AppKit/WindowFit.h"
#include "Platform/GLES/ExtensionList.h"
#include "Platform/GLES/GLESFunctions.h"

namespace
{
// The engine names its textures by counting up from 1 without asking GL (GfxDevice::CreateTextureID), and the
// two contexts share their texture names: a name GL handed out could later be taken by one of the engine's. The
// picture's texture is named from the far end of the range instead.
const GLuint kPictureTexture = 0x7FFFFFF0;
const GLuint kViewTexture = 0x7FFFFFF1;
// A modal view's picture covers this share of the game's picture's width (at most this share of its height), and
// the game under it is darkened by this opacity of black.
const float kViewShare = 0.62F;
const float kViewHeightShare = 0.8F;
const float kViewDimming = 0.45F;

bool IsLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}

int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

// The window's size for an upright picture: the picture pixel for pixel, shrunk (keeping its shape) where the
// display's usable area is smaller.
void GetDefaultWindowSize(SDL_Window* window, int pictureWidth, int pictureHeight, int& width, int& height)
{
    const SdlLibrary& sdl = SdlLibrary::Get();
    width = pictureWidth;
    height = pictureHeight;
    int display = sdl.GetWindowDisplayIndex(window);
    SDL_Rect usable{};
    if (sdl.GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0 || usable.w < 1 || usable.h < 1)
        return;
    double scale =
        std::min({1.0, static_cast<double>(usable.w) / pictureWidth, static_cast<double>(usable.h) / pictureHeight});
    width = std::max(1, static_cast<int>(std::floor(pictureWidth * scale)));
    height = std::max(1, static_cast<int>(std::floor(pictureHeight * scale)));
}
} // namespace

WindowPresenter::~WindowPresenter() = default;

bool WindowPresenter::TryCreate(SDL_Window* window, void* engineContext, int surfaceWidth, int surfaceHeight,
                                std::string* error)
{
    const SdlLibrary& sdl = SdlLibrary::Get();
    m_Window = window;
    m_EngineContext = engineContext;
    m_SurfaceWidth = surfaceWidth;
    m_SurfaceHeight = surfaceHeight;
    GLESFunctions& gl = GetRealGLES();
    const char* extensions = reinterpret_cast<const char*>(gl.GetString(gl::EXTENSIONS));
    m_HasAnyTextureSize = IsNameInExtensionList(extensions, "GL_OES_texture_npot");
    m_TextureWidth = m_HasAnyTextureSize ? surfaceWidth : NextPowerOfTwo(surfaceWidth);
    m_TextureHeight = m_HasAnyTextureSize ? surfaceHeight : NextPowerOfTwo(surfaceHeight);

    // The texture lives in the engine's context, whose 2D binding of the active unit is kept.
    GLint bound = 0;
    gl.GetIntegerv(gl::TEXTURE_BINDING_2D, &bound);
    m_Texture = kPictureTexture;
    gl.BindTexture(gl::TEXTURE_2D, m_Texture);
    // Black where the picture does not reach (a power-of-two texture's margin).
    std::vector<uint8_t> black(static_cast<size_t>(m_TextureWidth) * static_cast<size_t>(m_TextureHeight) * 2, 0);
    gl.TexImage2D(gl::TEXTURE_2D, 0, gl::RGB, m_TextureWidth, m_TextureHeight, 0, gl::RGB, gl::UNSIGNED_SHORT_5_6_5,
                  black.data());
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
    gl.BindTexture(gl::TEXTURE_2D, static_cast<GLuint>(bound));
    if (gl.GetError() != gl::NO_ERROR)
    {
        if (error)
            *error = "the window's picture texture could not be made";
        return false;
    }

    sdl.GLSetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    m_PresentContext = sdl.GLCreateContext(window);
    sdl.GLSetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!m_PresentContext)
    {
        if (error)
            *error = std::string("SDL could not make the window's drawing context: ") + sdl.GetError();
        return false;
    }
    // SDL made the new context current: its state is set once here and only the picture changes later.
    gl.Disable(gl::DEPTH_TEST);
    gl.Disable(gl::DITHER);
    gl.Enable(gl::TEXTURE_2D);
    gl.TexEnvi(gl::TEXTURE_ENV, gl::TEXTURE_ENV_MODE, gl::REPLACE);
    gl.EnableClientState(gl::VERTEX_ARRAY);
    gl.EnableClientState(gl::TEXTURE_COORD_ARRAY);
    gl.ClearColor(0.0F, 0.0F, 0.0F, 1.0F);
    // The driver looks at the window's size again after each swap, not before the first: one swap while the
    // window is hidden makes the first picture follow the size the window is given before it.
    gl.Clear(gl::COLOR_BUFFER_BIT);
    sdl.GLSwapWindow(window);
    return sdl.GLMakeCurrent(window, static_cast<SDL_GLContext>(engineContext)) == 0;
}

void WindowPresenter::Destroy()
{
    if (m_Texture)
        GetRealGLES().DeleteTextures(1, &m_Texture);
    m_Texture = 0;
    if (m_ViewTexture)
        GetRealGLES().DeleteTextures(1, &m_ViewTexture);
    m_ViewTexture = 0;
    if (m_PresentContext)
        SdlLibrary::Get().GLDeleteContext(static_cast<SDL_GLContext>(m_PresentContext));
    m_PresentContext = nullptr;
}

void WindowPresenter::Present(unsigned int screenFramebuffer, int orientation)
{
    if (!m_PresentContext)
        return;
    CopyScreen(screenFramebuffer);
    if (orientation != m_ShownOrientation)
        ShapeWindow(orientation);
    const SdlLibrary& sdl = SdlLibrary::Get();
    sdl.GLMakeCurrent(m_Window, static_cast<SDL_GLContext>(m_PresentContext));
    DrawPicture(orientation);
    sdl.GLSwapWindow(m_Window);
    sdl.GLMakeCurrent(m_Window, static_cast<SDL_GLContext>(m_EngineContext));
}

void WindowPresenter::Redraw()
{
    if (!m_PresentContext || m_ShownOrientation == 0)
        return;
    const SdlLibrary& sdl = SdlLibrary::Get();
    sdl.GLMakeCurrent(m_Window, static_cast<SDL_GLContext>(m_PresentContext));
    DrawPicture(m_ShownOrientation);
    sdl.GLSwapWindow(m_Window);
    sdl.GLMakeCurrent(m_Window, static_cast<SDL_GLContext>(m_EngineContext));
}

// In the engine's context: the framebuffer and texture bindings it had are put back.
void WindowPresenter::CopyScreen(unsigned int screenFramebuffer)
{
    GLESFunctions& gl = GetRealGLES();
    GLint framebuffer = 0, texture = 0;
    gl.GetIntegerv(gl::FRAMEBUFFER_BINDING_OES, &framebuffer);
    gl.GetIntegerv(gl::TEXTURE_BINDING_2D, &texture);
    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, screenFramebuffer);
    gl.BindTexture(gl::TEXTURE_2D, m_Texture);
    gl.CopyTexSubImage2D(gl::TEXTURE_2D, 0, 0, 0, 0, 0, m_SurfaceWidth, m_SurfaceHeight);
    gl.BindTexture(gl::TEXTURE_2D, static_cast<GLuint>(texture));
    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, static_cast<GLuint>(framebuffer));
    // The other context samples the texture next: the copy must have reached it.
    gl.Flush();
}

// In the present context. The layout follows the drawable's size at this very frame, so a frame is never drawn
// for a size the window no longer has: SDL learns of a new size from the window system's events, which are
// fetched first (they stay queued for the application's loop).
void WindowPresenter::DrawPicture(int orientation)
{
    GLESFunctions& gl = GetRealGLES();
    const SdlLibrary& sdl = SdlLibrary::Get();
    sdl.PumpEvents();
    int drawableWidth = 0, drawableHeight = 0;
    sdl.GLGetDrawableSize(m_Window, &drawableWidth, &drawableHeight);
    gl.Viewport(0, 0, drawableWidth, drawableHeight);
    gl.Clear(gl::COLOR_BUFFER_BIT);
    WindowFit fit = WindowFit::Make(m_SurfaceWidth, m_SurfaceHeight, orientation, drawableWidth, drawableHeight);
    if (!fit.HasPicture())
        return;
    gl.Viewport(fit.x, drawableHeight - fit.y - fit.height, fit.width, fit.height);
    // Bound again each frame: a texture changed in another context is seen once it is bound anew.
    gl.BindTexture(gl::TEXTURE_2D, m_Texture);
    GLint filter = static_cast<GLint>(fit.isWholeScale ? gl::NEAREST : gl::LINEAR);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, filter);
    // The picture's corners as a strip (bottom left, bottom right, top left, top right) and the surface under them.
    static const GLfloat kCorners[] = {0.0F, 0.0F, 1.0F, 0.0F, 0.0F, 1.0F, 1.0F, 1.0F};
    GLfloat positions[8], coordinates[8];
    for (int i = 0; i < 4; ++i)
    {
        float s = 0.0F, t = 0.0F;
        WindowFit::UprightToSurface(orientation, kCorners[2 * i], kCorners[2 * i + 1], s, t);
        positions[2 * i] = kCorners[2 * i] * 2.0F - 1.0F;
        positions[2 * i + 1] = kCorners[2 * i + 1] * 2.0F - 1.0F;
        coordinates[2 * i] = s * static_cast<float>(m_SurfaceWidth) / static_cast<float>(m_TextureWidth);
        coordinates[2 * i + 1] = t * static_cast<float>(m_SurfaceHeight) / static_cast<float>(m_TextureHeight);
    }
    gl.VertexPointer(2, gl::FLOAT, 0, positions);
    gl.TexCoordPointer(2, gl::FLOAT, 0, coordinates);
    gl.DrawArrays(gl::TRIANGLE_STRIP, 0, 4);
    DrawModalView(fit.width, fit.height);
}

// In the present context, its viewport on the game's picture. The view's picture is uploaded once per view; the
// state the picture's drawing relies on is put back.
void WindowPresenter::DrawModalView(int pictureWidth, int pictureHeight)
{
    const AppModal& modal = AppModal::Shared();
    const AppModalView* view = modal.GetCurrentView();
    if (!view || view->picture.empty() || view->pictureWidth < 1 || view->pictureHeight < 1 ||
        view->picture.size() < static_cast<size_t>(view->pictureWidth) * view->pictureHeight * 4)
        return;
    GLESFunctions& gl = GetRealGLES();
    if (m_ViewShownCount != modal.GetShownCount())
    {
        int textureWidth = m_HasAnyTextureSize ? view->pictureWidth : NextPowerOfTwo(view->pictureWidth);
        int textureHeight = m_HasAnyTextureSize ? view->pictureHeight : NextPowerOfTwo(view->pictureHeight);
        m_ViewTexture = kViewTexture;
        gl.BindTexture(gl::TEXTURE_2D, m_ViewTexture);
        gl.TexImage2D(gl::TEXTURE_2D, 0, gl::RGBA, textureWidth, textureHeight, 0, gl::RGBA, gl::UNSIGNED_BYTE,
                      nullptr);
        gl.TexSubImage2D(gl::TEXTURE_2D, 0, 0, 0, view->pictureWidth, view->pictureHeight, gl::RGBA, gl::UNSIGNED_BYTE,
                         view->picture.data());
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, static_cast<GLint>(gl::LINEAR));
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, static_cast<GLint>(gl::LINEAR));
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
        m_ViewTextureRight = static_cast<float>(view->pictureWidth) / static_cast<float>(textureWidth);
        m_ViewTextureBottom = static_cast<float>(view->pictureHeight) / static_cast<float>(textureHeight);
        m_ViewShownCount = modal.GetShownCount();
    }
    gl.Enable(gl::BLEND);
    gl.BlendFunc(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA);

    // The game, dimmed.
    static const GLfloat kWhole[] = {-1.0F, -1.0F, 1.0F, -1.0F, -1.0F, 1.0F, 1.0F, 1.0F};
    gl.Disable(gl::TEXTURE_2D);
    gl.DisableClientState(gl::TEXTURE_COORD_ARRAY);
    gl.Color4f(0.0F, 0.0F, 0.0F, kViewDimming);
    gl.VertexPointer(2, gl::FLOAT, 0, kWhole);
    gl.DrawArrays(gl::TRIANGLE_STRIP, 0, 4);
    gl.Color4f(1.0F, 1.0F, 1.0F, 1.0F);
    gl.Enable(gl::TEXTURE_2D);
    gl.EnableClientState(gl::TEXTURE_COORD_ARRAY);

    // The view in the middle, keeping its shape; rows top first, so the texture's first row is the top.
    float width = kViewShare * static_cast<float>(pictureWidth);
    float height = width * static_cast<float>(view->pictureHeight) / static_cast<float>(view->pictureWidth);
    if (height > kViewHeightShare * static_cast<float>(pictureHeight))
    {
        height = kViewHeightShare * static_cast<float>(pictureHeight);
        width = height * static_cast<float>(view->pictureWidth) / static_cast<float>(view->pictureHeight);
    }
    const float x = width / static_cast<float>(pictureWidth), y = height / static_cast<float>(pictureHeight);
    const GLfloat positions[] = {-x, -y, x, -y, -x, y, x, y};
    const GLfloat coordinates[] = {
        0.0F, m_ViewTextureBottom, m_ViewTextureRight, m_ViewTextureBottom, 0.0F, 0.0F, m_ViewTextureRight, 0.0F};
    gl.BindTexture(gl::TEXTURE_2D, m_ViewTexture);
    gl.VertexPointer(2, gl::FLOAT, 0, positions);
    gl.TexCoordPointer(2, gl::FLOAT, 0, coordinates);
    gl.DrawArrays(gl::TRIANGLE_STRIP, 0, 4);
    gl.Disable(gl::BLEND);
}

// Before the first picture the window is hidden; it opens shaped for the orientation. Later a turn between
// portrait and landscape gives a free window the new shape; full screen and maximised windows keep their size.
void WindowPresenter::ShapeWindow(int orientation)
{
    const SdlLibrary& sdl = SdlLibrary::Get();
    bool isFirst = m_ShownOrientation == 0;
    bool turnsShape = isFirst || IsLandscape(orientation) != IsLandscape(m_ShownOrientation);
    bool isFree = (sdl.GetWindowFlags(m_Window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0;
    if (turnsShape && isFree)
    {
        int pictureWidth = 0, pictureHeight = 0, width = 0, height = 0;
        WindowFit::GetUprightSize(m_SurfaceWidth, m_SurfaceHeight, orientation, pictureWidth, pictureHeight);
        GetDefaultWindowSize(m_Window, pictureWidth, pictureHeight, width, height);
        sdl.SetWindowSize(m_Window, width, height);
        // The window system answers with the size it gave (a window manager may give another); the picture is
        // drawn for that one.
        int shownWidth = 0, shownHeight = 0;
        for (int wait = 0; wait < 50; ++wait, std::this_thread::sleep_for(std::chrono::milliseconds(2)))
        {
            sdl.PumpEvents();
            sdl.GetWindowSize(m_Window, &shownWidth, &shownHeight);
            if (shownWidth == width && shownHeight == height)
                break;
        }
        // The window was placed for the size it was made with, which may be the other shape: a landscape window
        // would keep a portrait window's place, partly off the display.
        if (isFirst)
        {
            const int display = std::max(0, sdl.GetWindowDisplayIndex(m_Window));
            sdl.SetWindowPosition(m_Window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        }
    }
    if (isFirst)
        sdl.ShowWindow(m_Window);
    m_ShownOrientation = orientation;
}

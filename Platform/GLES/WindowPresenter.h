#pragma once
#include <string>

struct SDL_Window;

// Shows the screen of a windowed context in its SDL window: the finished screen is copied into a texture shared
// with a second context of its own, which draws it turned upright for the interface orientation and fitted into
// the window between black bars (WindowFit). The engine's context keeps all its GL state; only the copy runs in
// it. The window opens hidden and is shown, shaped for the orientation, with the first picture; when the
// orientation changes between portrait and landscape, a window that is neither full screen nor maximised turns
// its shape too. A modal view of the platform that has a picture (a package's screen) is drawn over the picture,
// which it dims, while it is up. Owned by GLESContext; main thread.
class WindowPresenter
{
public:
    WindowPresenter() = default;
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // With the engine's context (engineContext, an SDL GL context) current on window. False with the reason.
    bool TryCreate(SDL_Window* window, void* engineContext, int surfaceWidth, int surfaceHeight, std::string* error);
    // With the engine's context current.
    void Destroy();
    // Shows the finished screen held by screenFramebuffer (of the engine's context, which is current before and
    // after) for the interface orientation (1 to 4).
    void Present(unsigned int screenFramebuffer, int orientation);
    // Shows the last screen again, with the modal view that is up now: a view comes up or closes while the player
    // it paused presents nothing. With the engine's context current before and after.
    void Redraw();

private:
    void CopyScreen(unsigned int screenFramebuffer);
    void DrawPicture(int orientation);
    void DrawModalView(int pictureWidth, int pictureHeight);
    void ShapeWindow(int orientation);

    SDL_Window* m_Window = nullptr;
    void* m_EngineContext = nullptr;
    void* m_PresentContext = nullptr;
    unsigned int m_Texture = 0;
    int m_SurfaceWidth = 0;
    int m_SurfaceHeight = 0;
    int m_TextureWidth = 0;
    int m_TextureHeight = 0;
    int m_ShownOrientation = 0; // 0 until the window is shown
    bool m_HasAnyTextureSize = false;
    unsigned int m_ViewTexture = 0; // the modal view's picture, once one was shown
    int m_ViewShownCount = -1;      // the view whose picture the texture holds (AppModal::GetShownCount)
    float m_ViewTextureRight = 0.0F;
    float m_ViewTextureBottom = 0.0F;
};

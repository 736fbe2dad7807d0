#pragma once

#include <memory>

class BuildSettings;
class Camera;
class GLESContext;
class GfxDevice;
class TimeManager;

// A headless GL context with the classes and managers a scene needs to be drawn by a camera: the rendering
// benchmarks build their scene on it and draw it frame by frame. It installs the device and the managers for the
// whole process, so a benchmark keeps one, in a static.
class HeadlessRenderFixture
{
public:
    HeadlessRenderFixture(int width, int height);
    ~HeadlessRenderFixture();

    // False when no headless GL context could be made (the reason is printed); nothing else may be called then.
    bool IsReady() const { return m_Context != nullptr; }

    // One frame through the camera: the renderers' update, the scene's visibility sweep, cull, render, and a
    // read-back of one pixel so the rasterizer has finished.
    void DrawFrame(Camera& camera);

    GfxDevice& GetDevice() { return *m_Device; }
    BuildSettings& GetBuildSettings() { return *m_BuildSettings; }

private:
    std::unique_ptr<GLESContext> m_Context;
    std::unique_ptr<GfxDevice> m_Device;
    TimeManager* m_Time = nullptr;
    BuildSettings* m_BuildSettings = nullptr;
    int m_Width;
    int m_Height;
};

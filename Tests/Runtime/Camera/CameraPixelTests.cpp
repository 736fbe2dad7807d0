/*
 * Renders two cameras into a real headless GLES context and checks actual pixels. A depth-0 camera
 * clears the whole 480 x 320 frame blue and a depth-1 camera clears its lower-right quarter red.
 * Both a device read-back and a PNG screenshot must show this. The screenshot goes under a
 * temporary home's Documents folder that the test deletes at the end, and two queued requests
 * leave only the second file. Teardown unsets each global the test set before releasing what it
 * owned.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "Platform/AppKit/AppPaths.h"
#include "Platform/GLES/GLESContext.h"
#include "Platform/ImageKit/ImageCodecs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
namespace fs = std::filesystem;
constexpr int kWidth = 480, kHeight = 320;

std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that fails to open gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Red, green and blue of a pixel of bottom-up RGBA or ARGB rows.
std::vector<int> Colour(const std::vector<uint8_t>& pixels, int x, int y, int first)
{
    // Each row is kWidth pixels of 4 bytes; first is 0 for RGBA and 1 to skip alpha in ARGB. E.g.
    // (100, 200) in RGBA starts at byte (200 * 480 + 100) * 4 = 384400.
    const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * kWidth + x) * 4 + first;
    return {p[0], p[1], p[2]};
}
} // namespace

// Two cameras clear a headless 480 x 320 frame to their colours; a screenshot of it is written as PNG.
TEST(CameraPixels, TwoCamerasClearTheirViewportsAndTheScreenshotKeepsThem)
{
    SetUpCameraTestEngine();
    std::string error;
    std::unique_ptr<GLESContext> context = GLESContext::CreateHeadless(kWidth, kHeight, &error);
    ASSERT_NE(context, nullptr) << error;
    GetGraphicsCaps() = GfxCaps();
    std::unique_ptr<GfxDevice> device(GfxDevice::Create());
    SetGfxDevice(device.get());
    auto* renderManager =
        static_cast<RenderManager*>(Produce(ClassID(RenderManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kRenderManagerSlot, renderManager);
    renderManager->SetWindowRect(Rectf(0, 0, kWidth, kHeight));
    // The process ID keeps concurrent runs of the binary from sharing one folder.
    const fs::path home = fs::temp_directory_path() / ("oxbel-camera-" + std::to_string(getpid()));
    fs::create_directories(home / "Documents");
    AppPaths::SetHomePath(home.string());

    GameObject& back = MakeCameraObject("Back", 0);
    CameraOf(back).SetClearFlags(Camera::kClearSolidColor);
    CameraOf(back).SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
    GameObject& inset = MakeCameraObject("Inset", 1);
    CameraOf(inset).SetClearFlags(Camera::kClearSolidColor);
    CameraOf(inset).SetBackgroundColor(ColorRGBAf(1, 0, 0, 1));
    // Normalized x 0.5, y 0, half width and half height: pixels 240..479 by 0..159, counted from
    // the bottom row.
    CameraOf(inset).SetNormalizedViewportRect(Rectf(0.5F, 0, 0.5F, 0.5F));
    renderManager->RenderCameras();

    std::vector<uint8_t> rgba(kWidth * kHeight * 4);
    ASSERT_TRUE(device->ReadPixels(0, 0, kWidth, kHeight, rgba.data()));
    EXPECT_EQ(Colour(rgba, 100, 200, 0), std::vector<int>({0, 0, 255}));
    EXPECT_EQ(Colour(rgba, 400, 50, 0), std::vector<int>({255, 0, 0}));
    // x 239 is one pixel left of the inset's edge at 240, so any overreach of the red clear would
    // show here.
    EXPECT_EQ(Colour(rgba, 239, 159, 0), std::vector<int>({0, 0, 255})) << "just outside the inset";

    LogCapture log;
    ASSERT_TRUE(QueueScreenshot("first.png"));
    ASSERT_TRUE(QueueScreenshot("second.png"));
    ProcessPendingScreenshot();
    EXPECT_EQ(log.Count(), 0u) << (log.Count() ? log.Entries()[0].message : "");
    EXPECT_FALSE(fs::exists(home / "Documents" / "first.png")) << "a second request replaces the first";
    const std::vector<uint8_t> png = ReadFile(home / "Documents" / "second.png");
    std::vector<uint8_t> argb;
    // The size callback hands over a buffer only for a 480 x 320 image and returns null for any
    // other size.
    ASSERT_TRUE(DecodePNG(png.data(), png.size(),
                          [&](int width, int height)
                          {
                              argb.resize(static_cast<size_t>(width) * height * 4);
                              return width == kWidth && height == kHeight ? argb.data() : nullptr;
                          }));
    // Offset 1 skips alpha; the same coordinates as the read-back must give the same colours, so
    // the decoded rows keep the read-back's order.
    EXPECT_EQ(Colour(argb, 100, 200, 1), std::vector<int>({0, 0, 255}));
    EXPECT_EQ(Colour(argb, 400, 50, 1), std::vector<int>({255, 0, 0}));

    DestroyGameObjectHierarchy(back);
    DestroyGameObjectHierarchy(inset);
    SetManagerPtrInContext(kRenderManagerSlot, nullptr);
    DestroySingleObject(renderManager);
    SetGfxDevice(nullptr);
    device.reset();
    ResetRenderSurfacesGLES();
    GetGraphicsCaps() = GfxCaps();
    context.reset();
    fs::remove_all(home);
}

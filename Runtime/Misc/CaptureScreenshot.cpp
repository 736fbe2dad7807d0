// Takes screenshots and reads the window back as upright RGB. QueueScreenshot checks a name and
// stores its full path in gPendingPath, and ProcessPendingScreenshot, run by the frame loop, takes
// that path, reads the window back and writes a PNG. ReadWindowPixels is shared with
// ReadScreenPixelsUpright. It reads the whole GL surface as RGBA32 and maps each upright window
// pixel to its surface pixel through WindowToSurface, so turned orientations still come out
// upright. Only one request can be pending at a time.
#define OXBEL_LOG_FILE "Runtime/Misc/CaptureScreenshot"
#include "Runtime/Misc/CaptureScreenshot.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "Platform/AppKit/WindowFit.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/UserFolders.h"

namespace
{
// Full path of the single pending request; an empty optional means there is nothing to write.
std::optional<std::string> gPendingPath;

// A relative name whose parts never go up: it stays inside the folder it is joined to.
bool StaysInsideFolder(const std::string& name)
{
    if (name.empty() || name[0] == '/')
        return false;
    // Each part between slashes is compared whole, so "a..b" and "..." pass while "shots/../x.png"
    // fails at its second part. A trailing slash leaves an empty last part at start == size, which
    // the <= bound still visits.
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// The GL surface keeps its portrait layout and the device turns the picture into it by the screen orientation
// (its projection rotation): a pixel (x, y) of the upright W x H picture (origin bottom left) lies at these surface
// coordinates. A desktop window turns the surface the same way (WindowFit).
void WindowToSurface(int orientation, int x, int y, int width, int height, int surfaceWidth, int surfaceHeight,
                     int& surfaceX, int& surfaceY)
{
    float s = 0.0F, t = 0.0F;
    // Samples the pixel centre: (x + 0.5) / width maps the upright picture into 0..1 before the
    // orientation turn is applied.
    WindowFit::UprightToSurface(orientation, (static_cast<float>(x) + 0.5F) / static_cast<float>(width),
                                (static_cast<float>(y) + 0.5F) / static_cast<float>(height), s, t);
    // The clamp stops a coordinate of exactly 1.0 from indexing one past the last column or row.
    surfaceX = std::min(surfaceWidth - 1, static_cast<int>(s * static_cast<float>(surfaceWidth)));
    surfaceY = std::min(surfaceHeight - 1, static_cast<int>(t * static_cast<float>(surfaceHeight)));
}

// The window's pixels as RGB24, bottom row first; false when they cannot be read.
bool ReadWindowPixels(const Rectf& window, Image& rgb)
{
    const int width = static_cast<int>(window.width), height = static_cast<int>(window.height);
    const int orientation = GetScreenManager().GetScreenOrientation();
    // For orientation 3 or 4 the surface is the window with width and height swapped, e.g. a 960 x
    // 640 window reads a 640 x 960 surface.
    const bool isTurned = orientation == 3 || orientation == 4;
    const int surfaceWidth = isTurned ? height : width, surfaceHeight = isTurned ? width : height;
    Image surface(surfaceWidth, surfaceHeight, kTexFormatRGBA32);
    // A missing buffer, no device or a failed read-back returns false before any pixel is copied.
    if (!surface.GetImageData() || !rgb.GetImageData() || !IsGfxDevice() ||
        !GetGfxDevice().ReadPixels(0, 0, surfaceWidth, surfaceHeight, surface.GetImageData()))
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            int surfaceX, surfaceY;
            WindowToSurface(orientation, x, y, width, height, surfaceWidth, surfaceHeight, surfaceX, surfaceY);
            // Takes the first three bytes of each RGBA32 surface pixel, so alpha is dropped.
            memcpy(rgb.GetRowPtr(y) + x * 3, surface.GetRowPtr(surfaceY) + surfaceX * 4, 3);
        }
    return true;
}
} // namespace

bool QueueScreenshot(const std::string& fileName)
{
    RETURN_IF(!StaysInsideFolder(fileName), false,
              "Screenshot name '%s' must be a path inside the documents folder (no '..', not absolute)",
              fileName.c_str());
    gPendingPath = GetDocumentsFolder() + "/" + fileName;
    return true;
}

static Rectf FullWindowRect()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager ? manager->GetFullWindowRect() : Rectf();
}

void ProcessPendingScreenshot()
{
    if (!gPendingPath)
        return;
    // The request is taken and cleared before the capture, so a failed read or write is reported
    // once and not retried on the next frame.
    const std::string path = *gPendingPath;
    gPendingPath.reset();
    const Rectf window = FullWindowRect();
    Image image(static_cast<int>(window.width), static_cast<int>(window.height), kTexFormatRGB24);
    if (!ReadWindowPixels(window, image))
    {
        ErrorString("Failed to capture screen shot");
        return;
    }
    if (!EncodeImageToPNGFile(image, path))
        ErrorString("Failed to store screen shot");
}

bool ReadScreenPixelsUpright(std::vector<uint8_t>& rgb, int& width, int& height)
{
    const Rectf window = FullWindowRect();
    width = static_cast<int>(window.width);
    height = static_cast<int>(window.height);
    // A zero or negative window size returns false, and width and height have still been written.
    if (width <= 0 || height <= 0)
        return false;
    Image image(width, height, kTexFormatRGB24);
    if (!ReadWindowPixels(window, image))
        return false;
    // Rows are copied one at a time through GetRowPtr, so the output rows lie exactly width * 3
    // bytes apart.
    rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        memcpy(&rgb[static_cast<size_t>(y) * static_cast<size_t>(width) * 3], image.GetRowPtr(y),
               static_cast<size_t>(width) * 3);
    return true;
}

// Feeds arbitrary bytes to the visibility-data decoder, then asks every query of whatever decoded: cells of points
// around and inside the bounds, the visible objects of each cell and boxes across the object regions.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Camera/VisibilityData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VisibilityData visibility;
    if (!visibility.Decode(data, size))
        return 0;
    std::vector<int> objects;
    for (int step = -4; step <= 4; ++step)
    {
        const float at = static_cast<float>(step) * 2.5F;
        const int cell = visibility.FindCell(Vector3f(at, at * 0.5F, -at));
        visibility.CountVisibleObjects(cell);
        visibility.GetVisibleObjects(cell, objects);
        visibility.IsBoxVisible(cell, Vector3f(at - 1, at - 1, at - 1), Vector3f(at + 1, at + 1, at + 1));
        visibility.IsBoxVisible(step + 4, Vector3f(-1, -1, -1), Vector3f(1, 1, 1));
        visibility.IsVisible(step + 4, step + 4);
    }
    return 0;
}

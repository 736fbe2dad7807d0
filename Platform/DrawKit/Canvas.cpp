/*
 * Fills a shape one pixel row at a time with supersampling. Fill casts samples horizontal lines
 * through each row inside the shape's bounds, and FindCrossings finds where each line meets the
 * contour edges. The spans where the running winding is not zero mark sample columns as covered,
 * and each covered sample adds 1/(samples²) to its pixel's coverage. The paint, taken at the pixel
 * centre, is then blended over the pixel by that share.
 */
#include "Platform/DrawKit/Canvas.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Crossing
{
    float x;
    int winding;
};

// Where the contours cross the horizontal line at y, with the direction of each crossing edge.
void FindCrossings(const Shape& shape, float y, std::vector<Crossing>& crossings)
{
    crossings.clear();
    for (const Shape::Contour& contour : shape.GetContours())
        for (size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++)
        {
            const Point& a = contour[j];
            const Point& b = contour[i];
            // Half-open in y, so a line through a vertex counts the vertex once.
            if ((a.y <= y) == (b.y <= y))
                continue;
            // The divisor is never zero, because the check above puts a and b on opposite sides of
            // y.
            float t = (y - a.y) / (b.y - a.y);
            crossings.push_back({a.x + (b.x - a.x) * t, b.y > a.y ? 1 : -1});
        }
    // Ties at one x are ordered by winding so that the order never depends on the sort; the
    // zero-width span between them covers no sample either way.
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& p, const Crossing& q) { return p.x < q.x || (p.x == q.x && p.winding < q.winding); });
}
} // namespace

void Canvas::Fill(const Shape& shape, const Paint& paint)
{
    float minX, minY, maxX, maxY;
    if (!shape.GetBounds(minX, minY, maxX, maxY))
        return;
    const int width = m_Image.GetWidth();
    // The inclusive pixel range of the bounds, clipped to the image. A maxX of exactly 10.0 gives
    // lastX 10, and that pixel's zero coverage is skipped below.
    const int firstX = std::max(0, static_cast<int>(std::floor(minX)));
    const int lastX = std::min(width - 1, static_cast<int>(std::ceil(maxX)));
    const int firstY = std::max(0, static_cast<int>(std::floor(minY)));
    const int lastY = std::min(m_Image.GetHeight() - 1, static_cast<int>(std::ceil(maxY)));
    if (firstX > lastX || firstY > lastY)
        return;

    const int samples = m_Samples;
    const float sampleShare = 1.0F / static_cast<float>(samples * samples);
    std::vector<float> coverage(static_cast<size_t>(lastX - firstX + 1));
    std::vector<Crossing> crossings;
    for (int y = firstY; y <= lastY; ++y)
    {
        std::fill(coverage.begin(), coverage.end(), 0.0F);
        for (int row = 0; row < samples; ++row)
        {
            // Sample lines run through the centres of sub-rows: with 4 samples, row 7 is probed at
            // 7.125, 7.375, 7.625 and 7.875.
            FindCrossings(shape, y + (row + 0.5F) / samples, crossings);
            int winding = 0;
            // Spans run from one crossing to the next, so the last crossing only closes the final
            // span.
            for (size_t i = 0; i + 1 < crossings.size(); ++i)
            {
                winding += crossings[i].winding;
                if (winding == 0)
                    continue;
                // Sample columns k (global, at (k + 0.5) / samples) inside [x0, x1).
                long first = std::lround(std::ceil(crossings[i].x * samples - 0.5F));
                long last = std::lround(std::ceil(crossings[i + 1].x * samples - 0.5F));
                // Limits the columns to the clipped pixel range, so k / samples - firstX stays
                // inside coverage.
                first = std::max(first, static_cast<long>(firstX) * samples);
                last = std::min(last, static_cast<long>(lastX + 1) * samples);
                for (long k = first; k < last; ++k)
                    coverage[static_cast<size_t>(k / samples - firstX)] += sampleShare;
            }
        }
        for (int x = firstX; x <= lastX; ++x)
        {
            float share = coverage[static_cast<size_t>(x - firstX)];
            // Pixels with no covered sample are left untouched; the cap holds the float sum of the
            // sample shares to 1.
            if (share > 0.0F)
                m_Image.BlendOver(x, y, paint.ColorAt(x + 0.5F, y + 0.5F), std::min(share, 1.0F));
        }
    }
}

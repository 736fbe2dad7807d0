#pragma once
#include "Platform/DrawKit/Paint.h"
#include "Platform/DrawKit/RgbaImage.h"
#include "Platform/DrawKit/Shape.h"

// Fills shapes into an image with anti-aliased edges: each pixel's coverage is the share of a grid of
// samples x samples points inside the shape, and the paint is blended over the pixel by that share. The result
// depends only on the inputs, so equal recipes give equal bytes.
class Canvas
{
public:
    explicit Canvas(RgbaImage& image, int samples = 4) : m_Image(image), m_Samples(samples < 1 ? 1 : samples) {}

    void Fill(const Shape& shape, const Paint& paint);
    RgbaImage& GetImage() { return m_Image; }

private:
    RgbaImage& m_Image;
    int m_Samples;
};

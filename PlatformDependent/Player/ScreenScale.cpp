/*
 * Keeps the screen scale in one file-level value, 1 until SetScreenScale stores another.
 */
#include "PlatformDependent/Player/ScreenScale.h"

static float gScreenScale = 1.0F;

void SetScreenScale(float scale)
{
    gScreenScale = scale;
}
float GetScreenScale()
{
    return gScreenScale;
}

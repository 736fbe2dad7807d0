#pragma once

// Pixels per window point of the GL surface: set when the surface is made, read by the touch input to turn
// window points into screen pixels. 1 until set. Main thread.
void SetScreenScale(float scale);
float GetScreenScale();

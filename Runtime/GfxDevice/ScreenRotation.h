#pragma once
#include "Runtime/Math/Matrix4x4f.h"

// A projection as the device loads it into GL: turned a quarter or half about the view axis for the screen
// orientation while the screen is the target (the GL surface keeps its portrait layout), unchanged while a
// render texture is.
Matrix4x4f RotateProjectionForScreen(const Matrix4x4f& projection);

#pragma once
#include <string>

#include "Runtime/Camera/Culler.h"

class Camera;
class Shader;

// Draws a camera's visible renderers with another shader: each (renderer, material slot) whose shader carries the
// tag is drawn with every pass of the replacement shader's first subshader that has the same tag value, using the
// material's properties (an empty tag draws everything with the first subshader). Items are drawn by subshader,
// nearest first; lights, lightmaps and camera renderables take no part. Main thread only.
namespace ReplacementRenderLoop
{
void Render(Camera& camera, const VisibleRecordList& visible, Shader& replacementShader, const std::string& tag);
}

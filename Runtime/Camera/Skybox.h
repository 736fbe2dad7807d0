#pragma once

class Camera;
class Material;

// The skybox: six textured faces of a cube (or one quad for a one-pass skybox shader) around the camera,
// pushed to the far end of the depth range. Drawn by the vertex-lit loop between opaque and transparent objects
// when the camera clears with its skybox. Main thread only.

// The render settings' skybox material; null when the level has none.
Material* GetSkyboxMaterial();
// Draws the skybox of the render settings when the camera clears with the skybox (clear flags 1).
void RenderSkybox(Camera& camera);
// Draws a skybox material around the camera.
void RenderSkyboxMaterial(Material& material, Camera& camera);

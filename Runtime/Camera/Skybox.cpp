/*
 * Draws the render settings' skybox material around a camera. A six-pass shader gets one cube face
 * per pass, centred on the camera; any other shader draws pass 0 on a single face in view space. A
 * projection with pinned depth entries replaces the device's for the draw, and the world, view and
 * projection matrices are put back afterwards.
 */
#include "Runtime/Camera/Skybox.h"

#include <cstring>

#include "External/shaderkit/Library/IntShader.h"
#include "External/shaderkit/Library/SubShader.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
struct SkyVertex
{
    // Position, then first texture coordinate: the two channels the face is drawn with.
    float x, y, z, u, v;
};

// The faces of the cube [-1, 1]^3 in drawing order (+z, -z, +x, -x, +y, -y), four corners each.
const SkyVertex kFaces[6][4] = {
    {{-1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0}},
    {{1, 1, -1, 0, 1}, {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0}},
    {{1, 1, 1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}, {1, -1, 1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, 1, 1, 1, 0}, {-1, 1, 1, 0, 0}},
    {{-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1}, {1, -1, -1, 1, 0}, {-1, -1, -1, 0, 0}},
};
const int kSingleQuadFace = 1;

// One face as a quad of positions and first texture coordinates through the dynamic buffer.
void DrawFace(int face, Material& material, Shader& shader, int pass)
{
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
    // Four vertices and no indices; when the dynamic buffer gives no chunk, the face is skipped.
    if (!vbo.GetChunk(mask, 4, 0, kPrimitiveQuads, &vertices, &indices))
        return;
    // One face is 4 × 5 floats, 80 bytes.
    memcpy(vertices, kFaces[face], sizeof(kFaces[face]));
    vbo.ReleaseChunk(4, 0);
    // A pass that cannot be set leaves the chunk undrawn.
    if (const VertexChannelMap* channels = material.SetPassWithShader(pass, &shader, 0))
        vbo.DrawChunk(ChannelAssigns::FromChannelMap(*channels), 2);
}

// The camera's projection with the far end pinned: depth lands just inside the far plane wherever the cube is.
Matrix4x4f SkyboxProjection(const Camera& camera)
{
    Matrix4x4f projection;
    // An orthographic camera gets identity as the base before the entries below are set.
    if (camera.IsOrthographic())
        projection.SetIdentity();
    else
        projection = camera.CalculateProjectionMatrix(0.01F * camera.GetNear());
    projection.Get(2, 2) = -0.999999F;
    projection.Get(3, 2) = -1.0F;
    projection.Get(2, 3) = 0.01F * camera.GetNear() * -1.999999F;
    return projection;
}
} // namespace

Material* GetSkyboxMaterial()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings ? settings->GetSkyboxMaterial() : nullptr;
}

void RenderSkybox(Camera& camera)
{
    Material* material = GetSkyboxMaterial();
    if (camera.GetClearFlags() == 1 && material)
        RenderSkyboxMaterial(*material, camera);
}

void RenderSkyboxMaterial(Material& material, Camera& camera)
{
    GfxDevice& device = GetGfxDevice();
    Shader& shader = *material.GetShader();
    const Matrix4x4f savedWorld = device.GetWorldMatrix(), savedView = device.GetViewMatrix(),
                     savedProjection = device.GetProjectionMatrix();
    device.SetProjectionMatrix(SkyboxProjection(camera));
    // The cube's half size is ten times the far distance: a far distance of 1000 makes it 10000.
    const float size = 10.0F * camera.GetFar();
    Matrix4x4f world;
    world.SetScale(Vector3f(size, size, size));
    const ShaderKit::IntShader& runtime = *shader.GetRuntimeShader();
    // One pass per face needs exactly six passes in the first subshader.
    if (runtime.GetSubShaderCount() > 0 && runtime.GetSubShader(0).GetPassCount() == 6)
    {
        // The cube follows the camera's position but keeps the camera's view, so it turns with the
        // camera.
        world.SetPosition(camera.GetPosition());
        device.SetWorldMatrix(world);
        for (int face = 0; face < 6; ++face)
            DrawFace(face, material, shader, face);
    }
    else
    {
        // An identity view draws the -z face in view space, so it ignores the camera's rotation.
        device.SetViewMatrix(Matrix4x4f::identity);
        device.SetWorldMatrix(world);
        DrawFace(kSingleQuadFace, material, shader, 0);
    }
    // Later draws of the loop see the matrices they had before.
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

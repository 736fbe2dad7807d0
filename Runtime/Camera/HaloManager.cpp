#include "Runtime/Camera/HaloManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

OXBEL_IMPLEMENT_CLASS(HaloManager)

namespace
{
// One material for all halo managers for the whole run, made on first use.
int gHaloMaterialID = 0;

Material* GetHaloMaterial()
{
    return gHaloMaterialID ? dynamic_cast<Material*>(InstanceIDToObject(gHaloMaterialID)) : nullptr;
}

static_assert(sizeof(HaloManager::Vertex) == 24, "halo vertices are 24 bytes");
typedef HaloManager::Vertex HaloVertex;
const uint32_t kHaloChannels = 13; // vertex, colour, texcoord

// A fan of eight triangles around a raised centre, as one strip whose repeated centres join consecutive halos.
HaloVertex* WriteHalo(HaloVertex* out, const Vector3f& v, float e, float zc, ColorRGBA32 color)
{
    const HaloVertex centre{Vector3f(v.x, v.y, zc), color, 0.5F, 0.5F};
    const float rim[8][4] = {{-e, 0, 0, 0.5F}, {-e, -e, 0, 0}, {0, -e, 0.5F, 0}, {e, -e, 1, 0},
                             {e, 0, 1, 0.5F},  {e, e, 1, 1},   {0, e, 0.5F, 1},  {-e, e, 0, 1}};
    *out++ = centre;
    for (int i = 0; i <= 8; ++i)
    {
        const float* r = rim[i % 8];
        *out++ = centre;
        *out++ = HaloVertex{Vector3f(v.x + r[0], v.y + r[1], v.z), color, r[2], r[3]};
    }
    *out++ = centre;
    *out++ = centre;
    return out;
}
} // namespace

HaloManager::~HaloManager()
{
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->RemoveCameraRenderable(this);
}

void HaloManager::DidLoad(int mode)
{
    Super::DidLoad(mode);
    if (RenderManager* renderManager = GetRenderManagerPtr())
    {
        renderManager->RemoveCameraRenderable(this);
        renderManager->AddCameraRenderable(this, kRenderQueue);
    }
    if (GetHaloMaterial())
        return;
    // Without the built-in shader there is no material, and halos are not drawn.
    Shader* shader =
        dynamic_cast<Shader*>(GetBuiltinResourceManager().GetResource(ClassID(Shader), "Internal-Halo.shader"));
    if (!shader)
        return;
    gHaloMaterialID = Material::CreateMaterial(*shader, kHiddenEngineInternal)->GetInstanceID();
}

int HaloManager::AddHalo()
{
    Halo halo;
    halo.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(halo);
    return halo.handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t layerMask)
{
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(), [handle](const Halo& h) { return h.handle == handle; });
    if (found == m_Halos.end())
        return;
    found->position = position;
    found->color = color;
    found->size = size;
    found->layerMask = layerMask;
}

void HaloManager::DeleteHalo(int handle)
{
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(), [handle](const Halo& h) { return h.handle == handle; });
    if (found != m_Halos.end())
        m_Halos.erase(found);
}

ColorRGBA32 HaloManager::FadeNearCamera(ColorRGBA32 color, float depth, float size)
{
    if (!(depth > -2.0F * size))
        return color;
    // 255 near -2e, 0 at -e.
    const int f = static_cast<int>(std::floor((depth * -255.0F) / size - 255.0F + 0.5F));
    return ColorRGBA32(static_cast<uint8_t>((color.r * f) >> 8), static_cast<uint8_t>((color.g * f) >> 8),
                       static_cast<uint8_t>((color.b * f) >> 8), static_cast<uint8_t>((color.a * f) >> 8));
}

int HaloManager::WriteVertices(const Matrix4x4f& worldToCamera, uint32_t cullingMask, void* vertices) const
{
    const int count = std::min(static_cast<int>(m_Halos.size()), kMaxDrawnHalos);
    Vertex* out = static_cast<Vertex*>(vertices);
    int drawn = 0;
    for (int i = 0; i < count; ++i)
    {
        const Halo& halo = m_Halos[static_cast<size_t>(i)];
        const Vector3f v = worldToCamera.MultiplyPoint3(halo.position);
        const float e = halo.size;
        // In front of the camera by at least its size (the camera looks down -z), on a layer the camera draws.
        if (!(v.z <= -e) || !(halo.layerMask & cullingMask))
            continue;
        // The centre is pulled towards the camera by a third of the size.
        out = WriteHalo(out, v, e, v.z + 0.333F * e, FadeNearCamera(halo.color, v.z, e));
        ++drawn;
    }
    return drawn;
}

void HaloManager::RenderRenderable(int)
{
    Material* material = GetHaloMaterial();
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (m_Halos.empty() || !material || !material->GetShader() || !camera)
        return;
    const int count = std::min(static_cast<int>(m_Halos.size()), kMaxDrawnHalos);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(kHaloChannels, 21 * count, 0, kPrimitiveTriangleStrip, &vertices, &indices))
        return;
    const int drawn = WriteVertices(camera->GetWorldToCameraMatrix(), camera->GetCullingMask(), vertices);
    vbo.ReleaseChunk(21 * drawn, 0);
    if (drawn == 0)
        return;
    // The vertices are in camera space. The world matrix is set as well: the render loop leaves the last object's.
    const Matrix4x4f savedView = device.GetViewMatrix(), savedWorld = device.GetWorldMatrix();
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    if (const VertexChannelMap* channels = material->SetPassWithShader(0, material->GetShader(), 0))
        vbo.DrawChunk(ChannelAssigns::FromChannelMap(*channels), 19 * drawn);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

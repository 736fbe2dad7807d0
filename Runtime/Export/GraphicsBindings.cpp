// Internal calls of graphics: cameras, GUI elements, lights, materials, meshes, renderers, textures and the screen.
// A binding whose engine side is not built yet raises OxbelException naming the call, so a script learns at
// once which call is missing; replace its stub with the implementation and keep the table entry in place.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/UnavailableInternalCall.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/WrapperConversion.h"

namespace
{
// ---- Camera ---------------------------------------------------------------------------------------------------

Camera& ThisCamera(MonoObject* self)
{
    return *WrapperToObject<Camera>(self);
}

void Camera_set_orthographicSize(MonoObject* self, float size)
{
    ThisCamera(self).SetOrthographicSize(size);
}

float Camera_get_pixelWidth(MonoObject* self)
{
    return ThisCamera(self).GetScreenViewportRect().width;
}

float Camera_get_pixelHeight(MonoObject* self)
{
    return ThisCamera(self).GetScreenViewportRect().height;
}

Vector3f Camera_INTERNAL_CALL_WorldToScreenPoint(MonoObject* self, const Vector3f* position)
{
    return ThisCamera(self).WorldToScreenPoint(*position);
}

Vector3f Camera_INTERNAL_CALL_ScreenToWorldPoint(MonoObject* self, const Vector3f* position)
{
    return ThisCamera(self).ScreenToWorldPoint(*position);
}

Ray Camera_INTERNAL_CALL_ScreenPointToRay(MonoObject* self, const Vector3f* position)
{
    return ThisCamera(self).ScreenPointToRay(*position);
}

MonoObject* Camera_get_main()
{
    return GetManagedWrapper(FindMainCamera());
}

OXBEL_UNAVAILABLE_INTERNAL_CALL(Graphics_DrawTexture, "OxbelEngine.Graphics::DrawTexture")

OXBEL_UNAVAILABLE_INTERNAL_CALL(GUIText_get_material, "OxbelEngine.GUIText::get_material")

OXBEL_UNAVAILABLE_INTERNAL_CALL(GUITexture_INTERNAL_get_color, "OxbelEngine.GUITexture::INTERNAL_get_color")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUITexture_INTERNAL_set_color, "OxbelEngine.GUITexture::INTERNAL_set_color")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GUITexture_set_texture, "OxbelEngine.GUITexture::set_texture")

OXBEL_UNAVAILABLE_INTERNAL_CALL(Light_INTERNAL_get_color, "OxbelEngine.Light::INTERNAL_get_color")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Light_INTERNAL_set_color, "OxbelEngine.Light::INTERNAL_set_color")

OXBEL_UNAVAILABLE_INTERNAL_CALL(Material_INTERNAL_CALL_SetColor, "OxbelEngine.Material::INTERNAL_CALL_SetColor")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Material_GetColor, "OxbelEngine.Material::GetColor")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Material_GetTexture, "OxbelEngine.Material::GetTexture")

OXBEL_UNAVAILABLE_INTERNAL_CALL(MeshFilter_get_sharedMesh, "OxbelEngine.MeshFilter::get_sharedMesh")
OXBEL_UNAVAILABLE_INTERNAL_CALL(MeshFilter_set_sharedMesh, "OxbelEngine.MeshFilter::set_sharedMesh")

OXBEL_UNAVAILABLE_INTERNAL_CALL(ParticleEmitter_set_emit, "OxbelEngine.ParticleEmitter::set_emit")

OXBEL_UNAVAILABLE_INTERNAL_CALL(Renderer_get_enabled, "OxbelEngine.Renderer::get_enabled")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Renderer_set_enabled, "OxbelEngine.Renderer::set_enabled")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Renderer_get_material, "OxbelEngine.Renderer::get_material")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Renderer_set_material, "OxbelEngine.Renderer::set_material")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Renderer_get_sharedMaterial, "OxbelEngine.Renderer::get_sharedMaterial")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Renderer_set_sharedMaterial, "OxbelEngine.Renderer::set_sharedMaterial")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Renderer_get_materials, "OxbelEngine.Renderer::get_materials")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Renderer_get_bounds, "OxbelEngine.Renderer::get_bounds")

int RenderTexture_Internal_GetWidth(MonoObject* texture)
{
    return WrapperToObject<RenderTexture>(texture)->GetDataWidth();
}

int RenderTexture_Internal_GetHeight(MonoObject* texture)
{
    return WrapperToObject<RenderTexture>(texture)->GetDataHeight();
}

int Screen_get_width()
{
    return GetScreenManager().GetWidth();
}

int Screen_get_height()
{
    return GetScreenManager().GetHeight();
}

void SkinnedMeshRenderer_set_bones(MonoObject* self, MonoArray* bones)
{
    std::vector<PPtr<Transform>> list;
    for (int instanceID : MonoArrayToInstanceIDs(bones))
        list.push_back(PPtr<Transform>::FromInstanceID(instanceID));
    WrapperToObject<SkinnedMeshRenderer>(self)->SetBones(list);
}

MonoObject* SkinnedMeshRenderer_get_sharedMesh(MonoObject* self)
{
    return GetManagedWrapper(WrapperToObject<SkinnedMeshRenderer>(self)->GetMesh());
}

void SkinnedMeshRenderer_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    WrapperToObject<SkinnedMeshRenderer>(self)->SetMesh(WrapperToObjectOrNull<Mesh>(mesh));
}

// ---- Texture, Texture2D --------------------------------------------------------------------------------------

int Texture_Internal_GetWidth(MonoObject* texture)
{
    return WrapperToObject<Texture>(texture)->GetDataWidth();
}

int Texture_Internal_GetHeight(MonoObject* texture)
{
    return WrapperToObject<Texture>(texture)->GetDataHeight();
}

// A texture without its pixel copy cannot take script edits.
Texture2D& ReadableTexture(MonoObject* self)
{
    Texture2D& texture = *WrapperToObject<Texture2D>(self);
    if (!texture.IsReadable())
        RaiseOxbelException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture.GetName());
    return texture;
}

void Texture2D_Internal_Create(MonoObject* self, int width, int height, int format, bool mipmap)
{
    Texture2D* texture = static_cast<Texture2D*>(Produce(ClassID(Texture2D), 0, nullptr, kCreateObjectDefault));
    texture->Reset();
    if (!texture->InitTexture(width, height, format, mipmap ? Texture2D::kInitMipMaps : 0, 1))
    {
        DestroySingleObject(texture);
        RaiseOxbelException("Failed to create texture because of invalid parameters.");
    }
    BindManagedWrapper(self, texture);
    texture->DidLoad(kDidLoadCreated);
}

void Texture2D_SetPixels(MonoObject* self, int x, int y, int blockWidth, int blockHeight, MonoArray* colors,
                         int mipLevel)
{
    Texture2D& texture = ReadableTexture(self);
    int count = GetMonoArrayLengthOrZero(colors);
    const ColorRGBAf* values =
        count ? static_cast<const ColorRGBAf*>(GetMonoArrayElements(colors, sizeof(ColorRGBAf))) : nullptr;
    texture.SetPixels(x, y, blockWidth, blockHeight, count, values, mipLevel);
}

void Texture2D_Apply(MonoObject* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    Texture2D& texture = ReadableTexture(self);
    // The upload then drops the pixel copy.
    if (makeNoLongerReadable)
        texture.SetIsReadable(false);
    if (updateMipmaps && !IsCompressedTextureFormat(texture.GetTextureFormat()))
        texture.RebuildMipMapsAndUpload();
    else
        texture.UpdateImageData();
}

const InternalCallEntry kCameraEntries[] = {
    {"OxbelEngine.Camera::set_orthographicSize", OXBEL_INTERNAL_CALL(Camera_set_orthographicSize)},
    {"OxbelEngine.Camera::get_pixelWidth", OXBEL_INTERNAL_CALL(Camera_get_pixelWidth)},
    {"OxbelEngine.Camera::get_pixelHeight", OXBEL_INTERNAL_CALL(Camera_get_pixelHeight)},
    {"OxbelEngine.Camera::INTERNAL_CALL_WorldToScreenPoint",
     OXBEL_INTERNAL_CALL(Camera_INTERNAL_CALL_WorldToScreenPoint)},
    {"OxbelEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint",
     OXBEL_INTERNAL_CALL(Camera_INTERNAL_CALL_ScreenToWorldPoint)},
    {"OxbelEngine.Camera::INTERNAL_CALL_ScreenPointToRay", OXBEL_INTERNAL_CALL(Camera_INTERNAL_CALL_ScreenPointToRay)},
    {"OxbelEngine.Camera::get_main", OXBEL_INTERNAL_CALL(Camera_get_main)},
};
const InternalCallEntry kGraphicsEntries[] = {
    {"OxbelEngine.Graphics::DrawTexture", OXBEL_INTERNAL_CALL(Graphics_DrawTexture)},
};
const InternalCallEntry kGUITextEntries[] = {
    {"OxbelEngine.GUIText::get_material", OXBEL_INTERNAL_CALL(GUIText_get_material)},
};
const InternalCallEntry kGUITextureEntries[] = {
    {"OxbelEngine.GUITexture::INTERNAL_get_color", OXBEL_INTERNAL_CALL(GUITexture_INTERNAL_get_color)},
    {"OxbelEngine.GUITexture::INTERNAL_set_color", OXBEL_INTERNAL_CALL(GUITexture_INTERNAL_set_color)},
    {"OxbelEngine.GUITexture::set_texture", OXBEL_INTERNAL_CALL(GUITexture_set_texture)},
};
const InternalCallEntry kLightEntries[] = {
    {"OxbelEngine.Light::INTERNAL_get_color", OXBEL_INTERNAL_CALL(Light_INTERNAL_get_color)},
    {"OxbelEngine.Light::INTERNAL_set_color", OXBEL_INTERNAL_CALL(Light_INTERNAL_set_color)},
};
const InternalCallEntry kMaterialEntries[] = {
    {"OxbelEngine.Material::INTERNAL_CALL_SetColor", OXBEL_INTERNAL_CALL(Material_INTERNAL_CALL_SetColor)},
    {"OxbelEngine.Material::GetColor", OXBEL_INTERNAL_CALL(Material_GetColor)},
    {"OxbelEngine.Material::GetTexture", OXBEL_INTERNAL_CALL(Material_GetTexture)},
};
const InternalCallEntry kMeshFilterEntries[] = {
    {"OxbelEngine.MeshFilter::get_sharedMesh", OXBEL_INTERNAL_CALL(MeshFilter_get_sharedMesh)},
    {"OxbelEngine.MeshFilter::set_sharedMesh", OXBEL_INTERNAL_CALL(MeshFilter_set_sharedMesh)},
};
const InternalCallEntry kParticleEmitterEntries[] = {
    {"OxbelEngine.ParticleEmitter::set_emit", OXBEL_INTERNAL_CALL(ParticleEmitter_set_emit)},
};
const InternalCallEntry kRendererEntries[] = {
    {"OxbelEngine.Renderer::get_enabled", OXBEL_INTERNAL_CALL(Renderer_get_enabled)},
    {"OxbelEngine.Renderer::set_enabled", OXBEL_INTERNAL_CALL(Renderer_set_enabled)},
    {"OxbelEngine.Renderer::get_material", OXBEL_INTERNAL_CALL(Renderer_get_material)},
    {"OxbelEngine.Renderer::set_material", OXBEL_INTERNAL_CALL(Renderer_set_material)},
    {"OxbelEngine.Renderer::get_sharedMaterial", OXBEL_INTERNAL_CALL(Renderer_get_sharedMaterial)},
    {"OxbelEngine.Renderer::set_sharedMaterial", OXBEL_INTERNAL_CALL(Renderer_set_sharedMaterial)},
    {"OxbelEngine.Renderer::get_materials", OXBEL_INTERNAL_CALL(Renderer_get_materials)},
    {"OxbelEngine.Renderer::get_bounds", OXBEL_INTERNAL_CALL(Renderer_get_bounds)},
};
const InternalCallEntry kRenderTextureEntries[] = {
    {"OxbelEngine.RenderTexture::Internal_GetWidth", OXBEL_INTERNAL_CALL(RenderTexture_Internal_GetWidth)},
    {"OxbelEngine.RenderTexture::Internal_GetHeight", OXBEL_INTERNAL_CALL(RenderTexture_Internal_GetHeight)},
};
const InternalCallEntry kScreenEntries[] = {
    {"OxbelEngine.Screen::get_width", OXBEL_INTERNAL_CALL(Screen_get_width)},
    {"OxbelEngine.Screen::get_height", OXBEL_INTERNAL_CALL(Screen_get_height)},
};
const InternalCallEntry kSkinnedMeshRendererEntries[] = {
    {"OxbelEngine.SkinnedMeshRenderer::set_bones", OXBEL_INTERNAL_CALL(SkinnedMeshRenderer_set_bones)},
    {"OxbelEngine.SkinnedMeshRenderer::get_sharedMesh", OXBEL_INTERNAL_CALL(SkinnedMeshRenderer_get_sharedMesh)},
    {"OxbelEngine.SkinnedMeshRenderer::set_sharedMesh", OXBEL_INTERNAL_CALL(SkinnedMeshRenderer_set_sharedMesh)},
};
const InternalCallEntry kTextureEntries[] = {
    {"OxbelEngine.Texture::Internal_GetWidth", OXBEL_INTERNAL_CALL(Texture_Internal_GetWidth)},
    {"OxbelEngine.Texture::Internal_GetHeight", OXBEL_INTERNAL_CALL(Texture_Internal_GetHeight)},
};
const InternalCallEntry kTexture2DEntries[] = {
    {"OxbelEngine.Texture2D::Internal_Create", OXBEL_INTERNAL_CALL(Texture2D_Internal_Create)},
    {"OxbelEngine.Texture2D::SetPixels", OXBEL_INTERNAL_CALL(Texture2D_SetPixels)},
    {"OxbelEngine.Texture2D::Apply", OXBEL_INTERNAL_CALL(Texture2D_Apply)},
};
} // namespace

extern const InternalCallClass kCameraInternalCalls = {"Camera", kCameraEntries, 7};
extern const InternalCallClass kGraphicsInternalCalls = {"Graphics", kGraphicsEntries, 1};
extern const InternalCallClass kGUITextInternalCalls = {"GUIText", kGUITextEntries, 1};
extern const InternalCallClass kGUITextureInternalCalls = {"GUITexture", kGUITextureEntries, 3};
extern const InternalCallClass kLightInternalCalls = {"Light", kLightEntries, 2};
extern const InternalCallClass kMaterialInternalCalls = {"Material", kMaterialEntries, 3};
extern const InternalCallClass kMeshFilterInternalCalls = {"MeshFilter", kMeshFilterEntries, 2};
extern const InternalCallClass kParticleEmitterInternalCalls = {"ParticleEmitter", kParticleEmitterEntries, 1};
extern const InternalCallClass kRendererInternalCalls = {"Renderer", kRendererEntries, 8};
extern const InternalCallClass kRenderTextureInternalCalls = {"RenderTexture", kRenderTextureEntries, 2};
extern const InternalCallClass kScreenInternalCalls = {"Screen", kScreenEntries, 2};
extern const InternalCallClass kSkinnedMeshRendererInternalCalls = {"SkinnedMeshRenderer", kSkinnedMeshRendererEntries,
                                                                    3};
extern const InternalCallClass kTextureInternalCalls = {"Texture", kTextureEntries, 2};
extern const InternalCallClass kTexture2DInternalCalls = {"Texture2D", kTexture2DEntries, 3};

// Internal calls of graphics: cameras, GUI elements, lights, materials, meshes, renderers, textures and the screen.
#define OXBEL_LOG_FILE "Runtime/Export/GraphicsBindings"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GameObjectBounds.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/WrapperConversion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// ---- Camera ---------------------------------------------------------------------------------------------------

Camera& ThisCamera(MonoObject* self)
{
    // Every Camera call below reaches the component through this; the pointer from WrapperToObject
    // is dereferenced with no null test here, so a wrapper without a live Camera is left to that
    // helper's handling.
    return *WrapperToObject<Camera>(self);
}

void Camera_set_orthographicSize(MonoObject* self, float size)
{
    // The size is forwarded unchanged; no range check happens at this layer.
    ThisCamera(self).SetOrthographicSize(size);
}

float Camera_get_pixelWidth(MonoObject* self)
{
    // The width of the rect from GetScreenViewportRect, as a float; the full screen width comes
    // from Screen_get_width as an int instead.
    return ThisCamera(self).GetScreenViewportRect().width;
}

float Camera_get_pixelHeight(MonoObject* self)
{
    return ThisCamera(self).GetScreenViewportRect().height;
}

// The point arrives as a pointer to the managed value and the result goes back by value, so
// Vector3f must keep the managed layout.
Vector3f Camera_INTERNAL_CALL_WorldToScreenPoint(MonoObject* self, const Vector3f* position)
{
    return ThisCamera(self).WorldToScreenPoint(*position);
}

Vector3f Camera_INTERNAL_CALL_ScreenToWorldPoint(MonoObject* self, const Vector3f* position)
{
    return ThisCamera(self).ScreenToWorldPoint(*position);
}

// Ray is returned by value as well, so it too must match the managed Ray's layout and be trivially
// copyable.
Ray Camera_INTERNAL_CALL_ScreenPointToRay(MonoObject* self, const Vector3f* position)
{
    return ThisCamera(self).ScreenPointToRay(*position);
}

MonoObject* Camera_get_main()
{
    // The main camera is looked up again on each call; nothing is cached here.
    return GetManagedWrapper(FindMainCamera());
}

// The managed texture-drawing record, field for field.
struct ManagedDrawTextureArguments
{
    // The runtime hands over a pointer to the managed record, so reordering, adding or retyping
    // any field here shifts every later field out of place.
    Rectf screenRect;
    // May be a null reference; Graphics_DrawTexture converts it with the OrNull form.
    MonoObject* texture;
    Rectf sourceRect;
    // The four borders in this order, left, right, top, bottom, are passed to DrawGUITexture in
    // that same order.
    int leftBorder, rightBorder, topBorder, bottomBorder;
    // A ColorRGBA32, not the ColorRGBAf used by the other colour calls in this file.
    ColorRGBA32 color;
    // Null means no material; it is converted with WrapperToObjectOrNull like the texture.
    MonoObject* material;
};

void Graphics_DrawTexture(ManagedDrawTextureArguments* arguments)
{
    // Both object references pass through OrNull conversions, so a null texture or material
    // reaches DrawGUITexture as a null pointer rather than failing here.
    DrawGUITexture(arguments->screenRect, WrapperToObjectOrNull<Texture>(arguments->texture), arguments->sourceRect,
                   arguments->leftBorder, arguments->rightBorder, arguments->topBorder, arguments->bottomBorder,
                   arguments->color, WrapperToObjectOrNull<Material>(arguments->material));
}

// The component's own instance of its material, made on the first call.
MonoObject* GUIText_get_material(MonoObject* self)
{
    GUIText& text = *WrapperToObject<GUIText>(self);
    Material* material = text.GetMaterial();
    // With no material of its own, the text falls back to the builtin resource "Font.mat", cast to
    // Material.
    if (!material)
        material =
            DynamicCastByClassID<Material>(GetBuiltinResourceManager().GetResource(ClassID(Material), "Font.mat"));
    // GetInstantiatedMaterial is asked for the copy tied to this text; when the pointer it gives
    // differs from the input, it is stored on the text, so a later call starts from that copy
    // rather than from the shared or builtin material.
    Material* instance = Material::GetInstantiatedMaterial(material, &text);
    if (instance != material)
        text.SetMaterial(instance);
    // Returns the wrapper of whatever GetInstantiatedMaterial gave, whether or not it was newly
    // stored.
    return GetManagedWrapper(instance);
}

// The colour goes out through the pointer rather than as a return value, matching the managed
// caller's by-reference argument.
void GUITexture_INTERNAL_get_color(MonoObject* self, ColorRGBAf* value)
{
    *value = WrapperToObject<GUITexture>(self)->GetColor();
}

void GUITexture_INTERNAL_set_color(MonoObject* self, const ColorRGBAf* value)
{
    WrapperToObject<GUITexture>(self)->SetColor(*value);
}

void GUITexture_set_texture(MonoObject* self, MonoObject* texture)
{
    // A null managed texture is passed on as a null pointer.
    WrapperToObject<GUITexture>(self)->SetTexture(WrapperToObjectOrNull<Texture>(texture));
}

// ---- Light, Material ------------------------------------------------------------------------------------------

void Light_INTERNAL_get_color(MonoObject* self, ColorRGBAf* color)
{
    *color = WrapperToObject<Light>(self)->GetColor();
}

// As with the GUITexture pair, the colour comes in by reference and is dereferenced into the
// setter.
void Light_INTERNAL_set_color(MonoObject* self, const ColorRGBAf* color)
{
    WrapperToObject<Light>(self)->SetColor(*color);
}

Material& ThisMaterial(MonoObject* self)
{
    // Shared by the four Material calls; like ThisCamera, it dereferences without a null test.
    return *WrapperToObject<Material>(self);
}

int PropertyNameID(MonoString* propertyName)
{
    // Each Material call converts the managed string and looks up its property id anew, with no
    // caching in this file.
    return ShaderPropertyName::Init(MonoStringToStdString(propertyName));
}

void Material_INTERNAL_CALL_SetColor(MonoObject* self, MonoString* propertyName, const ColorRGBAf* color)
{
    ThisMaterial(self).SetColor(PropertyNameID(propertyName), *color);
}

ColorRGBAf Material_GetColor(MonoObject* self, MonoString* propertyName)
{
    // ColorRGBAf is returned by value, so its layout must match the managed colour type.
    return ThisMaterial(self).GetColor(PropertyNameID(propertyName));
}

MonoObject* Material_GetTexture(MonoObject* self, MonoString* propertyName)
{
    return GetManagedWrapper(ThisMaterial(self).GetTexture(PropertyNameID(propertyName)));
}

void Material_SetTexture(MonoObject* self, MonoString* propertyName, MonoObject* texture)
{
    // A null texture argument is passed on as a null pointer rather than rejected here.
    ThisMaterial(self).SetTexture(PropertyNameID(propertyName), WrapperToObjectOrNull<Texture>(texture));
}

// ---- MeshFilter, Renderer ------------------------------------------------------------------------------------

MonoObject* MeshFilter_get_sharedMesh(MonoObject* self)
{
    // GetMesh yields a PPtr here, so Get resolves it to the mesh object before wrapping.
    return GetManagedWrapper(WrapperToObject<MeshFilter>(self)->GetMesh().Get());
}

void MeshFilter_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    // The mesh is stored by instance ID through a PPtr, while SkinnedMeshRenderer_set_sharedMesh
    // passes a resolved pointer.
    WrapperToObject<MeshFilter>(self)->SetMesh(PPtr<Mesh>::FromInstanceID(WrapperToInstanceID(mesh)));
}

void ParticleEmitter_set_emit(MonoObject* self, bool emit)
{
    WrapperToObject<ParticleEmitter>(self)->SetEmit(emit);
}

Renderer& ThisRenderer(MonoObject* self)
{
    return *WrapperToObject<Renderer>(self);
}

bool Renderer_get_enabled(MonoObject* self)
{
    return ThisRenderer(self).GetEnabled();
}

void Renderer_set_enabled(MonoObject* self, bool enabled)
{
    ThisRenderer(self).SetEnabled(enabled);
}

MonoObject* Renderer_get_material(MonoObject* self)
{
    // Slot 0 through GetMaterialInstance, where get_sharedMaterial uses GetMaterial(0).
    return GetManagedWrapper(ThisRenderer(self).GetMaterialInstance(0));
}

// material and sharedMaterial set the same slot: what differs is only whether reading copies it.
void Renderer_set_material(MonoObject* self, MonoObject* material)
{
    Renderer& renderer = ThisRenderer(self);
    // Slot 0 must exist before it is written: a renderer with 0 slots grows to 1, while one with 3
    // keeps 3, and only slot 0 is replaced.
    renderer.SetMaterialCount(std::max(1, renderer.GetMaterialCount()));
    // Stored as a PPtr from the wrapper's instance ID, as with MeshFilter_set_sharedMesh.
    renderer.SetMaterial(PPtr<Material>::FromInstanceID(WrapperToInstanceID(material)), 0);
}

MonoObject* Renderer_get_sharedMaterial(MonoObject* self)
{
    Renderer& renderer = ThisRenderer(self);
    // With zero slots this returns null instead of reading slot 0.
    return renderer.GetMaterialCount() ? GetManagedWrapper(renderer.GetMaterial(0).Get()) : nullptr;
}

MonoArray* Renderer_get_materials(MonoObject* self)
{
    Renderer& renderer = ThisRenderer(self);
    // One entry per slot, in slot order; zero slots give an empty array.
    std::vector<Object*> instances;
    for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
        instances.push_back(renderer.GetMaterialInstance(slot));
    // The array is created with element class Material and its length from the vector's size.
    return CreateMonoArrayOfWrappers(instances.data(), static_cast<int>(instances.size()), ClassID(Material));
}

AABB Renderer_get_bounds(MonoObject* self)
{
    AABB bounds;
    // Bounds are computed over the renderer's whole game object via CalculateWorldAABB; any result
    // that call returns is ignored, so bounds keeps whatever it holds after the call.
    CalculateWorldAABB(ThisRenderer(self).GetGameObject(), bounds);
    return bounds;
}

int RenderTexture_Internal_GetWidth(MonoObject* texture)
{
    // Dimension via GetDataWidth, the same getter Texture_Internal_GetWidth uses on the base
    // class.
    return WrapperToObject<RenderTexture>(texture)->GetDataWidth();
}

int RenderTexture_Internal_GetHeight(MonoObject* texture)
{
    return WrapperToObject<RenderTexture>(texture)->GetDataHeight();
}

int Screen_get_width()
{
    // Read from the screen manager on each call.
    return GetScreenManager().GetWidth();
}

int Screen_get_height()
{
    return GetScreenManager().GetHeight();
}

void SkinnedMeshRenderer_set_bones(MonoObject* self, MonoArray* bones)
{
    std::vector<PPtr<Transform>> list;
    // Each array element becomes one PPtr in array order; an empty array gives an empty bone list.
    for (int instanceID : MonoArrayToInstanceIDs(bones))
        list.push_back(PPtr<Transform>::FromInstanceID(instanceID));
    // The list goes to SetBones in one call, after every element is converted.
    WrapperToObject<SkinnedMeshRenderer>(self)->SetBones(list);
}

MonoObject* SkinnedMeshRenderer_get_sharedMesh(MonoObject* self)
{
    // Unlike MeshFilter, GetMesh here gives a pointer that is wrapped directly.
    return GetManagedWrapper(WrapperToObject<SkinnedMeshRenderer>(self)->GetMesh());
}

void SkinnedMeshRenderer_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    // A null mesh is passed on as a null pointer.
    WrapperToObject<SkinnedMeshRenderer>(self)->SetMesh(WrapperToObjectOrNull<Mesh>(mesh));
}

// ---- Texture, Texture2D --------------------------------------------------------------------------------------

int Texture_Internal_GetWidth(MonoObject* texture)
{
    // Data width and height of any Texture subtype; RenderTexture has its own pair of entries
    // using the same getters.
    return WrapperToObject<Texture>(texture)->GetDataWidth();
}

int Texture_Internal_GetHeight(MonoObject* texture)
{
    return WrapperToObject<Texture>(texture)->GetDataHeight();
}

// A texture without its pixel copy cannot take script edits.
Texture2D& ReadableTexture(MonoObject* self)
{
    // The gate for SetPixels, Apply, ReadPixels and EncodeToPNG: each of them calls this before
    // touching pixels.
    Texture2D& texture = *WrapperToObject<Texture2D>(self);
    if (!texture.IsReadable())
        RaiseOxbelException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture.GetName());
    return texture;
}

void Texture2D_Internal_Create(MonoObject* self, int width, int height, int format, bool mipmap)
{
    // A fresh Texture2D comes from Produce and is reset before InitTexture sets its size, format
    // and mipmap flag; the format int is passed on unchecked.
    Texture2D* texture = static_cast<Texture2D*>(Produce(ClassID(Texture2D), 0, nullptr, kCreateObjectDefault));
    texture->Reset();
    // Mipmaps are requested only through kInitMipMaps; false passes 0 as flags.
    if (!texture->InitTexture(width, height, format, mipmap ? Texture2D::kInitMipMaps : 0, 1))
    {
        // On failure the new object is destroyed before the exception is raised, so no wrapper is
        // bound to a half-made texture.
        DestroySingleObject(texture);
        RaiseOxbelException("Failed to create texture because of invalid parameters.");
    }
    // The managed object is bound only after a successful init, and DidLoad follows the binding.
    BindManagedWrapper(self, texture);
    texture->DidLoad(kDidLoadCreated);
}

void Texture2D_SetPixels(MonoObject* self, int x, int y, int blockWidth, int blockHeight, MonoArray* colors,
                         int mipLevel)
{
    Texture2D& texture = ReadableTexture(self);
    // GetMonoArrayLengthOrZero gives 0 for a missing array, and then values stays null instead of
    // reading elements.
    int count = GetMonoArrayLengthOrZero(colors);
    const ColorRGBAf* values =
        count ? static_cast<const ColorRGBAf*>(GetMonoArrayElements(colors, sizeof(ColorRGBAf))) : nullptr;
    // The colour count travels with the buffer so SetPixels knows how many values it holds; the
    // block, position and mip level are passed on unchecked here.
    texture.SetPixels(x, y, blockWidth, blockHeight, count, values, mipLevel);
}

void Texture2D_Apply(MonoObject* self, bool updateMipmaps, bool makeNoLongerReadable)
{
    // Apply demands a readable texture even when it is about to clear that flag.
    Texture2D& texture = ReadableTexture(self);
    // The upload then drops the pixel copy.
    if (makeNoLongerReadable)
        texture.SetIsReadable(false);
    // Compressed formats never rebuild mips: with updateMipmaps true they fall to UpdateImageData
    // like the false case.
    if (updateMipmaps && !IsCompressedTextureFormat(texture.GetTextureFormat()))
        texture.RebuildMipMapsAndUpload();
    else
        texture.UpdateImageData();
}

// Reads the current render target (pixels from its bottom left) into level 0 at destX, destY; the rectangle is
// clipped to the texture. Apply uploads the result.
void Texture2D_INTERNAL_CALL_ReadPixels(MonoObject* self, const Rectf* source, int destX, int destY)
{
    Texture2D& texture = ReadableTexture(self);
    // Rect values are rounded to the nearest int, halves away from zero, so 10.5 becomes 11 and
    // -10.5 becomes -11.
    int x = static_cast<int>(std::lround(source->x)), y = static_cast<int>(std::lround(source->y));
    int width = static_cast<int>(std::lround(source->width)), height = static_cast<int>(std::lround(source->height));
    // A negative destination moves the source start right by the same amount and shrinks the size:
    // source x 0 width 100 with destX -20 gives x 20, width 80, destX 0.
    if (destX < 0)
        x -= destX, width += destX, destX = 0;
    if (destY < 0)
        y -= destY, height += destY, destY = 0;
    // Then the size is cut to what fits in the texture: width 80 at destX 0 in a 64-wide texture
    // becomes 64, and at destX 70 becomes -6.
    width = std::min(width, texture.GetDataWidth() - destX);
    height = std::min(height, texture.GetDataHeight() - destY);
    // An empty or fully clipped rectangle returns silently, before any device check or log.
    if (width <= 0 || height <= 0)
        return;
    // With no graphics device, a message is logged and the texture is left unchanged.
    RETURN_VOID_IF(!IsGfxDevice(), "Texture '%s': ReadPixels needs a graphics device", texture.GetName());
    // Four bytes per pixel; the size is multiplied in size_t so width times height does not
    // overflow int.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // A failed read logs and returns without touching the texture.
    RETURN_VOID_IF(!GetGfxDevice().ReadPixels(x, y, width, height, rgba.data()),
                   "Texture '%s': the render target could not be read", texture.GetName());
    // Bytes map to floats by dividing by 255, so 255 becomes 1.0 and 128 about 0.502.
    std::vector<ColorRGBAf> colors(rgba.size() / 4);
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = ColorRGBAf(rgba[i * 4] / 255.0F, rgba[i * 4 + 1] / 255.0F, rgba[i * 4 + 2] / 255.0F,
                               rgba[i * 4 + 3] / 255.0F);
    // Only level 0 is written, at the clipped destination.
    texture.SetPixels(destX, destY, width, height, static_cast<int>(colors.size()), colors.data(), 0);
}

// Level 0 as a PNG file's bytes (RGB for opaque formats, else RGBA); null, with a report, when it cannot be.
MonoArray* Texture2D_EncodeToPNG(MonoObject* self)
{
    Texture2D& texture = ReadableTexture(self);
    ImageReference image;
    std::vector<uint8_t> png;
    // The || short-circuits, so encoding is not tried without an image reference.
    RETURN_IF(!texture.GetImageReference(&image) || !EncodeImageToPNG(image, png), nullptr,
              "Texture '%s' cannot be encoded as PNG (compressed or empty textures cannot)", texture.GetName());
    // The byte array is sized from the encoded buffer and typed by the runtime's byte class.
    return CreateMonoArrayFromBuffer(png.data(), static_cast<int>(png.size()), mono_get_byte_class());
}

// Each managed name must match the managed method exactly, with entries in declaration order; the
// count in kCameraInternalCalls must track this table's length.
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
    {"OxbelEngine.Material::SetTexture", OXBEL_INTERNAL_CALL(Material_SetTexture)},
};
const InternalCallEntry kMeshFilterEntries[] = {
    {"OxbelEngine.MeshFilter::get_sharedMesh", OXBEL_INTERNAL_CALL(MeshFilter_get_sharedMesh)},
    {"OxbelEngine.MeshFilter::set_sharedMesh", OXBEL_INTERNAL_CALL(MeshFilter_set_sharedMesh)},
};
const InternalCallEntry kParticleEmitterEntries[] = {
    {"OxbelEngine.ParticleEmitter::set_emit", OXBEL_INTERNAL_CALL(ParticleEmitter_set_emit)},
};
// set_sharedMaterial reuses Renderer_set_material, so these eight entries point at seven distinct
// functions.
const InternalCallEntry kRendererEntries[] = {
    {"OxbelEngine.Renderer::get_enabled", OXBEL_INTERNAL_CALL(Renderer_get_enabled)},
    {"OxbelEngine.Renderer::set_enabled", OXBEL_INTERNAL_CALL(Renderer_set_enabled)},
    {"OxbelEngine.Renderer::get_material", OXBEL_INTERNAL_CALL(Renderer_get_material)},
    {"OxbelEngine.Renderer::set_material", OXBEL_INTERNAL_CALL(Renderer_set_material)},
    {"OxbelEngine.Renderer::get_sharedMaterial", OXBEL_INTERNAL_CALL(Renderer_get_sharedMaterial)},
    {"OxbelEngine.Renderer::set_sharedMaterial", OXBEL_INTERNAL_CALL(Renderer_set_material)},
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
// Internal_Create is the only entry here that does not go through ReadableTexture.
const InternalCallEntry kTexture2DEntries[] = {
    {"OxbelEngine.Texture2D::Internal_Create", OXBEL_INTERNAL_CALL(Texture2D_Internal_Create)},
    {"OxbelEngine.Texture2D::SetPixels", OXBEL_INTERNAL_CALL(Texture2D_SetPixels)},
    {"OxbelEngine.Texture2D::Apply", OXBEL_INTERNAL_CALL(Texture2D_Apply)},
    {"OxbelEngine.Texture2D::INTERNAL_CALL_ReadPixels", OXBEL_INTERNAL_CALL(Texture2D_INTERNAL_CALL_ReadPixels)},
    {"OxbelEngine.Texture2D::EncodeToPNG", OXBEL_INTERNAL_CALL(Texture2D_EncodeToPNG)},
};
} // namespace

// Each count is typed by hand, not taken from sizeof, so adding an entry to a table means raising
// its count here too; a mismatch makes GetInternalCallCount's total wrong.
extern const InternalCallClass kCameraInternalCalls = {"Camera", kCameraEntries, 7};
extern const InternalCallClass kGraphicsInternalCalls = {"Graphics", kGraphicsEntries, 1};
extern const InternalCallClass kGUITextInternalCalls = {"GUIText", kGUITextEntries, 1};
extern const InternalCallClass kGUITextureInternalCalls = {"GUITexture", kGUITextureEntries, 3};
extern const InternalCallClass kLightInternalCalls = {"Light", kLightEntries, 2};
extern const InternalCallClass kMaterialInternalCalls = {"Material", kMaterialEntries, 4};
extern const InternalCallClass kMeshFilterInternalCalls = {"MeshFilter", kMeshFilterEntries, 2};
extern const InternalCallClass kParticleEmitterInternalCalls = {"ParticleEmitter", kParticleEmitterEntries, 1};
// Eight, matching kRendererEntries including the shared setter entry.
extern const InternalCallClass kRendererInternalCalls = {"Renderer", kRendererEntries, 8};
extern const InternalCallClass kRenderTextureInternalCalls = {"RenderTexture", kRenderTextureEntries, 2};
extern const InternalCallClass kScreenInternalCalls = {"Screen", kScreenEntries, 2};
extern const InternalCallClass kSkinnedMeshRendererInternalCalls = {"SkinnedMeshRenderer", kSkinnedMeshRendererEntries,
                                                                    3};
extern const InternalCallClass kTextureInternalCalls = {"Texture", kTextureEntries, 2};
extern const InternalCallClass kTexture2DInternalCalls = {"Texture2D", kTexture2DEntries, 5};

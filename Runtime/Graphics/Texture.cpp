// Base texture behaviour: owns the device texture ID, applies sampling settings, and pushes mip
// bias and UV scale to the users linked into m_Users. Two file-level settings, the anisotropic
// mode and the mip skip, reach every Texture object when they change, by re-applying settings or
// by re-uploading.
#define OXBEL_LOG_FILE "Runtime/Graphics/Texture"
#include "Runtime/Graphics/Texture.h"

#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(Texture)

namespace
{
// -1 matches no mode, so the first SetGlobalAnisotropicFiltering call always applies.
int gAnisotropicMode = -1;
// Starts at 0, so uploads skip no levels until it is set.
int gMipSkip = 0;
} // namespace

Texture::Texture(BaseAllocator* allocator, ObjectCreationMode mode)
    : NamedObject(allocator, mode), m_TexID(0), m_UVScaleX(1.0F), m_UVScaleY(1.0F), m_TexelSizeX(1.0F),
      m_TexelSizeY(1.0F)
{
    // A texture made before the device exists keeps ID 0 until a later EnsureTextureID.
    EnsureTextureID(m_TexID);
}

Texture::~Texture()
{
    // Unlinks every user, so user destructors that run later do not reach this texture's list.
    ListNode::ClearList(m_Users);
}

template <class TransferFunction> void Texture::Transfer(TransferFunction& transfer)
{
    // Writes only the base fields; subclasses add their own after it.
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(Texture)

void Texture::EnsureTextureID(int& textureID)
{
    if (textureID == 0 && IsGfxDevice())
        textureID = GetGfxDevice().CreateTextureID();
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(GetTextureID(), GetDimension(), HasMipMap());
    NotifyMipBiasChanged();
}

void Texture::SetFilterMode(int mode)
{
    // Equal values return early, so repeating a value makes no device call.
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetUVScale(float x, float y)
{
    m_UVScaleX = x;
    m_UVScaleY = y;
    // Users get the new scale at once; a texel size change tells no one.
    NotifyUVScaleChanged();
}

void Texture::SetTexelSize(float x, float y)
{
    m_TexelSizeX = x;
    m_TexelSizeY = y;
}

void Texture::AddUser(TextureUser& user)
{
    ListNode::InsertBefore(m_Users, user.m_TextureNode);
}

void Texture::NotifyMipBiasChanged()
{
    // Each user gets the current mip bias from the settings.
    for (ListNode* node = m_Users.GetNext(); node != &m_Users; node = node->GetNext())
        static_cast<TextureUser*>(node->GetData())->SetTextureMipBias(m_TextureSettings.m_MipBias);
}

void Texture::NotifyUVScaleChanged()
{
    for (ListNode* node = m_Users.GetNext(); node != &m_Users; node = node->GetNext())
        static_cast<TextureUser*>(node->GetData())->SetTextureUVScale(m_UVScaleX, m_UVScaleY);
}

void Texture::SetGlobalAnisotropicFiltering(int mode)
{
    if (mode == gAnisotropicMode)
        return;
    gAnisotropicMode = mode;
    if (mode == 0)
        TextureSettings::SetAnisoLimits(1, 1);
    else if (mode == 1)
        TextureSettings::SetAnisoLimits(1, 16);
    else
        TextureSettings::SetAnisoLimits(9, 16);
    // Every Texture object found, of any subclass, re-applies its settings under the new limits.
    std::vector<Object*> textures;
    FindObjectsOfType(ClassID(Texture), &textures);
    for (Object* texture : textures)
        static_cast<Texture*>(texture)->ApplySettings();
}

void SetTextureQualityMipSkip(int count)
{
    if (count == gMipSkip)
        return;
    gMipSkip = count;
    std::vector<int> textureIDs;
    // Collects instance IDs and looks each one up again, skipping IDs that no longer resolve to an
    // object.
    FindObjectIDsOfType(ClassID(Texture), &textureIDs);
    for (int instanceID : textureIDs)
        if (Texture* texture = static_cast<Texture*>(InstanceIDToObject(instanceID)))
            texture->ReloadToGfxDevice();
}

int GetTextureQualityMipSkip()
{
    return gMipSkip;
}

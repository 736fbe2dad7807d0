#pragma once
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Utilities/ListNode.h"

class ImageReference;

// Something that samples a texture and keeps its own copy of the texture's mip bias and UV scale (the texture
// environments of shader passes). It links m_TextureNode into the texture's user list while it refers to the
// texture and unlinks it before it goes; a texture that dies first unlinks every user.
class TextureUser
{
public:
    TextureUser() : m_TextureNode(this) {}
    // A copy uses the same texture as its source.
    TextureUser(const TextureUser& other) : m_TextureNode(this) { LinkBeside(other); }
    TextureUser& operator=(const TextureUser& other)
    {
        if (this != &other)
            LinkBeside(other);
        return *this;
    }
    virtual ~TextureUser() { ListNode::RemoveFromList(m_TextureNode); }
    virtual void SetTextureMipBias(float bias) = 0;
    virtual void SetTextureUVScale(float x, float y) = 0;

    ListNode m_TextureNode;

private:
    void LinkBeside(const TextureUser& other)
    {
        ListNode::RemoveFromList(m_TextureNode);
        if (other.m_TextureNode.IsInList())
            ListNode::InsertBefore(const_cast<ListNode&>(other.m_TextureNode), m_TextureNode);
    }
};

// Base of every image the renderer samples (2D textures, cube maps, render textures): sampling settings, the
// device texture ID, texel size and UV scale, and the users to tell when bias or UV scale change. Owned by its
// asset file or by whoever created it. The constructor may run on the loading thread.
class Texture : public NamedObject
{
    OXBEL_DECLARE_CLASS(Texture, NamedObject)
    DECLARE_OBJECT_SERIALIZE(Texture)
    Texture(BaseAllocator* allocator, ObjectCreationMode mode);
    ~Texture() override;

    void CheckConsistency() override;
    void Reset() override;
    bool SkipReferenceTracking() const override { return true; }

    // 2 for 2D, 3 for 3D, 4 for cube textures.
    virtual int GetDimension() const = 0;
    // Copies image imageIndex, scaled to the destination's size and converted to its format. False (reported)
    // when the texture holds no pixels.
    virtual bool ExtractImage(const ImageReference& destination, int imageIndex) const = 0;
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual int GetTextureID() const { return m_TexID; }
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    // Sends the sampling settings to the device and the mip bias to the users.
    virtual void ApplySettings();
    virtual bool HasMipMap() const { return false; }
    // Uploads the texture again (after the mip skip changed).
    virtual void ReloadToGfxDevice() = 0;

    const TextureSettings& GetSettings() const { return m_TextureSettings; }
    TextureSettings& GetSettingsForEditing() { return m_TextureSettings; }
    // Both apply the settings only when the value changed.
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }

    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    void SetUVScale(float x, float y);

    void AddUser(TextureUser& user);
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();

    // 0 disables anisotropic filtering, 1 leaves it to each texture, 2 forces at least 9; re-applies every
    // texture's settings when the mode changes.
    static void SetGlobalAnisotropicFiltering(int mode);

protected:
    // Takes a device texture ID when the texture has none yet (made before the device existed).
    static void EnsureTextureID(int& textureID);
    void SetTexelSize(float x, float y);

    TextureSettings m_TextureSettings;
    int m_TexID;

private:
    float m_UVScaleX, m_UVScaleY;
    float m_TexelSizeX, m_TexelSizeY;
    ListHead m_Users;
};

// The number of top mip levels textures leave out when they upload (the texture quality). Changing it uploads
// every texture again.
void SetTextureQualityMipSkip(int count);
int GetTextureQualityMipSkip();

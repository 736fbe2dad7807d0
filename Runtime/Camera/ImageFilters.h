#pragma once
#include <vector>

class Material;
class Object;
class RenderTexture;
class Texture;

// A component's image effect: render reads source and writes destination; order places it among the camera's
// filters (ascending, equal orders in the order they were added).
struct ImageFilter
{
    Object* component;
    void (*render)(Object* component, RenderTexture* source, RenderTexture* destination);
    int (*order)(Object* component);

    bool operator==(const ImageFilter& other) const
    {
        return component == other.component && render == other.render && order == other.order;
    }
};

// A camera's image filters: with any, the camera draws into a temporary screen-sized render texture, and each filter
// is called with the previous one's output, ping-ponging between two temporary textures until the last writes into
// the camera's real target (null: the screen). Main thread only.
class ImageFilters
{
public:
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    bool IsEmpty() const { return m_Filters.empty(); }
    const std::vector<ImageFilter>& GetFilters() const { return m_Filters; }
    // Before the camera draws: the texture it draws into, when there are filters (or force is set).
    void Prepare(bool force);
    RenderTexture* GetSourceTexture() const { return m_FirstTemporary; }
    // After the camera drew: runs the filters, then gives the temporaries back to the pool.
    void DoRender(RenderTexture* finalTarget, bool force);

private:
    std::vector<ImageFilter> m_Filters;
    RenderTexture* m_FirstTemporary = nullptr;
};

namespace Graphics
{
// Draws a target-filling quad with the material into destination (null: the screen), the source bound to
// "_MainTex" when the material has it; pass -1 draws every pass. A pass out of range is reported.
void Blit(Texture* source, RenderTexture* destination, Material& material, int pass);
// Blit with the engine's copy material ("Internal-BlitCopy.shader"), all passes.
void BlitCopy(Texture* source, RenderTexture* destination);
} // namespace Graphics

// A temporary render texture of the current camera's size from the pool, with a 24-bit depth buffer or none.
RenderTexture* GetTemporaryFilterTexture(bool withDepth);

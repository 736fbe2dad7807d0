#pragma once
#include <list>
#include <set>

#include "Runtime/Serialize/PPtr.h"

class RenderTexture;

// Lends render textures for short use (image filters, screen grabs): a returned texture waits in a free list
// and goes to the next request of the same size and formats; one nobody asked for in more than 15 frames is
// destroyed. One pool for the process, made by the engine's initialisation. Main thread only.
class RenderBufferManager
{
public:
    // Null before InitializeRenderBufferManager.
    static RenderBufferManager* Get();

    // Width or height -1: that side of the current camera's viewport (null without a camera). Colour format 7:
    // the current target's. The texture has no surfaces yet: they are made on its first use as a target.
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, bool cube = false,
                                 bool powerOfTwo = false);
    // Gives a lent texture back (null is ignored; a texture the pool did not lend is reported).
    void ReleaseTempBuffer(RenderTexture* texture);
    // Once a frame: destroys free textures older than 15 frames.
    void GarbageCollect();
    // Destroys every lent and free texture.
    void Cleanup();

private:
    struct FreeEntry
    {
        int frame;
        PPtr<RenderTexture> texture;
    };
    bool Matches(const RenderTexture& texture, int width, int height, int depthFormat, int colorFormat, bool cube,
                 bool powerOfTwo) const;
    RenderTexture* CreateTempBuffer(int width, int height, int depthFormat, int colorFormat, bool cube,
                                    bool powerOfTwo);

    std::list<FreeEntry> m_FreeTextures; // oldest first
    std::set<int> m_TakenTextures;       // instance IDs of lent textures
    int m_CreatedCount = 0;
    int m_FrameNumber = 0;
};

void InitializeRenderBufferManager();
// Destroys the pool's textures and the pool.
void CleanupRenderBufferManager();

// Runs per-camera visibility culling over the scene and manages the visible records that renderers
// get while some camera sees them. Records come from a fixed-size pool. While the render nesting
// count is above zero, freed records are parked and only returned to the pool when the count falls
// back to zero, so visible lists never hold reused blocks. Every Culler registers itself in a
// global set so FlushAllCullers can empty each one before the scene's records are released.
#define OXBEL_LOG_FILE "Runtime/Camera/Culler"
#include "Runtime/Camera/Culler.h"

#include <set>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryPool.h"

namespace
{
const char* const kFlushWhileRendering =
    "Flushing Culler but we havent completed rendering. Are you setting material.shader inside of a Render call?";

// Raised by Cull and by rendering code through BeginRenderNesting; while it is above zero,
// FreeRecord defers into gRecordsToFree.
int gRenderNesting = 0;
std::vector<VisibleRecord*> gRecordsToFree; // released while a camera culled or rendered

std::set<Culler*>& GetCullers()
{
    static std::set<Culler*> cullers;
    return cullers;
}

MemoryPool& GetRecordPool()
{
    // Block size rounded up to a multiple of 16 (a 40-byte record takes 48).
    static MemoryPool pool("SceneSlot", (sizeof(VisibleRecord) + 15) & ~size_t(15), 0x10000);
    return pool;
}

void FreeRecord(VisibleRecord* record)
{
    if (gRenderNesting > 0)
        gRecordsToFree.push_back(record);
    else
        GetRecordPool().Deallocate(record);
}
} // namespace

// Left, right, bottom, top, near, far planes of a clip matrix, each divided by the length of its normal.
void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[6])
{
    for (int i = 0; i < 6; ++i)
    {
        // Row i / 2 is added for even i and subtracted for odd i, so planes are row3 + row0, row3
        // - row0, row3 + row1, row3 - row1, row3 + row2 and row3 - row2. A zero-length normal is
        // left unnormalized.
        const int row = i / 2;
        const float sign = (i & 1) ? -1.0F : 1.0F;
        const Vector3f normal(m.Get(3, 0) + sign * m.Get(row, 0), m.Get(3, 1) + sign * m.Get(row, 1),
                              m.Get(3, 2) + sign * m.Get(row, 2));
        const float distance = m.Get(3, 3) + sign * m.Get(row, 3);
        const float length = Magnitude(normal);
        planes[i] = length > 0.0F ? Plane(normal / length, distance / length) : Plane(normal, distance);
    }
}

void BeginRenderNesting()
{
    ++gRenderNesting;
}

void EndRenderNesting()
{
    // Only the outermost End frees the parked records. Resetting to 0 also absorbs an unmatched
    // End that would otherwise leave the count negative.
    if (--gRenderNesting > 0)
        return;
    gRenderNesting = 0;
    for (VisibleRecord* record : gRecordsToFree)
        GetRecordPool().Deallocate(record);
    gRecordsToFree.clear();
}

int GetRenderNestingCount()
{
    return gRenderNesting;
}

Culler::Culler()
{
    // The registry lets FlushAllCullers reach every live culler.
    GetCullers().insert(this);
}

Culler::~Culler()
{
    GetCullers().erase(this);
}

void Culler::Cull(const Vector3f& position, const Matrix4x4f& worldToClip, uint32_t cullingMask,
                  const float layerCullDistances[32], VisibleRecordList& visible, int frame)
{
    // Nesting is raised before the recursion check, so the early return has to lower it again.
    BeginRenderNesting();
    if (m_IsCulling)
    {
        ErrorString("Recursive culling with the same camera is not possible");
        EndRenderNesting();
        return;
    }
    m_IsCulling = true;
    m_Visible = &visible;
    m_WillRender.clear();
    Scene* scene = GetScenePtr();
    if (cullingMask != 0 && scene)
    {
        Plane planes[6];
        ExtractProjectionPlanes(worldToClip, planes);
        float farDistances[32];
        for (int layer = 0; layer < 32; ++layer)
            farDistances[layer] = planes[5].distance + layerCullDistances[layer];
        scene->Cull(*this, position, planes, cullingMask, farDistances, frame);
    }
    // A script may disable or destroy renderers (also ones still to be told); their records then have no node.
    std::vector<VisibleRecord*> willRender;
    // Swapping leaves m_WillRender empty and gives the message loop its own list.
    willRender.swap(m_WillRender);
    for (VisibleRecord* record : willRender)
        if (record->node)
        {
            MessageData data;
            // Records whose node was cleared by ReleaseVisibleRecord during an earlier message are
            // skipped by the check above.
            static_cast<Renderer*>(record->node->renderer)->SendMessageToGameObject(kOnWillRenderObject, data);
        }
    // Cleared only after the messages, so a script that culls with this camera from
    // OnWillRenderObject gets the recursion error.
    m_IsCulling = false;
    EndRenderNesting();
}

void Culler::SceneNodeVisible(SceneNode& node, int frame)
{
    MarkVisible(node, frame);
    VisibleRecord* record = node.visibleRecord;
    // Renderers flagged willRender are collected for OnWillRenderObject after the traversal.
    if (record->willRender)
        m_WillRender.push_back(record);
    m_Visible->push_back(record);
}

void Culler::Flush()
{
    // A culler that never culled has no list to clear.
    if (!m_Visible)
        return;
    if (gRenderNesting != 0 && !m_Visible->empty())
        ErrorString(kFlushWhileRendering);
    m_Visible->clear();
}

void MarkVisible(SceneNode& node, int frame)
{
    if (VisibleRecord* record = node.visibleRecord)
    {
        // The frame is kept in 16 bits and wraps: frame 65537 is stored as 1.
        record->frameStamp = static_cast<uint16_t>(frame);
        // Only the dirty parts are recomputed, and both flags are cleared afterwards.
        if (const int dirty = record->flags & (VisibleRecord::kMatrixDirty | VisibleRecord::kBoundsDirty))
        {
            node.renderer->UpdateTransformInfo(*record, dirty);
            record->flags &= ~(VisibleRecord::kMatrixDirty | VisibleRecord::kBoundsDirty);
        }
        return;
    }
    // A new record gets a full matrix and bounds update before the renderer is told it became
    // visible.
    auto* record = static_cast<VisibleRecord*>(GetRecordPool().Allocate());
    record->inverseScale = 1.0F;
    record->frameStamp = static_cast<uint16_t>(frame);
    record->node = &node;
    record->flags = 0;
    record->willRender = 0;
    record->transformType = 0;
    node.visibleRecord = record;
    node.renderer->UpdateTransformInfo(*record, VisibleRecord::kMatrixDirty | VisibleRecord::kBoundsDirty);
    node.renderer->RendererBecameVisible();
}

void ReleaseVisibleRecord(SceneNode& node)
{
    VisibleRecord* record = node.visibleRecord;
    if (!record)
        return;
    // Both links are cut before freeing, so a parked record still in a list shows no node, which
    // Cull checks.
    node.visibleRecord = nullptr;
    record->node = nullptr;
    // Read before FreeRecord, which may return the block to the pool at once.
    const bool silently = (record->flags & VisibleRecord::kBeingRemoved) != 0;
    FreeRecord(record);
    if (!silently)
        node.renderer->RendererBecameInvisible();
}

void FlushAllCullers()
{
    // A flush during rendering is reported but still carried out.
    if (gRenderNesting != 0)
        ErrorString(kFlushWhileRendering);
    for (Culler* culler : GetCullers())
        culler->Flush();
    if (Scene* scene = GetScenePtr())
        scene->ReleaseAllVisibleRecords();
}

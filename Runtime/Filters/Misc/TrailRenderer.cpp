/*
 * Keeps a time-stamped list of world positions behind the object and draws it as a camera-facing
 * strip. UpdateRenderer runs each frame: it drops expired points from the tail and pushes the
 * current position onto the head after a reported move. It also grows the bounds, sets scene
 * visibility and drives autodestruct. Render copies the points and snaps the head to the object.
 * It then has BuildLineStrip write camera-space vertices into a dynamic VBO chunk, refits the
 * bounds and draws with an identity view matrix.
 */
#include "Runtime/Filters/Misc/TrailRenderer.h"

#include <algorithm>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/LineBuilder.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(TrailRenderer)
IMPLEMENT_OBJECT_SERIALIZE(TrailRenderer)

namespace
{
const uint32_t kTrailChannels = 13; // vertex, colour, texcoord

void OnTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<TrailRenderer*>(receiver)->TransformMoved();
}
} // namespace

TrailRenderer::TrailRenderer(BaseAllocator* allocator, ObjectCreationMode mode)
    : Renderer(allocator, mode, kRendererTrail, false)
{
}

void TrailRenderer::InitializeClass()
{
    // Every transform change of the owning game object reaches TransformMoved through this
    // callback, which only sets m_Moved.
    RegisterMessageCallback(ClassID(TrailRenderer), kOnTransformChanged, &OnTransformChanged, kMessageParameterInt);
}

template <class TransferFunction> void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", 0x800);
    transfer.Transfer(m_StartWidth, "m_StartWidth", 0x800);
    transfer.Transfer(m_EndWidth, "m_EndWidth", 0x800);
    transfer.Transfer(m_Colors, "m_Colors", 0x800);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    // Stored as a bool; SetAutodestruct keeps a nonzero state when true, so a trail already marked
    // WasVisible is not set back to Armed by a re-read.
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "m_Autodestruct");
    SetAutodestruct(autodestruct);
}

void TrailRenderer::Reset()
{
    Super::Reset();
    for (int i = 0; i < 4; ++i)
        m_Colors.keys[i] = ColorRGBA32(255, 255, 255, 255);
    // The tail key has alpha 0, so by default the trail fades out toward its oldest point.
    m_Colors.keys[4] = ColorRGBA32(255, 255, 255, 0);
    m_Time = 5.0F;
    m_Moved = true;
    m_MinVertexDistance = 0.1F;
    m_Points.clear();
    m_PointTimes.clear();
}

void TrailRenderer::GetLocalAABB(AABB& out)
{
    const Transform* transform = FindComponentOfClass<Transform>(GetGameObject());
    if (!transform)
    {
        out = m_Bounds;
        return;
    }
    // m_Bounds is in world space; it is moved into the object's frame by the inverse rotation and
    // position. Without a Transform the world box is returned as is.
    InverseTransformAABBWithRotation(m_Bounds, transform->GetRotation(), transform->GetPosition(), out);
}

void TrailRenderer::UpdateTransformInfo(VisibleRecord& record, int flags)
{
    // The strip comes from world points, not from a local mesh, so world-space transform info
    // applies.
    UpdateWorldSpaceTransformInfo(record, flags);
}

void TrailRenderer::UpdateRenderer()
{
    Super::UpdateRenderer();
    TimeManager* time = GetTimeManagerPtr();
    const float now = time ? static_cast<float>(time->GetCurTime()) : 0.0F;
    // Points are pushed at the front with the current time, so the back is the oldest. With m_Time
    // 5 and now 12, a point from 6.5 is dropped and one from 7.5 stops the loop.
    while (!m_PointTimes.empty() && m_PointTimes.back() + m_Time < now)
    {
        m_PointTimes.pop_back();
        m_Points.pop_back();
    }
    const Transform* transform = FindComponentOfClass<Transform>(GetGameObject());
    if (m_Moved && transform)
    {
        const Vector3f position = transform->GetPosition();
        // Squared lengths avoid a square root: a minimum distance of 0.1 compares against 0.01.
        // The first point is always added.
        if (m_Points.empty() || SqrMagnitude(m_Points.front() - position) > m_MinVertexDistance * m_MinVertexDistance)
        {
            m_Points.push_front(position);
            m_PointTimes.push_front(now);
        }
        // Here the bounds only grow by the newest point; Render replaces them with a box fitted to
        // all points drawn.
        MinMaxAABB bounds(m_Bounds);
        bounds.Encapsulate(m_Points.front());
        m_Bounds = bounds.ToAABB();
    }
    BoundsChanged();
    if (m_Points.size() > 2)
    {
        SetVisibleInScene(true);
        // Armed becomes WasVisible the first time the trail shows, so a later fall to two points
        // or fewer destroys the game object in play mode.
        if (m_Autodestruct != kAutodestructOff)
            m_Autodestruct = kAutodestructWasVisible;
    }
    else
    {
        if (m_Autodestruct == kAutodestructWasVisible && IsPlayMode())
            DestroyObjectDelayed(&GetGameObject(), -100.0F);
        SetVisibleInScene(false);
    }
    // Staying on the update list lets the trail age and vanish even while the object stands still.
    SetPendingUpdate(true);
    m_Moved = false;
}

void TrailRenderer::Render(int, const VertexChannelMap& channels)
{
    const int count = static_cast<int>(m_Points.size());
    Camera* camera = GetRenderManager().GetCurrentCamera();
    const Transform* transform = FindComponentOfClass<Transform>(GetGameObject());
    if (count < 2 || !camera || !transform)
        return;
    // Shared by all trails; only grows, so a steady trail draws without allocation.
    static std::vector<Vector3f> points;
    points.assign(m_Points.begin(), m_Points.end());
    points[0] = transform->GetPosition(); // the head follows the object exactly

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Two vertices per point and no indices. If no chunk is given, nothing is drawn and the bounds
    // stay as they were.
    if (!vbo.GetChunk(kTrailChannels, 2 * count, 0, kPrimitiveTriangleStrip, &vertices, &indices))
        return;
    MinMaxAABB bounds;
    LineParameters line;
    line.outVertices = static_cast<LineVertex*>(vertices);
    line.outBounds = &bounds;
    line.gradient = m_Colors.keys;
    line.worldToCamera = camera->GetWorldToCameraMatrix();
    line.startWidth = m_StartWidth;
    line.endWidth = m_EndWidth;
    BuildLineStrip(line, points.data(), count);
    vbo.ReleaseChunk(2 * count, 0);

    // Padded by the larger width, so that a wide end is never culled away.
    const float pad = std::max(m_StartWidth, m_EndWidth);
    AABB box = bounds.ToAABB();
    box.GetExtent() += Vector3f(pad, pad, pad);
    m_Bounds = box;

    // The vertices are already in camera space, so the view matrix is identity for this draw only
    // and is restored after it.
    const Matrix4x4f savedView = device.GetViewMatrix();
    device.SetViewMatrix(Matrix4x4f::identity);
    // A strip of n vertices has n - 2 triangles: three points give six vertices and four
    // triangles.
    vbo.DrawChunk(ChannelAssigns::FromChannelMap(channels), 2 * count - 2);
    device.SetViewMatrix(savedView);
}

#pragma once
#include <deque>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Math/ColorRGBA32.h"

// The five colour keys of a trail, head to tail.
struct TrailGradient
{
    ColorRGBA32 keys[5];

    static const char* GetTypeString() { return "Gradient"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[5] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]"};
        for (int i = 0; i < 5; ++i)
            transfer.Transfer(keys[i], kNames[i]);
    }
};

// Draws a ribbon behind its moving game object: records the world position whenever the transform moved far
// enough, keeps each point for a fixed time, and draws the points, newest first, as a camera-facing strip whose
// width and colour change from head to tail. Keeps itself on the renderer update list so that it ages every
// frame, and is in the scene only while it has more than two points. Can destroy its game object once the trail
// has died away. Owned by its game object; main thread only.
class TrailRenderer : public Renderer
{
    OXBEL_DECLARE_CLASS(TrailRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE(TrailRenderer)
    TrailRenderer(BaseAllocator* allocator, ObjectCreationMode mode);

    enum Autodestruct
    {
        kAutodestructOff = 0,
        kAutodestructArmed = 1,
        kAutodestructWasVisible = 2
    };

    void Reset() override;
    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    void GetWorldAABB(AABB& out) override { out = m_Bounds; }
    void GetLocalAABB(AABB& out) override;
    void UpdateTransformInfo(VisibleRecord& record, int flags) override;
    void UpdateRenderer() override;

    // "OnTransformChanged" handler.
    static void InitializeClass();
    void TransformMoved() { m_Moved = true; }

    void SetAutodestruct(bool on) { m_Autodestruct = on ? (m_Autodestruct ? m_Autodestruct : kAutodestructArmed) : 0; }
    int GetAutodestructState() const { return m_Autodestruct; }
    const std::deque<Vector3f>& GetPoints() const { return m_Points; }

    // Settings, as stored.
    float m_Time = 5.0F;              // seconds a point lives
    float m_MinVertexDistance = 0.1F; // a new point only farther than this from the newest one
    float m_StartWidth = 1.0F;        // full width at the head
    float m_EndWidth = 1.0F;          // and at the tail
    TrailGradient m_Colors;

private:
    std::deque<Vector3f> m_Points; // world positions, newest first
    std::deque<float> m_PointTimes;
    AABB m_Bounds{Vector3f::zero, Vector3f::zero};
    int m_Autodestruct = kAutodestructOff;
    bool m_Moved = true;
};

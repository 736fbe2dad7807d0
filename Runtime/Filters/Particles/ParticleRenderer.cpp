// Turns the sibling emitter's particles into one chunk of quads in the dynamic vertex buffer each
// time the renderer is drawn, and draws it with the view matrix set to identity. Render picks a
// corner rule for each particle from the render mode and the particle's rotation. It caps the
// drawn size by depth through SizeLimit, and reads the texture frame through a
// ParticleFrameStepper over the table that BuildFrameTable fills on load. The bounds methods start
// from the emitter's box of positions, widen it by the largest particle size and, for
// stretched-behind quads, by their tails. They then move the box between the particles' space and
// world space.
#define OXBEL_LOG_FILE "Runtime/Filters/Particles/ParticleRenderer"
#include "Runtime/Filters/Particles/ParticleRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(ParticleRenderer)
IMPLEMENT_OBJECT_SERIALIZE(ParticleRenderer)

namespace
{
// Position, normal, colour and texture coordinate: channels vertex, normal, colour, texcoord (mask 15).
struct ParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float u, v;
};
// Render asks for a chunk with kParticleChannels and writes these structs into it directly, so
// their field order and size must match those channels.
static_assert(sizeof(ParticleVertex) == 36, "particle vertices are 36 bytes");
const uint32_t kParticleChannels = 15;

// How one particle's corners are made; the rotated variants are taken for the rest of a draw once a rotated
// particle shows up.
enum class QuadKind
{
    Billboard,
    RotatedBillboard,
    FixedAxes,
    RotatedFixedAxes,
    Stretched,
    StretchedBehind
};

// Float to unsigned 32 bits as the frame stepping needs it: negative values and NaN give 0.
uint32_t ToUnsigned(float value)
{
    // The negated test is what sends NaN here too; the upper clamp keeps the cast in range, since
    // casting a float at or past 2^32 would be undefined behaviour.
    if (!(value > 0.0F))
        return 0;
    return value >= 4294967040.0F ? UINT32_MAX : static_cast<uint32_t>(value);
}

// The drawn size limit at camera-space depth z: a + z x b.
struct SizeLimit
{
    float a = 0.0F, b = 0.0F;
    // Orthographic cameras set only a, a fixed cap; perspective cameras set only b, so the cap
    // grows with distance. Example: a cap of 25 at a far plane 100 away gives b = -0.25, so at z =
    // -40 the half size is min(size, 10) x 0.5.
    float HalfSize(float size, float z) const { return std::min(size, a + z * b) * 0.5F; }
};

// Back to front by camera-space depth; cheap for the nearly sorted order the previous frame left behind.
void SortBackToFront(ParticleArray& particles, const Matrix4x4f& m)
{
    // A static scratch buffer reused from call to call; it only grows.
    static std::vector<float> depths;
    const size_t count = particles.size();
    if (depths.size() < count)
        depths.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f& p = particles[i].position;
        // Only the depth row of the matrix is needed; ascending order puts the most negative
        // depth, the farthest, first.
        depths[i] = m[2] * p.x + m[6] * p.y + m[10] * p.z;
    }
    // A gnome sort: an out-of-order pair is swapped and the scan steps back one to carry the moved
    // particle further. An already sorted array costs one pass of count - 1 comparisons, and the
    // depths are swapped along with the particles so the two stay paired.
    for (size_t i = 0; i + 1 < count;)
    {
        if (depths[i] > depths[i + 1])
        {
            std::swap(depths[i], depths[i + 1]);
            std::swap(particles[i], particles[i + 1]);
            // At index 0 there is nothing further left, so the scan resumes at 1.
            i = i == 0 ? 1 : i - 1;
        }
        else
            ++i;
    }
}

// Moves a camera-space point within the view plane and keeps its depth, which is what makes
// billboards face the camera.
Vector3f Offset2D(const Vector3f& c, float dx, float dy)
{
    return Vector3f(c.x + dx, c.y + dy, c.z);
}
} // namespace

// A count of 0 or less stores frameCount 1, so the modulo in Index never divides by zero.
ParticleFrameStepper::ParticleFrameStepper(int count, float cycles)
    : frameCount(static_cast<uint32_t>(count > 0 ? count : 1))
{
    // whole is floor(count x cycles); dividing scaled by 1.001 keeps a particle at full energy
    // just under whole, so it starts on frame 0 instead of wrapping. Example: 4 frames and 1 cycle
    // give whole 4 and scaled 3.996. At energy = start the index is (4 - 3 - 1) % 4 = 0, at half
    // energy (4 - 1 - 1) % 4 = 2, and near death (4 - 0 - 1) % 4 = 3.
    const float total = static_cast<float>(count) * cycles;
    whole = ToUnsigned(total);
    scaled = total / 1.001F;
}

uint32_t ParticleFrameStepper::Index(float energy, float startEnergy) const
{
    // A startEnergy of 0 makes the quotient infinite or NaN, which ToUnsigned turns into
    // UINT32_MAX or 0 before the modulo.
    return (whole - ToUnsigned(scaled * energy / startEnergy) - 1u) % frameCount;
}

ParticleRenderer::ParticleRenderer(BaseAllocator* allocator, ObjectCreationMode mode)
    : Renderer(allocator, mode, kRendererParticle, false)
{
}

template <class TransferFunction> void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles", 0x800);
    transfer.Transfer(m_LengthScale, "m_LengthScale", 0x800);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_UVAnimation, "UV Animation");
}

void ParticleRenderer::Reset()
{
    Super::Reset();
    m_StretchParticles = kBillboard;
    m_LengthScale = 2.0F;
    m_VelocityScale = 0.0F;
    m_MaxParticleSize = 0.25F;
    m_UVAnimation = UVAnimation();
    m_CameraVelocityScale = 0.0F;
}

void ParticleRenderer::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // The frame table is derived rather than stored, so it is rebuilt from the tile counts just
    // read after every load.
    BuildFrameTable();
}

void ParticleRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // The negated test also replaces NaN with 0; the cycles test below does the same.
    if (!(m_MaxParticleSize > 0.0F))
        m_MaxParticleSize = 0.0F;
    m_UVAnimation.xTile = std::max(m_UVAnimation.xTile, 1);
    m_UVAnimation.yTile = std::max(m_UVAnimation.yTile, 1);
    if (!(m_UVAnimation.cycles > 0.0F))
        m_UVAnimation.cycles = 0.0F;
    // No corner rule covers other modes; they draw as billboards.
    if (m_StretchParticles < kBillboard || m_StretchParticles > kVerticalBillboard)
        m_StretchParticles = kBillboard;
}

void ParticleRenderer::BuildFrameTable()
{
    UVAnimation& uv = m_UVAnimation;
    // Clamped here as well, so the divisions below never see a tile count of zero, whatever state
    // the settings are in.
    uv.xTile = std::max(uv.xTile, 1);
    uv.yTile = std::max(uv.yTile, 1);
    // The product is taken in 64 bits, so that large tile counts cannot wrap into a table too small for them.
    const int64_t frames = static_cast<int64_t>(uv.xTile) * uv.yTile;
    if (frames > kMaxFrames)
    {
        WarningStringObject(Format("Particle renderer: %d x %d texture frames are more than %d; the whole texture is "
                                   "used instead",
                                   uv.xTile, uv.yTile, kMaxFrames),
                            this);
        uv.xTile = uv.yTile = 1;
    }
    // Past the guard the product is at most kMaxFrames, so it fits in an int.
    m_FrameCount = uv.xTile * uv.yTile;
    // A single frame is kept as 0 frames, which leaves the table empty and makes Render map the
    // whole texture.
    if (m_FrameCount == 1)
        m_FrameCount = 0;
    m_Frames.assign(static_cast<size_t>(m_FrameCount), Rectf());
    for (int i = 0; i < m_FrameCount; ++i)
    {
        // Frames run left to right, then row by row downward. With 2 x 2 tiles, frame 0 is the
        // rect (0, 0.5, 0.5, 0.5) and frame 3, at column 1 and row 1, is (0.5, 0, 0.5, 0.5).
        const int row = i / uv.xTile;
        const int column = i - row * uv.xTile;
        // Frame 0 is the top-left cell; texture coordinates grow upward.
        m_Frames[static_cast<size_t>(i)] =
            Rectf(static_cast<float>(column) / uv.xTile, 1.0F - 1.0F / uv.yTile - static_cast<float>(row) / uv.yTile,
                  1.0F / uv.xTile, 1.0F / uv.yTile);
    }
}

void ParticleRenderer::UpdateRenderer()
{
    if (ParticleEmitter* emitter = FindComponentOfClass<ParticleEmitter>(GetGameObject()))
    {
        // Visibility follows whether the emitter has particles; the bounds are only marked changed
        // while it has some to enclose.
        const bool hasParticles = !emitter->GetParticles().empty();
        SetVisibleInScene(hasParticles);
        if (hasParticles)
            BoundsChanged();
    }
    else
        SetPendingUpdate(false);
    Super::UpdateRenderer();
}

bool ParticleRenderer::GetParticleBounds(ParticleEmitter& emitter, AABB& out) const
{
    const ParticleEmitterState& state = emitter.GetState();
    // A copy, so the widening below leaves the emitter's shared state untouched.
    MinMaxAABB bounds = state.bounds;
    if (m_StretchParticles == kStretchedBehind)
    {
        // The far ends of the stretched quads; the camera's velocity is left out.
        for (const Particle& p : emitter.GetParticles())
        {
            const float speed2 = SqrMagnitude(p.velocity);
            // Near-still particles have no stretch direction and add nothing. The tail lies
            // velocity x (velocityScale + lengthScale x size / speed) behind the position, the
            // same formula Render uses, so it is speed x velocityScale + lengthScale x size long.
            if (speed2 > 0.00001F)
                bounds.Encapsulate(p.position -
                                   p.velocity * (m_VelocityScale + m_LengthScale * p.size / std::sqrt(speed2)));
        }
    }
    // A box with no points in it is invalid; both callers then report a zero box at the origin.
    if (!bounds.IsValid())
        return false;
    // Pads by the half diagonal of the largest square quad (edge x √½), which covers the quad at
    // any rotation.
    const float pad = state.maxParticleSize * 0.70710677F;
    bounds.m_Min -= Vector3f(pad, pad, pad);
    bounds.m_Max += Vector3f(pad, pad, pad);
    out = bounds.ToAABB();
    return true;
}

void ParticleRenderer::GetWorldAABB(AABB& out)
{
    ParticleEmitter* emitter = FindComponentOfClass<ParticleEmitter>(GetGameObject());
    AABB bounds;
    if (!emitter || !GetParticleBounds(*emitter, bounds))
    {
        out = AABB(Vector3f::zero, Vector3f::zero);
        return;
    }
    const Transform* transform = FindComponentOfClass<Transform>(GetGameObject());
    // World-space particles need no change, and neither does a box with no transform to apply.
    if (emitter->GetUseWorldSpace() || !transform)
    {
        out = bounds;
        return;
    }
    // Rotation and position only, no scale, matching the no-scale matrix Render uses for
    // local-space particles.
    TransformAABBWithRotation(bounds, transform->GetRotation(), transform->GetPosition(), out);
}

void ParticleRenderer::GetLocalAABB(AABB& out)
{
    ParticleEmitter* emitter = FindComponentOfClass<ParticleEmitter>(GetGameObject());
    AABB bounds;
    if (!emitter || !GetParticleBounds(*emitter, bounds))
    {
        out = AABB(Vector3f::zero, Vector3f::zero);
        return;
    }
    const Transform* transform = FindComponentOfClass<Transform>(GetGameObject());
    // Local-space particles are already in the object's space; world-space ones are taken back
    // through the inverse rotation and position.
    if (!emitter->GetUseWorldSpace() || !transform)
    {
        out = bounds;
        return;
    }
    InverseTransformAABBWithRotation(bounds, transform->GetRotation(), transform->GetPosition(), out);
}

void ParticleRenderer::UpdateTransformInfo(VisibleRecord& record, int flags)
{
    UpdateWorldSpaceTransformInfo(record, flags);
}

void ParticleRenderer::Render(int, const VertexChannelMap& channels)
{
    GameObject& gameObject = GetGameObject();
    ParticleEmitter* emitter = FindComponentOfClass<ParticleEmitter>(gameObject);
    Camera* camera = GetRenderManager().GetCurrentCamera();
    Transform* transform = FindComponentOfClass<Transform>(gameObject);
    // Without particles, a current camera and a transform, nothing is drawn and no buffer chunk is
    // taken.
    if (!emitter || emitter->GetParticles().empty() || !camera || !transform)
        return;
    ParticleArray& particles = emitter->GetParticles();
    GfxDevice& device = GetGfxDevice();

    // Fixed axes of the horizontal and vertical billboards.
    int mode = m_StretchParticles;
    // Horizontal billboards lie in the particles' xz plane: axisA runs along z and axisB along x.
    Vector3f axisA(0, 0, 1), axisB(1, 0, 0);
    if (mode == kVerticalBillboard)
    {
        axisA = Vector3f(0, 1, 0);
        const Transform* cameraTransform = FindComponentOfClass<Transform>(camera->GetGameObject());
        const Vector3f forward = cameraTransform
                                     ? RotateVectorByQuaternion(cameraTransform->GetRotation(), Vector3f(0, 0, 1))
                                     : Vector3f(0, 0, 1);
        // Vertical billboards stand on the up axis and turn about it toward the camera: axisB is
        // horizontal and at right angles to the camera's forward direction.
        axisB = NormalizeSafe(Cross(axisA, forward));
    }

    // m takes particle positions to camera space. For local-space emitters the object's position
    // and rotation are applied first, and the camera velocity is moved into the same local frame
    // so that stretching subtracts like from like.
    Matrix4x4f m = device.GetViewMatrix();
    Vector3f cameraVelocity = camera->GetVelocity();
    if (!emitter->GetUseWorldSpace())
    {
        m = m * transform->GetLocalToWorldMatrixNoScale();
        cameraVelocity = transform->InverseTransformDirection(cameraVelocity);
    }

    SizeLimit limit;
    // m_MaxParticleSize is a share of the view width; here it becomes world units at the far
    // plane.
    const float farWidth = camera->CalculateFarPlaneWorldSpaceLength() * m_MaxParticleSize;
    if (camera->IsOrthographic())
        limit.a = farWidth;
    else
        limit.b = -farWidth / camera->GetFar();

    // Sorts the emitter's own array in place, so the particles stay in this order after the draw.
    if (mode == kSortedBillboard)
        SortBackToFront(particles, m);

    const ParticleFrameStepper frames = GetFrameStepper();

    const int count = static_cast<int>(particles.size());
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    // Four vertices per particle and no indices; when no chunk is available, nothing is drawn this
    // frame.
    if (!vbo.GetChunk(kParticleChannels, 4 * count, 0, kPrimitiveQuads, &vertexMemory, &indexMemory))
        return;
    ParticleVertex* out = static_cast<ParticleVertex*>(vertexMemory);

    // Sorted and plain billboards share the billboard rule; sorting only changes the drawing
    // order.
    QuadKind kind = QuadKind::Billboard;
    if (mode == kStretched)
        kind = QuadKind::Stretched;
    else if (mode == kStretchedBehind)
        kind = QuadKind::StretchedBehind;
    else if (mode == kHorizontalBillboard || mode == kVerticalBillboard)
        kind = QuadKind::FixedAxes;

    const Vector3f normal(0, 0, 1);
    for (const Particle& p : particles)
    {
        // The promotion lasts for every later particle of this draw. For billboards the rotated
        // rule gives the same corners at rotation 0; stretched kinds ignore rotation.
        if (p.rotation != 0.0F)
        {
            if (kind == QuadKind::Billboard)
                kind = QuadKind::RotatedBillboard;
            else if (kind == QuadKind::FixedAxes)
                kind = QuadKind::RotatedFixedAxes;
        }
        // The particle's centre in camera space. Billboard and stretched rules offset it directly;
        // the fixed-axis rules instead transform each corner.
        const Vector3f c = m.MultiplyPoint3(p.position);
        Vector3f k1, k2, k3, k4;
        switch (kind)
        {
        case QuadKind::Billboard:
        {
            const float h = limit.HalfSize(p.size, c.z);
            k1 = Offset2D(c, -h, h);
            k2 = Offset2D(c, h, h);
            k3 = Offset2D(c, h, -h);
            k4 = Offset2D(c, -h, -h);
            break;
        }
        case QuadKind::RotatedBillboard:
        {
            const float h = limit.HalfSize(p.size, c.z);
            // cs and sn already include h, so the corner sums need no further scaling.
            const float cs = std::cos(p.rotation) * h, sn = std::sin(p.rotation) * h;
            // (dx, dy) -> (dx cos + dy sin, -dx sin + dy cos) for the corners (-h, h), (h, h), (h, -h), (-h, -h).
            k1 = Offset2D(c, -cs + sn, sn + cs);
            k2 = Offset2D(c, cs + sn, -sn + cs);
            k3 = Offset2D(c, cs - sn, -sn - cs);
            k4 = Offset2D(c, -cs - sn, sn - cs);
            break;
        }
        case QuadKind::FixedAxes:
        {
            // The depth is moved by the half diagonal, size x √½, before the cap is taken.
            const float h = limit.HalfSize(p.size, c.z - 0.70710677F * p.size);
            const Vector3f b = axisB * h, a = axisA * h;
            // Corners are built in the particles' space along the fixed axes and each is then
            // taken to camera space, so the quad keeps its orientation in the world instead of
            // facing the camera.
            k1 = m.MultiplyPoint3(p.position - b + a);
            k2 = m.MultiplyPoint3(p.position + b + a);
            k3 = m.MultiplyPoint3(p.position + b - a);
            k4 = m.MultiplyPoint3(p.position - b - a);
            break;
        }
        case QuadKind::RotatedFixedAxes:
        {
            // A square of half diagonal h: at rotation 0 its corners lie on the axes.
            const float h = limit.HalfSize(p.size, c.z);
            const float cs = std::cos(p.rotation) * h, sn = std::sin(p.rotation) * h;
            // e1 and e2 are half diagonals a quarter turn apart; at rotation 0 they are axisB x h
            // and axisA x h.
            const Vector3f e1 = axisB * cs + axisA * sn, e2 = axisA * cs - axisB * sn;
            k1 = m.MultiplyPoint3(p.position + e1);
            k2 = m.MultiplyPoint3(p.position + e2);
            k3 = m.MultiplyPoint3(p.position - e1);
            k4 = m.MultiplyPoint3(p.position - e2);
            break;
        }
        case QuadKind::Stretched:
        case QuadKind::StretchedBehind:
        {
            // Subtracting the camera's velocity, scaled by m_CameraVelocityScale, lets stretching
            // follow motion relative to the camera.
            const Vector3f v = p.velocity - cameraVelocity * m_CameraVelocityScale;
            const float speed2 = SqrMagnitude(v);
            // With this s the head-to-tail distance is speed x velocityScale + lengthScale x size.
            // For example, size 0.5, length scale 2 and velocity scale 0 give a length of 1 at any
            // speed. A near-still particle gets s = 0, which puts its tail on its head.
            const float s = speed2 > 0.00001F ? m_VelocityScale + m_LengthScale * p.size / std::sqrt(speed2) : 0.0F;
            const bool behind = kind == QuadKind::StretchedBehind;
            const Vector3f tail = m.MultiplyPoint3(behind ? p.position - v * s : p.position + v * s);
            // The width cap is taken at the tail's depth.
            const float h = limit.HalfSize(p.size, tail.z);
            float sx, sy;
            if (!behind)
            {
                float dx = tail.x - c.x, dy = tail.y - c.y;
                float d2 = dx * dx + dy * dy;
                // A stretch this short on screen has no direction, so the side is taken as if the
                // stretch ran along x, which makes it point along y.
                if (d2 < 0.00001F)
                    dx = 1.0F, dy = 0.0F, d2 = 1.0F;
                const float scale = h / std::sqrt(d2);
                // (-dy, dx) is the screen direction turned a quarter turn; scaled to length h, it
                // is the half width.
                sx = -dy * scale;
                sy = dx * scale;
            }
            else
            {
                // The side comes from the view direction: perpendicular to both the head and the stretch.
                const Vector3f n = Cross(c, c - tail);
                const float n2 = n.x * n.x + n.y * n.y;
                // When head and tail line up with the eye, n has no screen part; the side is then
                // zero and the quad collapses to a line.
                const float scale = n2 > 0.0F ? h / std::sqrt(n2) : 0.0F;
                sx = n.x * scale;
                sy = n.y * scale;
            }
            // k1 and k4 sit at the head and k2 and k3 at the tail, offset by plus and minus the
            // side.
            k1 = Offset2D(c, sx, sy);
            k2 = Offset2D(tail, sx, sy);
            k3 = Offset2D(tail, -sx, -sy);
            k4 = Offset2D(c, -sx, -sy);
            break;
        }
        }

        float x = 0.0F, y = 0.0F, w = 1.0F, hgt = 1.0F;
        // Without a frame table, the whole texture, 0 to 1 on both axes, is mapped.
        if (m_FrameCount > 0)
        {
            const Rectf& frame = m_Frames[frames.Index(p.energy, p.startEnergy)];
            x = frame.x, y = frame.y, w = frame.width, hgt = frame.height;
        }
        // k1, the top-left corner, gets the frame's top-left texture corner, where y + height is
        // the top; the other corners follow in the same order.
        out[0] = {k1, normal, p.color, x, y + hgt};
        out[1] = {k2, normal, p.color, x + w, y + hgt};
        out[2] = {k3, normal, p.color, x + w, y};
        out[3] = {k4, normal, p.color, x, y};
        out += 4;
    }
    // Every one of the 4 x count vertices was written, so the whole chunk is kept.
    vbo.ReleaseChunk(4 * count, 0);
    const Matrix4x4f savedView = device.GetViewMatrix();
    // The corners are already in camera space, so the view matrix is identity while drawing; the
    // previous one is put back afterwards for whatever draws next.
    device.SetViewMatrix(Matrix4x4f::identity);
    vbo.DrawChunk(ChannelAssigns::FromChannelMap(channels), 2 * count);
    device.SetViewMatrix(savedView);
}

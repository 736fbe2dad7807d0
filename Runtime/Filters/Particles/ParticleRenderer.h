#pragma once
#include <cstdint>
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Math/Rectf.h"

class ParticleEmitter;

// Columns and rows of frames in a particle texture, and how often a particle runs through them in its life.
struct UVAnimation
{
    int xTile = 1;
    int yTile = 1;
    float cycles = 1.0F;

    static const char* GetTypeString() { return "UVAnimation"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(xTile, "x Tile", 0x800);
        transfer.Transfer(yTile, "y Tile", 0x800);
        transfer.Transfer(cycles, "cycles", 0x800);
    }
};

// Which texture frame a particle shows: a new particle frame 0, and "cycles" runs through all frames over its life.
// The arithmetic is unsigned on purpose: 0 cycles, or energy above the start energy, wrap to the last frames.
struct ParticleFrameStepper
{
    ParticleFrameStepper(int frameCount, float cycles);
    uint32_t Index(float energy, float startEnergy) const;

    uint32_t frameCount;
    uint32_t whole;
    float scaled;
};

// Draws the particles of the emitter on its game object as one batch of quads built on the CPU in camera space,
// every time it is drawn: camera-facing billboards (plain or sorted back to front), quads stretched along the
// velocity, or quads on fixed axes. A texture may hold a grid of frames a particle steps through in its life.
// In the scene exactly while the emitter has particles. Owned by its game object; main thread only.
class ParticleRenderer : public Renderer
{
    OXBEL_DECLARE_CLASS(ParticleRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE(ParticleRenderer)
    ParticleRenderer(BaseAllocator* allocator, ObjectCreationMode mode);

    enum RenderMode
    {
        kBillboard = 0,
        kStretched = 1,
        kSortedBillboard = 2,
        kStretchedBehind = 3,
        kHorizontalBillboard = 4,
        kVerticalBillboard = 5
    };
    // Frames beyond this many are refused: the frame table would not fit a sensible texture.
    static constexpr int kMaxFrames = 65536;

    void Reset() override;
    void DidLoad(int mode) override;
    void CheckConsistency() override;

    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    void GetWorldAABB(AABB& out) override;
    void GetLocalAABB(AABB& out) override;
    void UpdateTransformInfo(VisibleRecord& record, int flags) override;
    void UpdateRenderer() override;

    // Recomputes the frame count and the frame table from the tile counts.
    void BuildFrameTable();
    int GetFrameCount() const { return m_FrameCount; }
    ParticleFrameStepper GetFrameStepper() const { return ParticleFrameStepper(m_FrameCount, m_UVAnimation.cycles); }
    const Rectf& GetFrame(int index) const { return m_Frames[static_cast<size_t>(index)]; }

    // Settings, as stored.
    int m_StretchParticles = kBillboard;
    float m_LengthScale = 2.0F;
    float m_VelocityScale = 0.0F;
    float m_MaxParticleSize = 0.25F; // largest drawn size as a share of the view width
    float m_CameraVelocityScale = 0.0F;
    UVAnimation m_UVAnimation;

private:
    // The box around the particles in their own space, padded for their size.
    bool GetParticleBounds(ParticleEmitter& emitter, AABB& out) const;

    int m_FrameCount = 0; // 0 when there is only one frame
    std::vector<Rectf> m_Frames;
};

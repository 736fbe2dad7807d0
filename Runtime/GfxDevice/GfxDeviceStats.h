#pragma once
#include <cstdint>

// Frame statistics of the graphics device, reset at creation and copied by the player when it presents a frame.
struct GfxDeviceStats
{
    enum StateChange
    {
        kStateChangeTextures = 3, // texture binds and texture-unit disables
        kStateChangeRenderTargets = 4,
        kStateChangeVBOUploads = 5,
        kStateChangeVBOUploadBytes = 6,
        kStateChangeCount = 9
    };

    struct StateChanges
    {
        int counters[kStateChangeCount] = {};
    };

    struct DrawStats
    {
        int calls = 0;
        int primitives = 0;
        int primitivesSent = 0; // second primitive counter: its own figure when given, else the primitive count
        int vertices = 0;
        int64_t drawTime = 0; // machine-clock ticks spent in draw calls (GetDeviceClockTicks)
    };

    struct ScreenStats
    {
        int width = 64;
        int height = 64;
        int bytes = 64 * 64 * (4 + (4 + 4) * 1); // front + (back + depth) x max(1, samples)
    };

    struct Timer
    {
        bool running = false;
        double startTime = 0.0;
        float seconds = 0.0F;
    };

    StateChanges changes;
    StateChanges redundantChanges;
    DrawStats draws;
    ScreenStats screen;
    Timer timer;

    void AddStateChange(StateChange which, int amount = 1) { changes.counters[which] += amount; }
    void AddRedundantStateChange(StateChange which) { redundantChanges.counters[which] += 1; }
    void AddDrawCall(int primitives, int vertices, int64_t ticks, int primitivesSent = 0)
    {
        draws.calls += 1;
        draws.primitives += primitives;
        draws.primitivesSent += primitivesSent > 0 ? primitivesSent : primitives;
        draws.vertices += vertices;
        draws.drawTime += ticks;
    }
    void ResetCounters()
    {
        changes = StateChanges();
        redundantChanges = StateChanges();
        draws = DrawStats();
    }
};

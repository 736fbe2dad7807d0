#pragma once
#include <string>

#include "Platform/SoundKit/SoundKitTypes.h"

// A volume node: every channel plays in one group, and its volume is multiplied by the volumes of its group
// and of every group above it up to the master group. Owned by its system; main thread.
class ChannelGroup
{
public:
    SoundResult SetVolume(float volume);
    SoundResult GetVolume(float* volume) const;
    // Makes child a group under this one (taking it from where it was).
    SoundResult AddGroup(ChannelGroup* child);
    SoundResult GetParent(ChannelGroup** parent) const;
    // Frees the group; its channels and child groups move to the master group. The master group itself is
    // freed only with the system: releasing it does nothing.
    SoundResult Release();
    const std::string& GetName() const { return m_Name; }

    // The product of the volumes from this group up to the master group. Called with the system's lock held.
    float GetEffectiveVolume() const;

private:
    friend class SoundSystem;
    ChannelGroup(SoundSystem* system, const char* name) : m_System(system), m_Name(name ? name : "") {}

    SoundSystem* m_System;
    std::string m_Name;
    ChannelGroup* m_Parent = nullptr;
    float m_Volume = 1.0F;
};

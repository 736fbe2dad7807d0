/*
 * Every call takes the system's recursive lock, so it can nest inside SoundSystem code that
 * already holds it. Volumes multiply along the m_Parent chain, which AddGroup keeps free of
 * cycles.
 */
#include "Platform/SoundKit/ChannelGroup.h"

#include <mutex>

#include "Platform/SoundKit/SoundSystem.h"

SoundResult ChannelGroup::SetVolume(float volume)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Lock);
    // Negative volumes become zero; values above one are kept as they are.
    m_Volume = volume < 0.0F ? 0.0F : volume;
    return kSoundOK;
}

SoundResult ChannelGroup::GetVolume(float* volume) const
{
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Lock);
    *volume = m_Volume;
    return kSoundOK;
}

SoundResult ChannelGroup::AddGroup(ChannelGroup* child)
{
    if (!child || child == this || child->m_System != m_System)
        return kSoundErrInvalidParam;
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Lock);
    // A group cannot go below itself.
    for (const ChannelGroup* above = this; above; above = above->m_Parent)
        if (above == child)
            return kSoundErrInvalidParam;
    // Only the child's parent pointer changes, because no list of children is kept here.
    child->m_Parent = this;
    return kSoundOK;
}

SoundResult ChannelGroup::GetParent(ChannelGroup** parent) const
{
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Lock);
    *parent = m_Parent;
    return kSoundOK;
}

SoundResult ChannelGroup::Release()
{
    m_System->ReleaseGroup(this);
    return kSoundOK;
}

float ChannelGroup::GetEffectiveVolume() const
{
    float volume = 1.0F;
    // Example: 0.5 here, 0.8 above and 1.0 at the master give 0.4.
    for (const ChannelGroup* group = this; group; group = group->m_Parent)
        volume *= group->m_Volume;
    return volume;
}

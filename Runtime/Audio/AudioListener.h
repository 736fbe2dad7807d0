#pragma once
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Utilities/ListNode.h"

// The ear of the scene: while enabled on an active game object it is in the audio manager's listener list and
// hands the sound kit its position, velocity and orientation, every frame or, below a rigid body, every fixed
// step. Sources measure their distance from the listener enabled last. Owned by its game object; main thread.
class AudioListener : public AudioBehaviour
{
    OXBEL_DECLARE_CLASS(AudioListener, AudioBehaviour)
public:
    AudioListener(BaseAllocator* allocator, ObjectCreationMode mode);
    ~AudioListener() override;

    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    ListNode& GetListNode() { return m_ListNode; }
    // World position at the last attribute update, or at enabling.
    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

private:
    // Decided once, at the first update.
    void DecideVelocityUpdateMode();
    void UpdateListenerAttributes();

    Vector3f m_LastPosition;
    int m_VelocityUpdateMode = 0;
    ListNode m_ListNode;
};

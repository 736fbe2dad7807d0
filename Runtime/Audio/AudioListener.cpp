/*
 * Feeds the listener's position, velocity and orientation to the audio manager. Joining the
 * manager records the current position, so the first velocity is measured from there. Update and
 * FixedUpdate each settle the velocity mode on first use, and only the one matching that mode
 * pushes attributes. Destruction leaves the manager and unlinks the list node.
 */
#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"

OXBEL_IMPLEMENT_CLASS(AudioListener)

AudioListener::AudioListener(BaseAllocator* allocator, ObjectCreationMode mode)
    : AudioBehaviour(allocator, mode), m_ListNode(this)
{
}

AudioListener::~AudioListener()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(*this);
    ListNode::RemoveFromList(m_ListNode);
}

void AudioListener::AddToManager()
{
    // Without a transform, the previous position is kept.
    if (Transform* transform = FindTransform())
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddListener(*this);
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(*this);
}

void AudioListener::DecideVelocityUpdateMode()
{
    GameObject* gameObject = GetGameObjectPtr();
    // The mode stays undecided while detached and is tried again on the next call; once decided,
    // it is not asked again.
    if (m_VelocityUpdateMode == AudioManager::kVelocityUndecided && gameObject)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(*gameObject);
}

void AudioListener::Update()
{
    DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == AudioManager::kVelocityEveryFrame)
        UpdateListenerAttributes();
}

void AudioListener::FixedUpdate()
{
    DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == AudioManager::kVelocityInFixedStep)
        UpdateListenerAttributes();
}

void AudioListener::UpdateListenerAttributes()
{
    Transform* transform = FindTransform();
    AudioManager* manager = GetAudioManagerPtr();
    if (!transform || !manager)
        return;
    Vector3f position = transform->GetPosition();
    // Units per second over the running phase: the fixed step inside it, the frame outside.
    TimeManager* time = GetTimeManagerPtr();
    // Moving 0.1 units with an inverse delta of 50 gives 5 units per second; without a time
    // manager, the raw difference is used.
    Vector3f velocity = (position - m_LastPosition) * (time ? time->GetInvDeltaTime() : 1.0F);
    Vector3f up = NormalizeSafe(transform->TransformDirection(Vector3f(0.0F, 1.0F, 0.0F)));
    Vector3f forward = NormalizeSafe(transform->TransformDirection(Vector3f(0.0F, 0.0F, 1.0F)));
    manager->SetListenerAttributes(position, velocity, up, forward);
    // The position is stored after the push, so the next difference spans exactly one step.
    m_LastPosition = position;
}

#pragma once
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/ListNode.h"

// A state takes part in the blend only with a weight above this.
constexpr float kBlendWeightThreshold = 0.0001F;

class AnimationClip;
class AnimationState;
class Renderer;

// Plays animation clips on its game object's transform hierarchy: one state per clip (built on first use),
// immediate play, cross-fades, blends and queued play through temporary clone states. The animation manager
// updates it once a frame, or once per fixed step when it animates physics; it then blends its states into the
// bound values (transform channels, component fields). Event functions of the clips run during that update and
// may call anything here. Owned by its game object; main thread only.
class Animation : public Behaviour
{
    OXBEL_DECLARE_CLASS(Animation, Behaviour)
    DECLARE_OBJECT_SERIALIZE(Animation)
public:
    // Play modes: 1 queues behind the playing states; every other value plays at once and stops the others.
    enum
    {
        kPlayStopOthers = 0,
        kPlayQueued = 1,
        kPlayDefault = 4,
    };
    typedef std::vector<AnimationState*> States;

    Animation(BaseAllocator* allocator, ObjectCreationMode mode);
    ~Animation() override;

    // Plays the default clip when loaded or created active in play mode with m_PlayAutomatically.
    void DidLoad(int mode) override;
    // Stops everything and drops the bindings, except for the level loader's mode 1.
    void Deactivate(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    static void InitializeClass();

    // States, built from the clip list by every lookup.
    void BuildAnimationStates();
    AnimationState* GetState(const std::string& name);
    AnimationState* FindStateWithClip(const AnimationClip* clip);
    int GetStateCount();
    // Null outside 0 .. count-1.
    AnimationState* GetStateAtIndex(int index);
    const States& GetStates() const { return m_AnimationStates; }

    // Playback control; a name without state and a state of another component are reported.
    AnimationState* CloneState(AnimationState& state);
    void CrossFade(AnimationState& state, float fadeLength, int playMode, bool stopQueued);
    AnimationState* QueueCrossFade(AnimationState& state, float fadeLength, bool playNow, int playMode);
    void Blend(const std::string& name, float targetWeight, float fadeLength);
    void Blend(AnimationState& state, float targetWeight, float fadeLength);
    void Play(const std::string& name, int playMode);
    void Play(AnimationState& state, int playMode);
    bool PlayDefault(int playMode);
    bool IsPlaying(const std::string& name);
    void StopAll();

    // The per-step update: advances the states to globalTime, starts queued clips whose turn came, blends.
    void UpdateAnimation(double globalTime);

    // Stored settings.
    void SetClips(const std::vector<AnimationClip*>& clips);
    void SetDefaultClip(AnimationClip* clip);
    AnimationClip* GetDefaultClip() const;
    void SetWrapMode(int wrapMode) { m_WrapMode = wrapMode; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    void SetAnimatePhysics(bool animatePhysics) { m_AnimatePhysics = animatePhysics; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    ListNode& GetManagerNode() { return m_ManagerNode; }

    // Visibility culling: with m_AnimateOnlyIfVisible the component is updated only while a renderer of its
    // hierarchy (collected by SetupCulling, each pointing back here) is visible. The renderers report through
    // SetVisible (one became visible), UpdateVisibility (one became invisible) and RemoveCullingRenderer.
    void SetAnimateOnlyIfVisible(bool cull) { m_AnimateOnlyIfVisible = cull; }
    bool GetAnimateOnlyIfVisible() const { return m_AnimateOnlyIfVisible; }
    void SetupCulling();
    void UpdateVisibility();
    void SetVisible(bool visible);
    void RemoveCullingRenderer(Renderer* renderer);

    // Bindings (for tests and tools): the values the states write.
    const std::vector<BoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    void CleanupBoundCurves();

private:
    struct QueuedAnimation
    {
        int playMode;
        float fadeLength;
        AnimationState* state;
    };
    struct MaterialTarget
    {
        int materialIndex;
        Object* renderer;
        bool operator==(const MaterialTarget& other) const
        {
            return materialIndex == other.materialIndex && renderer == other.renderer;
        }
    };

    void ClearCullingRenderers();
    bool IsAttached(const AnimationState& state) const;
    void ReportNotFound(const std::string& name, int line);
    void ReportNotAttached(const AnimationState& state, int line);
    void DeleteStateAt(size_t index);
    bool StartQueuedAnimations();

    // Binding and blending.
    void RebuildBindings();
    void BindCurves(std::vector<CurveID>& identities, Transform& root);
    void AssignStateCurves(const std::vector<CurveID>& identities);
    // The index of the (material index, renderer) pair in m_MaterialTargets, added when new.
    size_t AddMaterialTarget(int materialIndex, Object* renderer);
    void WriteMaterialTarget(const BoundCurve& value, float sample);
    static void OnBoundComponentDestroyed(Object* watched, void* listener);
    void SampleInternal();
    bool CollectActiveStates();
    void ComputeStateMasks();
    void BlendTable();
    void BlendGeneral();
    void MixValue(BoundCurve& value, int valueIndex, AnimationState* const* states, const float* weights, int count);
    void FinishComponentWrite(Object* component);
    void SendTransformChanges();

    PPtr<AnimationClip> m_Animation;
    std::vector<PPtr<AnimationClip>> m_Animations;
    int m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    bool m_AnimateOnlyIfVisible = false;
    bool m_Visible = false;
    std::vector<Renderer*> m_CullingRenderers;

    States m_AnimationStates;
    std::vector<QueuedAnimation> m_Queued;
    int m_DirtyFlags = 0;
    std::vector<BoundCurve> m_BoundCurves;
    std::vector<MaterialTarget> m_MaterialTargets;
    std::vector<Transform*> m_AnimatedTransforms;
    int m_TransformChangeMask = 0;
    AnimationState* m_ActiveStates[32] = {};
    int m_ActiveStateCount = 0;
    Object* m_LastWrittenComponent = nullptr;
    ListNode m_ManagerNode;
};

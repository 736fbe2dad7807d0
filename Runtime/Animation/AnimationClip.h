#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/ListNode.h"

class AnimationState;
class CompressedAnimationCurve;
class MonoScript;

// The local rotation of the transform at path (relative to the animated object; empty for the object itself).
// cachedBindingHash is the curve's identity hash once a binding computed it (0 before); never stored.
struct QuaternionCurve
{
    static constexpr int kMinimumStoredBytes = 16;
    std::string path;
    AnimationCurveQuaternion curve;
    uint32_t cachedBindingHash = 0;

    static const char* GetTypeString() { return "QuaternionCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

// The local position or scale of the transform at path.
struct Vector3Curve
{
    static constexpr int kMinimumStoredBytes = 16;
    std::string path;
    AnimationCurveVector3 curve;
    uint32_t cachedBindingHash = 0;

    static const char* GetTypeString() { return "Vector3Curve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

// A float, bool or byte field (attribute, a '.'-separated field path) of the component of class classID (and of
// script, for script components) at path, or a material property of the renderer there (class 21).
struct FloatCurve
{
    static constexpr int kMinimumStoredBytes = 32;
    std::string path;
    std::string attribute;
    int classID = 0;
    PPtr<MonoScript> script;
    AnimationCurve curve;
    uint32_t cachedBindingHash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

// A script function called when playback passes time, with one of the parameters chosen by its signature.
// firingState is the state delivering it during a call that takes the event itself; never stored.
struct AnimationEvent
{
    static constexpr int kMinimumStoredBytes = 32;
    float time = 0.0F;
    std::string functionName;
    std::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0F;
    int intParameter = 0;
    int messageOptions = 0;
    AnimationState* firingState = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

// The animation asset: curves for transforms and fields, events, a default wrap mode and a sample rate. Rotation
// curves may be stored compressed; a loaded clip always holds them plain. The animation states playing the clip
// are linked into its user list and told through one process-wide callback when the clip is loaded again or
// destroyed. Owned by its asset file; read on any thread, used on the main thread.
class AnimationClip : public NamedObject
{
    OXBEL_DECLARE_CLASS(AnimationClip, NamedObject)
    DECLARE_OBJECT_SERIALIZE(AnimationClip)
public:
    typedef std::vector<QuaternionCurve> QuaternionCurves;
    typedef std::vector<Vector3Curve> Vector3Curves;
    typedef std::vector<FloatCurve> FloatCurves;
    typedef std::vector<AnimationEvent> Events;
    // Called with (clip, users) after each load and with (null, users) when the clip goes; list data are states.
    typedef void (*UsersCallback)(AnimationClip* clip, ListHead& users);

    AnimationClip(BaseAllocator* allocator, ObjectCreationMode mode);
    ~AnimationClip() override;

    // Resets the cached range and tells the users.
    void DidLoad(int mode) override;

    // (start, stop) over every curve and event; (0, 1) for a clip with neither. Cached until the next load; a
    // clip that was never loaded answers (0, 0).
    std::pair<float, float> GetRange();
    static void SetUsersCallback(UsersCallback callback);

    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    Events& GetEvents() { return m_Events; }
    ListHead& GetUsers() { return m_Users; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int wrapMode) { m_WrapMode = wrapMode; }
    float GetSampleRate() const { return m_SampleRate; }
    bool IsCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }

    // Compresses every rotation curve in order; the first one starting before 0 is reported once (the clip's name
    // and instance ID in the report).
    static void CompressRotationCurves(const QuaternionCurves& curves, std::vector<CompressedAnimationCurve>& out,
                                       const char* clipName, int instanceID);

private:
    template <class TransferFunction> void TransferRotationCurves(TransferFunction& transfer);
    void DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed);
    void NotifyUsers(AnimationClip* clip);

    ListHead m_Users;
    float m_SampleRate = 60.0F;
    bool m_Compressed = false;
    int m_WrapMode = 0;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    Events m_Events;
    std::pair<float, float> m_CachedRange{0.0F, 0.0F};
};

/*
 * Binds an Animation component's clip curves to concrete values and writes single samples into
 * them. Each clip curve is named by a CurveID (path, class, attribute, script, cached hash).
 * RebuildBindings gathers the distinct identities of all states' clips. BindCurves resolves each
 * identity to a BoundCurve: a transform channel, a component field found through a cached type
 * layout, or a packed material property. AssignStateCurves then gives every state one curve slot
 * per bound value, so a value has the same index in m_BoundCurves and in every state; bindings
 * hold raw addresses, so each bound object gets a destroyed-component listener that drops all
 * bindings until the next sample rebuilds them.
 */
#include "Runtime/Animation/AnimationBinding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeUtility.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Class IDs compared against CurveID::classID; a Material curve is applied through the Renderer
// component, and a script curve is matched by its MonoScript.
constexpr int kTransformClassID = 4;
constexpr int kMaterialClassID = 21;
constexpr int kRendererClassID = 25;
constexpr int kScriptClassID = 114;

// Shifts each byte in by 4 bits; when bits 28-31 fill, they are folded into bits 4-7 and cleared,
// so the result always fits in 28 bits.
uint32_t ElfHash(const char* text)
{
    uint32_t hash = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    {
        hash = (hash << 4) + *c;
        uint32_t high = hash & 0xF0000000U;
        if (high != 0)
            hash ^= high >> 24;
        hash &= ~high;
    }
    return hash;
}

struct CurveIDHasher
{
    // Uses the hash already carried in the identity, so every key must have it filled in, which
    // the identity lambda in ForEachClipCurve ensures.
    size_t operator()(const CurveID& id) const { return id.hash; }
};
typedef std::unordered_map<CurveID, int, CurveIDHasher> IdentityTable;

// Type layouts by class, generated once; script components get a fresh one each time (their fields vary).
std::map<int, std::unique_ptr<TypeTree>>& TypeTreeCache()
{
    // Function-local static, created on first use and emptied by ClearCurveBindingCache.
    static std::map<int, std::unique_ptr<TypeTree>> cache;
    return cache;
}

// Calls f(identity, curve, key count) for every curve of the clip that may be bound, in binding order; float
// curves that name a transform channel are left out (they would be sampled as the wrong type).
template <class Function> void ForEachClipCurve(AnimationClip& clip, Function f)
{
    // The hash is computed once per clip record and stored in cachedBindingHash; 0 means not yet
    // computed, which is why ComputeCurveHash never returns 0.
    auto identity = [](auto& record, int classID, const char* attribute, MonoScript* script)
    {
        CurveID id{record.path.c_str(), classID, attribute, script, record.cachedBindingHash};
        if (id.hash == 0)
            record.cachedBindingHash = id.hash = ComputeCurveHash(id.path, attribute, classID);
        return id;
    };
    // Order is rotation, position, scale, then float curves; RebuildBindings numbers identities by
    // their first appearance in this order across the states.
    for (QuaternionCurve& record : clip.GetRotationCurves())
        f(identity(record, kTransformClassID, "m_LocalRotation", nullptr), &record.curve, record.curve.GetKeyCount());
    for (Vector3Curve& record : clip.GetPositionCurves())
        f(identity(record, kTransformClassID, "m_LocalPosition", nullptr), &record.curve, record.curve.GetKeyCount());
    for (Vector3Curve& record : clip.GetScaleCurves())
        f(identity(record, kTransformClassID, "m_LocalScale", nullptr), &record.curve, record.curve.GetKeyCount());
    for (FloatCurve& record : clip.GetFloatCurves())
    {
        if (record.classID == kTransformClassID)
            continue;
        f(identity(record, record.classID, record.attribute.c_str(), record.script.Get()), &record.curve,
          record.curve.GetKeyCount());
    }
}

Component* FindTargetComponent(GameObject& gameObject, int classID, MonoScript* script)
{
    // Material curves resolve to the first Renderer of the object; other non-script classes
    // resolve to the first component of that class.
    if (classID == kMaterialClassID)
        return FindComponentOfClass(gameObject, kRendererClassID);
    if (classID != kScriptClassID)
        return FindComponentOfClass(gameObject, classID);
    // A script curve needs the MonoBehaviour running the curve's script; the first match wins, and
    // none gives null, which makes BindCurve fail.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        MonoBehaviour* behaviour = DynamicCastByClassID<MonoBehaviour>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour && behaviour->GetScript() == script)
            return behaviour;
    }
    return nullptr;
}

int BoundTypeOfNode(const TypeTree& node)
{
    // Only float and bool-like fields can be animated; any other field type yields kBoundNone,
    // which ResolveFieldTarget reports as failure.
    if (node.m_Type == "float")
        return kBoundFloat;
    if (node.m_Type == "bool" || (node.m_Type == "UInt8" && (node.m_MetaFlag & 0x100) != 0))
        return kBoundBool;
    return kBoundNone;
}

// A field of a script's managed instance lies outside the component; it counts when it lies inside the instance.
bool IsInsideManagedInstance(Component& component, const void* address)
{
    MonoBehaviour* behaviour = DynamicCastByClassID<MonoBehaviour>(&component);
    MonoObject* instance = behaviour ? behaviour->GetInstance() : nullptr;
    if (!instance || !address)
        return false;
    const char* start = reinterpret_cast<const char*>(instance);
    const char* end = start + mono_class_instance_size(mono_object_get_class(instance));
    return address >= start && address < end;
}

bool ResolveFieldTarget(int classID, Component& component, const char* attribute, void*& target, int& type)
{
    // operator[] inserts an empty entry on the first lookup of a class; for script components that
    // entry stays empty, so their layout is regenerated on every call.
    std::unique_ptr<TypeTree>& cached = TypeTreeCache()[classID];
    std::unique_ptr<TypeTree> scriptTree;
    TypeTree* tree = cached.get();
    if (!tree)
    {
        // The layout is generated from this component; a script layout is held by the local
        // scriptTree and freed on return, and every other class's layout goes into the cache.
        auto generated = std::make_unique<TypeTree>();
        GenerateTypeTree(component, *generated);
        tree = generated.get();
        (classID == kScriptClassID ? scriptTree : cached) = std::move(generated);
    }
    const TypeTree* node = FindTypeTreeChildByPath(*tree, attribute);
    if (!node)
        return false;
    type = BoundTypeOfNode(*node);
    // A non-negative byte offset locates the field inside the native component; otherwise only a
    // script field whose direct pointer lies inside its managed instance is accepted.
    if (node->m_ByteOffset >= 0)
        target = reinterpret_cast<char*>(&component) + node->m_ByteOffset;
    else if (classID == kScriptClassID && IsInsideManagedInstance(component, node->m_DirectPtr))
        target = node->m_DirectPtr;
    else
        return false;
    // The target may already be set when this returns false for an unsupported type; BindCurve
    // then drops the whole binding.
    return type != kBoundNone;
}

constexpr int kMaxPackedNameID = 0xFFFFF;

bool ResolveMaterialTarget(const char* attribute, void*& target, int& type)
{
    MaterialAttribute parsed;
    // An attribute that does not parse, or an index such as "[-1]." that atoi reads as negative,
    // is rejected.
    if (!ParseMaterialAttribute(attribute, parsed) || parsed.materialIndex < 0)
        return false;
    // The type has room for 20 bits of the ID; built-in parameters (tagged high bits) are not material properties.
    int nameID = ShaderPropertyName::Init(parsed.propertyName);
    if (nameID < 0 || nameID > kMaxPackedNameID)
        return false;
    // The material index travels in the target pointer; BindCurves later swaps it for an index
    // into m_MaterialTargets.
    target = reinterpret_cast<void*>(static_cast<uintptr_t>(parsed.materialIndex));
    // Example: a colour (kind 7) with name ID 5 and component 1 packs to 7 | 5<<4 | 1<<28 =
    // 0x10000057, and WriteMaterialValue unpacks the same fields.
    type = parsed.kind | (nameID << 4) | (parsed.component << 28);
    return true;
}
} // namespace

bool CurveID::operator==(const CurveID& other) const
{
    // The stored hash is compared first as a cheap rejection; scripts compare by pointer, while
    // path and attribute compare by content.
    return hash == other.hash && classID == other.classID && script == other.script &&
           std::strcmp(path, other.path) == 0 && std::strcmp(attribute, other.attribute) == 0;
}

uint32_t ComputeCurveHash(const char* path, const char* attribute, int classID)
{
    uint32_t hash = ElfHash(path) ^ ElfHash(attribute) ^ static_cast<uint32_t>(classID);
    // 0 must never come out, since a cached hash of 0 means not computed; for example equal path
    // and attribute with classID 0 XOR to 0, which becomes 2.
    return hash <= 1 ? 2 : hash;
}

bool ParseMaterialAttribute(const std::string& attribute, MaterialAttribute& out)
{
    // Resets out, so material index and component keep their default 0 unless set below.
    out = MaterialAttribute();
    size_t partStart = 0;
    if (!attribute.empty() && attribute[0] == '[')
    {
        size_t dot = attribute.find('.');
        if (dot == std::string::npos)
            return false;
        out.materialIndex = std::atoi(attribute.c_str() + 1);
        partStart = dot + 1;
    }
    // Example: "[1]._Color.g" has partStart 4 and its next dot at 10, giving name "_Color" and
    // suffix 'g', so a colour at component 1 of material 1.
    size_t dot = attribute.find('.', partStart);
    if (dot == std::string::npos)
    {
        out.propertyName = attribute.substr(partStart);
        out.kind = kBoundMaterialFloat;
        // A name without a suffix is a float property; an empty name fails.
        return !out.propertyName.empty();
    }
    out.propertyName = attribute.substr(partStart, dot - partStart);
    char suffix = dot + 1 < attribute.size() ? attribute[dot + 1] : '\0';
    // For scale and offset suffixes the axis comes from the attribute's last character: x, or y
    // for anything else.
    bool lastIsX = attribute.back() == 'x';
    out.kind = kBoundMaterialColor;
    switch (suffix)
    {
    case 'r':
        // A lone "r" after the dot is the red channel; anything longer starting with r selects the
        // texture scalar.
        out.kind = dot + 2 == attribute.size() ? kBoundMaterialColor : kBoundMaterialTextureScalar;
        break;
    case 'x':
        // 'x' keeps component 0 and the colour kind, like a lone 'r'.
        break;
    case 'g':
    case 'y':
        out.component = 1;
        break;
    case 'b':
    case 'z':
        out.component = 2;
        break;
    case 'a':
    case 'w':
        out.component = 3;
        break;
    case 's':
        out.kind = kBoundMaterialTextureMatrix;
        // Scale x and y map to matrix components 0 and 1; offset x and y (below) map to 2 and 3.
        out.component = lastIsX ? 0 : 1;
        break;
    case 'o':
        out.kind = kBoundMaterialTextureMatrix;
        out.component = lastIsX ? 2 : 3;
        break;
    default:
        // Any other suffix fails, including the empty one left by a trailing dot.
        return false;
    }
    return true;
}

bool ResolveCurveTarget(int classID, Component& component, const char* attribute, void*& target, int& type)
{
    if (classID == kTransformClassID)
    {
        Transform& transform = static_cast<Transform&>(component);
        // The blend writes the stored channels directly and announces the change once per frame.
        if (std::strcmp(attribute, "m_LocalPosition") == 0)
            target = const_cast<Vector3f*>(&transform.GetLocalPosition()), type = kBoundPosition;
        else if (std::strcmp(attribute, "m_LocalScale") == 0)
            target = const_cast<Vector3f*>(&transform.GetLocalScale()), type = kBoundScale;
        else if (std::strcmp(attribute, "m_LocalRotation") == 0)
            target = const_cast<Quaternionf*>(&transform.GetLocalRotation()), type = kBoundRotation;
        else
            return false;
        return true;
    }
    if (classID == kMaterialClassID)
        return ResolveMaterialTarget(attribute, target, type);
    return ResolveFieldTarget(classID, component, attribute, target, type);
}

bool BindCurve(const CurveID& id, Transform& root, BoundCurve& bound)
{
    // An empty path binds the root itself; a path with no matching transform, a transform without
    // a game object, or a missing component makes the binding fail.
    Transform* transform = id.path[0] == '\0' ? &root : Transform::FindTransformByPath(&root, id.path);
    GameObject* gameObject = transform ? transform->GetGameObjectPtr() : nullptr;
    Component* component = gameObject ? FindTargetComponent(*gameObject, id.classID, id.script) : nullptr;
    if (!component || !ResolveCurveTarget(id.classID, *component, id.attribute, bound.target, bound.type))
        return false;
    bound.object = component;
    // The state mask is filled in later by ComputeStateMasks, once the active states are known.
    bound.stateMask = 0;
    return true;
}

void WriteMaterialValue(Object& rendererObject, int materialIndex, int type, float value)
{
    Renderer& renderer = static_cast<Renderer&>(rendererObject);
    if (materialIndex >= renderer.GetMaterialCount())
        return;
    Material* material = renderer.GetMaterialInstance(materialIndex);
    if (!material)
        return;
    // Unpacks the fields ResolveMaterialTarget packed; the kind in bits 0-3 picks the setter, and
    // other kinds write nothing.
    int nameID = (type >> 4) & kMaxPackedNameID;
    int component = (type >> 28) & 0xF;
    switch (type & 0xF)
    {
    case kBoundMaterialFloat:
        material->SetFloat(nameID, value);
        break;
    case kBoundMaterialColor:
        material->SetColorComponent(nameID, component, value);
        break;
    case kBoundMaterialTextureScalar:
        material->SetTextureScalar(nameID, value);
        break;
    case kBoundMaterialTextureMatrix:
        material->SetTextureMatrixComponent(nameID, component, value);
        break;
    default:
        break;
    }
}

void ClearCurveBindingCache()
{
    TypeTreeCache().clear();
}

// ---- Bindings of a component ----

void Animation::RebuildBindings()
{
    // Maps each identity to its first index, so a curve shared by several clips is bound only
    // once.
    IdentityTable table;
    table.reserve(1024);
    std::vector<CurveID> identities;
    // Listeners exist only while bindings exist, so they are removed only then, before the old
    // bindings are cleared.
    if (!m_BoundCurves.empty())
        if (NotificationManager* notifications = GetNotificationManagerPtr())
            notifications->RemoveListener(kOnDestroyedComponent, this);
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject ? FindComponentOfClass<Transform>(*gameObject) : nullptr;
    m_BoundCurves.clear();
    m_MaterialTargets.clear();
    m_AnimatedTransforms.clear();
    m_TransformChangeMask = 0;
    if (root)
    {
        // States without a clip add no identities but still get curve slots in AssignStateCurves.
        for (AnimationState* state : m_AnimationStates)
            if (AnimationClip* clip = state->GetClip())
                ForEachClipCurve(*clip,
                                 [&](const CurveID& id, void*, int)
                                 {
                                     if (table.emplace(id, static_cast<int>(identities.size())).second)
                                         identities.push_back(id);
                                 });
        BindCurves(identities, *root);
    }
    // Runs even without a root, so every state's slot count always matches the current
    // m_BoundCurves, which may be zero.
    AssignStateCurves(identities);
    // Zeroing the count makes the next CollectActiveStates recompute the masks for the new values
    // whenever any state is active.
    m_ActiveStateCount = 0;
    m_DirtyFlags &= ~AnimationState::kRebindDirty;
}

void Animation::BindCurves(std::vector<CurveID>& identities, Transform& root)
{
    std::vector<CurveID> bound;
    std::vector<Object*> watched;
    for (const CurveID& id : identities)
    {
        BoundCurve value;
        if (!BindCurve(id, root, value))
            continue;
        if (id.classID == kTransformClassID)
        {
            // Marks bound transforms so that the walk below can find the topmost ones.
            value.object->SetTemporaryFlags(1);
            // Channel bits are position 1, rotation 2 and scale 8; SendTransformChanges passes
            // their union to each top transform.
            m_TransformChangeMask |= value.type == kBoundRotation ? 2 : value.type == kBoundPosition ? 1 : 8;
        }
        // The material index left in target is replaced by the index of its (material index,
        // renderer) pair, so values on one material share an entry.
        if (IsMaterialValue(value.type))
            value.target = reinterpret_cast<void*>(static_cast<uintptr_t>(
                AddMaterialTarget(static_cast<int>(reinterpret_cast<uintptr_t>(value.target)), value.object)));
        bound.push_back(id);
        m_BoundCurves.push_back(value);
        watched.push_back(value.object);
    }
    // Unbound identities are dropped, so identities[i] and m_BoundCurves[i] now name the same
    // value for AssignStateCurves.
    identities.swap(bound);

    // The topmost marked transforms: their change notification reaches everything below them.
    std::vector<Transform*> pending{&root};
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (transform->GetTemporaryFlags() != 0)
        {
            m_AnimatedTransforms.push_back(transform);
            continue;
        }
        // Children are pushed in reverse so they pop in child order; nothing below a marked
        // transform is visited.
        for (int i = transform->GetChildrenCount() - 1; i >= 0; --i)
            if (Transform* child = transform->GetChild(i))
                pending.push_back(child);
    }
    // Clears the marks set above, now that the walk is done.
    for (const BoundCurve& value : m_BoundCurves)
        value.object->SetTemporaryFlags(0);

    // Sorted and deduplicated so that each object gets one listener, however many values it owns.
    std::sort(watched.begin(), watched.end());
    watched.erase(std::unique(watched.begin(), watched.end()), watched.end());
    if (NotificationManager* notifications = GetNotificationManagerPtr())
        for (Object* object : watched)
            notifications->AddListener(kOnDestroyedComponent, &Animation::OnBoundComponentDestroyed, this, object);
}

size_t Animation::AddMaterialTarget(int materialIndex, Object* renderer)
{
    MaterialTarget target{materialIndex, renderer};
    // Linear search; the list holds one entry per distinct pair.
    auto found = std::find(m_MaterialTargets.begin(), m_MaterialTargets.end(), target);
    if (found != m_MaterialTargets.end())
        return static_cast<size_t>(found - m_MaterialTargets.begin());
    m_MaterialTargets.push_back(target);
    return m_MaterialTargets.size() - 1;
}

void Animation::WriteMaterialTarget(const BoundCurve& value, float sample)
{
    // target holds the index set by BindCurves, which stays valid until the next rebuild or
    // cleanup clears m_MaterialTargets.
    const MaterialTarget& target = m_MaterialTargets[reinterpret_cast<uintptr_t>(value.target)];
    WriteMaterialValue(*target.renderer, target.materialIndex, value.type, sample);
}

void Animation::AssignStateCurves(const std::vector<CurveID>& identities)
{
    // Built from the already filtered identities, so a found index is a position in m_BoundCurves.
    IdentityTable index;
    for (size_t i = 0; i < identities.size(); ++i)
        index.emplace(identities[i], static_cast<int>(i));
    for (AnimationState* state : m_AnimationStates)
    {
        // Every state gets one slot per bound value; slots stay empty for curves its clip lacks.
        state->AllocateCurves(static_cast<int>(identities.size()));
        if (AnimationClip* clip = state->GetClip())
            ForEachClipCurve(*clip,
                             [&](const CurveID& id, void* curve, int keyCount)
                             {
                                 // Curves with fewer than two keys are not assigned, so the state
                                 // does not drive that value; identities that failed to bind are
                                 // not found at all.
                                 auto found = keyCount >= 2 ? index.find(id) : index.end();
                                 if (found != index.end())
                                     state->SetCurve(found->second, curve);
                             });
    }
}

void Animation::CleanupBoundCurves()
{
    // With no bindings, no listener was registered and the component is already unbound.
    if (m_BoundCurves.empty())
        return;
    if (NotificationManager* notifications = GetNotificationManagerPtr())
        notifications->RemoveListener(kOnDestroyedComponent, this);
    m_BoundCurves.clear();
    m_MaterialTargets.clear();
    m_AnimatedTransforms.clear();
    // Forgetting the last written component stops FinishComponentWrite from calling DidLoad on it
    // after the bindings are gone.
    m_LastWrittenComponent = nullptr;
    // The next SampleInternal rebuilds the bindings.
    m_DirtyFlags |= AnimationState::kRebindDirty;
}

// The notification reaches only the earliest watcher of an object; having let go, this component passes it on to
// the next one, so every animation bound to the destroyed component drops its bindings.
void Animation::OnBoundComponentDestroyed(Object* watched, void* listener)
{
    static_cast<Animation*>(listener)->CleanupBoundCurves();
    if (NotificationManager* notifications = GetNotificationManagerPtr())
        notifications->PostNotification(kOnDestroyedComponent, watched);
}

// ---- Sampling without states ----

void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time)
{
    Transform* root = FindComponentOfClass<Transform>(gameObject);
    if (!root)
        return;
    // The time is wrapped once, and every curve is then sampled clamped at it.
    float t = AnimationState::WrapTime(time, clip.GetRange(), clip.GetWrapMode());
    ForEachClipCurve(
        clip,
        [&](const CurveID& id, void* curve, int keyCount)
        {
            BoundCurve value;
            // Each curve is bound afresh; curves with fewer than two keys are skipped, as in
            // AssignStateCurves.
            if (keyCount < 2 || !BindCurve(id, *root, value))
                return;
            switch (value.type)
            {
            case kBoundRotation:
                *static_cast<Quaternionf*>(value.target) =
                    NormalizeSafe(static_cast<AnimationCurveQuaternion*>(curve)->SampleClamped(t));
                break;
            case kBoundPosition:
            case kBoundScale:
                *static_cast<Vector3f*>(value.target) = static_cast<AnimationCurveVector3*>(curve)->SampleClamped(t);
                break;
            case kBoundFloat:
                *static_cast<float*>(value.target) = static_cast<AnimationCurve*>(curve)->SampleClamped(t);
                break;
            case kBoundBool:
            {
                // A bool is written as 1 when the sample lies outside ±0.001, and as 0 otherwise.
                float sample = static_cast<AnimationCurve*>(curve)->SampleClamped(t);
                *static_cast<uint8_t*>(value.target) = sample > 0.001F || sample < -0.001F ? 1 : 0;
                break;
            }
            default:
                // Material values are written through the renderer's material and return before
                // DidLoad; other types are skipped.
                if (IsMaterialValue(value.type))
                    WriteMaterialValue(*value.object, static_cast<int>(reinterpret_cast<uintptr_t>(value.target)),
                                       value.type, static_cast<AnimationCurve*>(curve)->SampleClamped(t));
                return;
            }
            // Unlike the blend, which notifies once per run of a component's values, here every
            // written curve notifies its component at once.
            value.object->DidLoad(kDidLoadAttachedInactive);
        });
}

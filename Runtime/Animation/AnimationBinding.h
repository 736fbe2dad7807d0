#pragma once
#include <cstdint>
#include <string>

class AnimationClip;
class Component;
class GameObject;
class MonoScript;
class Object;
class Transform;

// What a bound value is. A material property's type holds its kind (6 to 9) in bits 0-3, the property name ID in
// bits 4-23 and the component in bits 28-31.
enum BoundValueType
{
    kBoundNone = 0,
    kBoundFloat = 1,
    kBoundRotation = 2,
    kBoundPosition = 3,
    kBoundScale = 4,
    kBoundBool = 5,
    kBoundMaterialFloat = 6,
    kBoundMaterialColor = 7,
    kBoundMaterialTextureScalar = 8,
    kBoundMaterialTextureMatrix = 9,
};

inline bool IsMaterialValue(int type)
{
    return (type & 0xF) >= kBoundMaterialFloat;
}

// One value the animation writes: its address in the owning component (for material properties the index of a
// (material index, renderer) target), its type, which active states drive it, and the component that owns it.
struct BoundCurve
{
    void* target = nullptr;
    int type = kBoundNone;
    uint32_t stateMask = 0;
    Object* object = nullptr;
};

// The symbolic target of a clip curve: a '/'-separated path below the animated root (empty: the root), a class,
// an attribute (a '.'-separated field path) and, for script curves, the script.
struct CurveID
{
    const char* path = "";
    int classID = 0;
    const char* attribute = "";
    MonoScript* script = nullptr;
    uint32_t hash = 0;

    bool operator==(const CurveID& other) const;
};

// ElfHash(path) ^ ElfHash(attribute) ^ classID; 0 and 1 (the identity table's empty and erased marks) become 2.
uint32_t ComputeCurveHash(const char* path, const char* attribute, int classID);

// A material attribute: "[k]." followed by the property part, or the property part alone (material 0). The
// property part is a name alone (a float property) or a name and a suffix choosing a colour or vector
// component (r g b a, x y z w), the texture scalar (another suffix starting with r) or a component of the
// texture's matrix (scale or offset, .x or .y).
struct MaterialAttribute
{
    int materialIndex = 0;
    int kind = kBoundNone;
    int component = 0;
    std::string propertyName;
};
bool ParseMaterialAttribute(const std::string& attribute, MaterialAttribute& out);

// The address and type of the attribute of component (of class classID): a Transform's three channels, a float,
// bool or byte-flag field found by the class's stored layout, or for class Material (component: the Renderer) a
// material property, whose target is the material index. False when it cannot be animated.
bool ResolveCurveTarget(int classID, Component& component, const char* attribute, void*& target, int& type);

// Resolves one identity from root: the transform at the path, the component, the target. False when any fails.
bool BindCurve(const CurveID& id, Transform& root, BoundCurve& bound);

// Sets the material property of the bound type to value in the renderer's own instance of its material at
// materialIndex (the shared material is left alone). Nothing happens past the renderer's material count.
void WriteMaterialValue(Object& renderer, int materialIndex, int type, float value);

// Samples clip at time (wrapped by the clip's own wrap mode) onto the hierarchy of gameObject, without states.
void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time);

// The per-class layouts generated for binding; dropped at exit.
void ClearCurveBindingCache();

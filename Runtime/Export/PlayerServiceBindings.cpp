// Internal calls of the player's services that scripts read and write every frame: input, player preferences,
// random numbers and resources.
#define OXBEL_LOG_FILE "Runtime/Export/PlayerServiceBindings"
#include <ctime>
#include <string>

#include "PlatformDependent/Player/TouchInput.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/ScriptComponentBindings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptMessages.h"
#include "Runtime/Utilities/Rand.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
// The scripts' one generator, seeded once from the calendar time.
Rand& ScriptRandom()
{
    // The generator is built on the first call, not at start-up, so it is seeded from the calendar
    // time of the first draw. Range, RandomRangeInt and insideUnitSphere all share this one
    // object, so their draws interleave in a single sequence.
    static Rand generator(static_cast<uint32_t>(time(nullptr)));
    return generator;
}

// Mouse buttons are key codes 323 and up; other button numbers are never down.
bool IsMouseButton(int button)
{
    // Button numbers 0 to 6 pass. The mouse calls below test this before the input manager is
    // asked, so -1 or 7 gives false without any lookup.
    return button >= 0 && button < 7;
}

bool Input_GetButton(MonoString* name)
{
    InputManager* input = GetInputManagerPtr();
    // With no input manager every button reads as up. Because of the short-circuit, the name is
    // converted to UTF-8 only when the manager exists.
    return input && input->GetButton(MonoStringToStdString(name));
}

bool Input_GetMouseButton(int button)
{
    InputManager* input = GetInputManagerPtr();
    // The range check comes before the manager's own lookup, so an out-of-range button never
    // reaches GetMouseButton. The Down and Up calls below keep the same order.
    return input && IsMouseButton(button) && input->GetMouseButton(button);
}

bool Input_GetMouseButtonDown(int button)
{
    InputManager* input = GetInputManagerPtr();
    return input && IsMouseButton(button) && input->GetMouseButtonDown(button);
}

bool Input_GetMouseButtonUp(int button)
{
    InputManager* input = GetInputManagerPtr();
    return input && IsMouseButton(button) && input->GetMouseButtonUp(button);
}

Vector3f Input_get_mousePosition()
{
    InputManager* input = GetInputManagerPtr();
    // With no input manager the script gets the origin.
    if (!input)
        return Vector3f(0.0F, 0.0F, 0.0F);
    // Only the first two floats are read, and z of the result is always 0.
    const float* position = input->GetMousePosition();
    return Vector3f(position[0], position[1], 0.0F);
}

MonoString* Input_get_inputString()
{
    InputManager* input = GetInputManagerPtr();
    // With no manager the script gets an empty string rather than null.
    return MonoStringFromStdString(input ? input->GetInputString() : std::string());
}

// The index-th touch of the frame, in slot order.
Touch Input_GetTouch(int index)
{
    // A negative index is refused before the cast to unsigned. With two touches, indices 0 and 1
    // pass and 2 raises.
    if (index < 0 || static_cast<unsigned>(index) >= GetTouchCount())
        RaiseOxbelException("Index out of bounds.");
    Touch touch;
    // GetTouch can still fail for an index under the count. That case raises with its own message,
    // apart from the bounds check.
    if (!GetTouch(static_cast<unsigned>(index), touch))
        RaiseOxbelException("Internal error.");
    return touch;
}

int Input_get_touchCount()
{
    return static_cast<int>(GetTouchCount());
}

int Input_get_deviceOrientation()
{
    return GetDeviceOrientation();
}

// The store accepts every write; the managed side raises PlayerPrefsException on a refusal.
bool PlayerPrefs_TrySetInt(MonoString* key, int value)
{
    PlayerPrefsSetInt(MonoStringToStdString(key), value);
    return true;
}

bool PlayerPrefs_TrySetSetString(MonoString* key, MonoString* value)
{
    PlayerPrefsSetString(MonoStringToStdString(key), MonoStringToStdString(value));
    return true;
}

int PlayerPrefs_GetInt(MonoString* key, int defaultValue)
{
    return PlayerPrefsGetInt(MonoStringToStdString(key), defaultValue);
}

MonoString* PlayerPrefs_GetString(MonoString* key, MonoString* defaultValue)
{
    std::string name = MonoStringToStdString(key);
    // Testing the key first keeps a stored empty string apart from a missing key, and only a
    // missing key yields the default. The caller's default object itself is returned. A null
    // default becomes a new empty string.
    if (!PlayerPrefsHasKey(name))
        return defaultValue ? defaultValue : MonoStringFromUTF8("");
    return MonoStringFromStdString(PlayerPrefsGetString(name));
}

bool PlayerPrefs_HasKey(MonoString* key)
{
    return PlayerPrefsHasKey(MonoStringToStdString(key));
}

bool PlayerPrefs_Save()
{
    // The store's own result is handed back, so a failed sync reaches the script as false.
    return PlayerPrefsSync();
}

// Both bounds can come out; min above max mirrors the range.
float Random_Range(float min, float max)
{
    return RangedRandom(ScriptRandom(), min, max);
}

// The upper bound never comes out; equal bounds draw nothing.
int Random_RandomRangeInt(int min, int max)
{
    // Worked example: min 2, max 5 gives 2 plus a draw mod 3, so 2, 3 or 4. Reversed, min 5, max 2
    // gives 5 minus a draw mod 3, so 5, 4 or 3: min can come out and max cannot.
    if (min < max)
        return min + static_cast<int>(ScriptRandom().Get() % static_cast<uint32_t>(max - min));
    if (max < min)
        return min - static_cast<int>(ScriptRandom().Get() % static_cast<uint32_t>(min - max));
    // Equal bounds return min without drawing, so the shared generator does not advance.
    return min;
}

// A point on the unit sphere pulled in by the cube root of a uniform draw: uniform in the ball.
Vector3f Random_get_insideUnitSphere()
{
    return RandomPointInsideUnitSphere(ScriptRandom());
}

// The first resource of the path whose object is of the type, or whose game object has a component of it.
MonoObject* Resources_Load(MonoString* path, MonoObject* systemType)
{
    // A null type raises before the manager or the path is touched.
    if (!systemType)
        RaiseNullReferenceException();
    MonoClass* klass = MonoClassFromSystemType(systemType);
    ResourceManager* resources = GetResourceManagerPtr();
    // An absent manager, or a type that yields no class, gives null instead of an exception.
    if (!resources || !klass)
        return nullptr;
    // The path is lower-cased before the lookup, so "Prefabs/Enemy" and "prefabs/enemy" read the
    // same range of entries.
    ResourceManager::Range range = resources->GetPathRange(ToLowerString(MonoStringToStdString(path)));
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        Object* object = entry->second.Get();
        // An entry whose object cannot be had is skipped, and the search goes on with the next
        // entry of the path.
        if (!object)
            continue;
        MonoObject* wrapper = GetManagedWrapper(object);
        // The object's own wrapper is tried first. Only when it is not of the type is a game
        // object searched for a component, so asking for the GameObject type returns the game
        // object itself.
        if (wrapper && mono_object_isinst(wrapper, klass))
            return wrapper;
        if (GameObject* gameObject = DynamicCastByClassID<GameObject>(object))
            if (MonoObject* component = GetComponentOfType(*gameObject, systemType))
                return component;
    }
    // The range is walked in its own order and the first match wins; no match gives null.
    return nullptr;
}

// Each name must equal the managed class and extern method it binds, namespace included, since the
// runtime matches them as text.
const InternalCallEntry kInputEntries[] = {
    {"OxbelEngine.Input::GetButton", OXBEL_INTERNAL_CALL(Input_GetButton)},
    {"OxbelEngine.Input::GetMouseButton", OXBEL_INTERNAL_CALL(Input_GetMouseButton)},
    {"OxbelEngine.Input::GetMouseButtonDown", OXBEL_INTERNAL_CALL(Input_GetMouseButtonDown)},
    {"OxbelEngine.Input::GetMouseButtonUp", OXBEL_INTERNAL_CALL(Input_GetMouseButtonUp)},
    {"OxbelEngine.Input::get_mousePosition", OXBEL_INTERNAL_CALL(Input_get_mousePosition)},
    {"OxbelEngine.Input::get_inputString", OXBEL_INTERNAL_CALL(Input_get_inputString)},
    {"OxbelEngine.Input::GetTouch", OXBEL_INTERNAL_CALL(Input_GetTouch)},
    {"OxbelEngine.Input::get_touchCount", OXBEL_INTERNAL_CALL(Input_get_touchCount)},
    {"OxbelEngine.Input::get_deviceOrientation", OXBEL_INTERNAL_CALL(Input_get_deviceOrientation)},
};
const InternalCallEntry kPlayerPrefsEntries[] = {
    {"OxbelEngine.PlayerPrefs::TrySetInt", OXBEL_INTERNAL_CALL(PlayerPrefs_TrySetInt)},
    {"OxbelEngine.PlayerPrefs::TrySetSetString", OXBEL_INTERNAL_CALL(PlayerPrefs_TrySetSetString)},
    {"OxbelEngine.PlayerPrefs::GetInt", OXBEL_INTERNAL_CALL(PlayerPrefs_GetInt)},
    {"OxbelEngine.PlayerPrefs::GetString", OXBEL_INTERNAL_CALL(PlayerPrefs_GetString)},
    {"OxbelEngine.PlayerPrefs::HasKey", OXBEL_INTERNAL_CALL(PlayerPrefs_HasKey)},
    {"OxbelEngine.PlayerPrefs::Save", OXBEL_INTERNAL_CALL(PlayerPrefs_Save)},
};
const InternalCallEntry kRandomEntries[] = {
    {"OxbelEngine.Random::Range", OXBEL_INTERNAL_CALL(Random_Range)},
    {"OxbelEngine.Random::RandomRangeInt", OXBEL_INTERNAL_CALL(Random_RandomRangeInt)},
    {"OxbelEngine.Random::get_insideUnitSphere", OXBEL_INTERNAL_CALL(Random_get_insideUnitSphere)},
};
const InternalCallEntry kResourcesEntries[] = {
    {"OxbelEngine.Resources::FindObjectsOfTypeAll", OXBEL_INTERNAL_CALL(Resources_FindObjectsOfTypeAll)},
    {"OxbelEngine.Resources::Load", OXBEL_INTERNAL_CALL(Resources_Load)},
};
} // namespace

// Each count must equal its table's length, because registration walks exactly that many entries;
// an entry added without raising the count is never registered. extern gives these namespace-scope
// const objects external linkage, which const alone would not.
extern const InternalCallClass kInputInternalCalls = {"Input", kInputEntries, 9};
extern const InternalCallClass kPlayerPrefsInternalCalls = {"PlayerPrefs", kPlayerPrefsEntries, 6};
extern const InternalCallClass kRandomInternalCalls = {"Random", kRandomEntries, 3};
extern const InternalCallClass kResourcesInternalCalls = {"Resources", kResourcesEntries, 2};

/*
 * Exercises the link between native engine objects and their managed wrappers on a running test
 * runtime. Each test makes engine objects with Produce, gets or binds their wrappers, and checks
 * the wrapper's instanceID and cachedPtr fields, how weak and strong handles behave, and what
 * managed code sees once the object is destroyed. The helpers call into the test script assembly
 * through CallStaticMonoMethod, and they build raw wrappers with mono_object_new, which runs no
 * constructor. Every test that makes an Object destroys it with DestroySingleObject before it
 * ends.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <thread>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Tests/Runtime/Mono/MonoTestHost.h"

namespace
{
// Passes the wrapper to the managed probe and returns its string result. The tests expect
// "resolved <id>" for a live wrapper and "NullReferenceException:" for a dead or null one.
std::string CallResolve(MonoObject* wrapper)
{
    void* arguments[] = {wrapper};
    MonoObject* result = CallStaticMonoMethod(GetTestScriptMethod("InternalCallProbe", "CallResolve"), arguments);
    return MonoStringToStdString(reinterpret_cast<MonoString*>(result));
}

Object* NewObject(int classID)
{
    return Produce(classID, 0, nullptr, kCreateObjectDefault);
}

MonoObject* NewWrapperObject(int classID)
{
    // Allocates an instance of the managed class mapped from classID without running any
    // constructor or binding it to a native object, so the binding tests can offer it as a
    // candidate wrapper.
    return mono_object_new(mono_domain_get(), GetTestMonoManager().ClassIDToMonoClass(classID));
}
} // namespace

TEST(ManagedWrapper, AnObjectGetsOneWrapperOfItsManagedClass)
{
    // A null object has no wrapper.
    EXPECT_EQ(GetManagedWrapper(nullptr), nullptr);
    Object* object = NewObject(kClassIDGameObject);
    ASSERT_NE(object, nullptr);
    MonoObject* wrapper = GetManagedWrapper(object);
    ASSERT_NE(wrapper, nullptr);
    // The wrapper's class must be exactly the class mapped from the object's class ID, not some
    // base of it.
    EXPECT_EQ(mono_object_get_class(wrapper), GetTestMonoManager().ClassIDToMonoClass(kClassIDGameObject));
    EXPECT_EQ(GetWrapperFields(wrapper)->instanceID, object->GetInstanceID());
    EXPECT_EQ(GetWrapperFields(wrapper)->cachedPtr, object);
    // Looking the wrapper up again, by pointer or by instance ID, must return the same managed
    // object whatever the second flag is; ID 0 gives null.
    EXPECT_EQ(GetManagedWrapper(object), wrapper);
    EXPECT_EQ(InstanceIDToManagedWrapper(object->GetInstanceID(), false), wrapper);
    EXPECT_EQ(InstanceIDToManagedWrapper(object->GetInstanceID(), true), wrapper);
    EXPECT_EQ(InstanceIDToManagedWrapper(0, false), nullptr);
    EXPECT_TRUE(IsManagedInstanceAlive(wrapper));
    EXPECT_EQ(CallResolve(wrapper), "resolved " + std::to_string(object->GetInstanceID()));
    DestroySingleObject(object);
}

// The unused-asset pass weakens every wrapper handle, lets the collector run and makes the survivors strong
// again: a surviving wrapper must still reach its object.
TEST(ManagedWrapper, AWrapperThatSurvivesAWeakSpellStillReachesItsObject)
{
    Object* object = NewObject(kClassIDGameObject);
    ASSERT_NE(object, nullptr);
    MonoObject* wrapper = GetManagedWrapper(object);
    ASSERT_NE(wrapper, nullptr);
    object->MakeManagedHandleWeak();
    // Weakening the handle clears cachedPtr on the wrapper; making it strong again returns true
    // and restores the pointer.
    EXPECT_EQ(GetWrapperFields(wrapper)->cachedPtr, nullptr);
    ASSERT_TRUE(object->MakeManagedHandleStrong());
    EXPECT_EQ(GetWrapperFields(wrapper)->cachedPtr, object);
    EXPECT_TRUE(IsManagedInstanceAlive(wrapper));
    EXPECT_EQ(GetManagedWrapper(object), wrapper);
    DestroySingleObject(object);
    // The wrapper still exists after destruction but must be reported as no longer alive.
    EXPECT_FALSE(IsManagedInstanceAlive(wrapper));
}

TEST(ManagedWrapper, ScriptComponentsGetNoWrapperHere)
{
    Object* behaviour = NewObject(kClassIDMonoBehaviour);
    ASSERT_NE(behaviour, nullptr);
    // A MonoBehaviour made through Produce with default flags must get no wrapper from
    // GetManagedWrapper.
    EXPECT_EQ(GetManagedWrapper(behaviour), nullptr);
    DestroySingleObject(behaviour);
}

TEST(ManagedWrapper, ADestroyedObjectsWrapperRaisesAnEmptyNullReference)
{
    Object* object = NewObject(kClassIDGameObject);
    MonoObject* wrapper = GetManagedWrapper(object);
    // A pinned GC handle keeps the wrapper from being collected after its object is destroyed, so
    // its fields can still be read; it is freed at the end.
    uint32_t keep = mono_gchandle_new(wrapper, 1);
    int instanceID = object->GetInstanceID();
    DestroySingleObject(object);

    EXPECT_FALSE(IsManagedInstanceAlive(wrapper));
    // The instance ID outlives destruction, yet resolving still throws a NullReferenceException
    // with an empty message, the same as a null wrapper.
    EXPECT_EQ(GetWrapperFields(wrapper)->instanceID, instanceID);
    EXPECT_EQ(CallResolve(wrapper), "NullReferenceException:");
    EXPECT_EQ(CallResolve(nullptr), "NullReferenceException:");
    mono_gchandle_free(keep);
}

TEST(ManagedWrapper, BindingKeepsTheFirstWrapper)
{
    Object* object = NewObject(kClassIDGameObject);
    MonoObject* first = NewWrapperObject(kClassIDGameObject);
    MonoObject* second = NewWrapperObject(kClassIDGameObject);
    // The first wrapper bound wins: binding a second one returns the first and leaves the second's
    // cachedPtr null.
    EXPECT_EQ(BindManagedWrapper(first, object), first);
    EXPECT_EQ(BindManagedWrapper(second, object), first);
    EXPECT_EQ(GetWrapperFields(second)->cachedPtr, nullptr);
    DestroySingleObject(object);
}

TEST(ManagedWrapper, TwoThreadsBindingAtOnceEndWithOneWrapper)
{
    // Twenty rounds give the two threads repeated chances to collide inside GetManagedWrapper.
    for (int round = 0; round < 20; ++round)
    {
        Object* object = NewObject(kClassIDGameObject);
        MonoObject* results[2] = {};
        auto bind = [&](int slot)
        {
            // A std::thread must attach to the runtime before it touches managed objects, and it
            // detaches before it exits.
            mono_thread_attach(mono_get_root_domain());
            results[slot] = GetManagedWrapper(object);
            MonoThread* self = mono_thread_current();
            // Results are compared on the main thread; the object keeps the winner alive.
            mono_thread_detach(self);
        };
        std::thread a(bind, 0);
        std::thread b(bind, 1);
        a.join();
        b.join();
        ASSERT_NE(results[0], nullptr);
        // Both threads must see one and the same wrapper, and it must be the one cached on the
        // object.
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(object->GetCachedManagedObject(), results[0]);
        DestroySingleObject(object);
    }
}

TEST(ManagedWrapper, TrackedReferencesReuseTheirLiveObject)
{
    struct Record
    {
        // Starts at 0; the test expects TrackedReferenceToMono to store a nonzero GC handle here.
        uint32_t handle = 0;
        int payload = 5;
    } record;
    // The class of the engine's tracked references; it has no finalizer to release the test's record.
    MonoClass* klass = GetTestMonoManager().GetCommonClass(kCommonAnimationState);
    MonoObject* first = TrackedReferenceToMono(&record, klass);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(record.handle, 0u);
    // A second call with the same record reuses the live object that the handle refers to.
    EXPECT_EQ(TrackedReferenceToMono(&record, klass), first);
    // The first field after the two-pointer managed object header must hold the record's address.
    EXPECT_EQ(*reinterpret_cast<void**>(reinterpret_cast<char*>(first) + 2 * sizeof(void*)), &record);
    EXPECT_EQ(TrackedReferenceToMono(nullptr, klass), nullptr);
    // Releases the handle that TrackedReferenceToMono stored in the record.
    mono_gchandle_free(record.handle);
}

TEST(ManagedWrapper, ObjectArraysBecomeWrapperArraysAndBack)
{
    // The null in the middle checks how empty slots are converted both ways.
    Object* objects[] = {NewObject(kClassIDGameObject), nullptr, NewObject(kClassIDGameObject)};
    MonoArray* array = CreateMonoArrayOfWrappers(objects, 3, kClassIDGameObject);
    ASSERT_NE(array, nullptr);
    // The array's class must be a rank-1 array of the managed class mapped from the ID.
    EXPECT_EQ(mono_object_get_class(reinterpret_cast<MonoObject*>(array)),
              mono_array_class_get(GetTestMonoManager().ClassIDToMonoClass(kClassIDGameObject), 1));
    ASSERT_EQ(GetMonoArrayLength(array), 3);
    EXPECT_EQ(mono_array_get(array, MonoObject*, 0), GetManagedWrapper(objects[0]));
    EXPECT_EQ(mono_array_get(array, MonoObject*, 1), nullptr);
    // A null element becomes instance ID 0, a null array gives an empty vector, and an unknown
    // class ID such as -5 gives no array.
    EXPECT_EQ(MonoArrayToInstanceIDs(array),
              std::vector<int>({objects[0]->GetInstanceID(), 0, objects[2]->GetInstanceID()}));
    EXPECT_TRUE(MonoArrayToInstanceIDs(nullptr).empty());
    EXPECT_EQ(CreateMonoArrayOfWrappers(objects, 3, -5), nullptr);
    DestroySingleObject(objects[0]);
    DestroySingleObject(objects[2]);
}

TEST(ManagedWrapper, AnAttachedThreadCanMakeWrappers)
{
    Object* object = NewObject(kClassIDGameObject);
    MonoObject* made = nullptr;
    std::thread loader(
        [&]
        {
            AttachCurrentThreadToMono();
            // The thread uses the engine's own attach, and with the create flag set the wrapper it
            // makes becomes the object's cached wrapper.
            made = InstanceIDToManagedWrapper(object->GetInstanceID(), true);
            DetachCurrentThreadFromMono();
        });
    loader.join();
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(made, object->GetCachedManagedObject());
    DestroySingleObject(object);
}

TEST(ManagedWrapper, TheManagedObjectLayoutMatchesTheNativeView)
{
    MonoClass* objectClass = GetTestMonoManager().GetCommonClass(kCommonObject);
    ASSERT_NE(objectClass, nullptr);
    MonoClassField* instanceID = mono_class_get_field_from_name(objectClass, "m_InstanceID");
    MonoClassField* cachedPtr = mono_class_get_field_from_name(objectClass, "m_CachedPtr");
    ASSERT_NE(instanceID, nullptr);
    ASSERT_NE(cachedPtr, nullptr);
    // The managed field offsets must equal the two-pointer object header plus the matching offsets
    // in ManagedWrapperFields, so the native view lines up with m_InstanceID and m_CachedPtr.
    EXPECT_EQ(mono_field_get_offset(instanceID), 2 * sizeof(void*) + offsetof(ManagedWrapperFields, instanceID));
    EXPECT_EQ(mono_field_get_offset(cachedPtr), 2 * sizeof(void*) + offsetof(ManagedWrapperFields, cachedPtr));
}

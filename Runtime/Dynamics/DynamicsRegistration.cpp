/*
 * Registers each class of the physics area with the class system, by its class ID. Every entry
 * supplies the class's register function. Collider, MeshCollider, PhysicsManager and Rigidbody
 * also get an initialisation callback, and only PhysicsManager gets a cleanup callback as well.
 */
#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"

// Every class of this area, by class ID. Init and cleanup callbacks are added here as classes need them.
void RegisterDynamicsClasses()
{
    RegisterClassCallbacks(ClassID(BoxCollider), &BoxCollider::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(CapsuleCollider), &CapsuleCollider::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(CharacterController), &CharacterController::RegisterClassAndBase, nullptr, nullptr);
    // Collider's initialisation registers the layer, forced-rebuild and transform-change message
    // callbacks.
    RegisterClassCallbacks(ClassID(Collider), &Collider::RegisterClassAndBase, &Collider::InitializeClass, nullptr);
    RegisterClassCallbacks(ClassID(ConstantForce), &ConstantForce::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(HingeJoint), &HingeJoint::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(Joint), &Joint::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(MeshCollider), &MeshCollider::RegisterClassAndBase, &MeshCollider::InitializeClass,
                           nullptr);
    RegisterClassCallbacks(ClassID(PhysicMaterial), &PhysicMaterial::RegisterClassAndBase, nullptr, nullptr);
    // PhysicsManager is the only class here with both an initialisation and a cleanup callback.
    RegisterClassCallbacks(ClassID(PhysicsManager), &PhysicsManager::RegisterClassAndBase,
                           &PhysicsManager::InitializeClass, &PhysicsManager::CleanupClass);
    RegisterClassCallbacks(ClassID(Rigidbody), &Rigidbody::RegisterClassAndBase, &Rigidbody::InitializeClass, nullptr);
    RegisterClassCallbacks(ClassID(SphereCollider), &SphereCollider::RegisterClassAndBase, nullptr, nullptr);
}

/*
 * Pushes the game object's rigid body with four stored vectors in every fixed update. The pushes
 * happen only while the behaviour's node is in the fixed behaviour manager's list. AddToManager
 * puts that node in, and RemoveFromManager and the destructor take it out.
 */
#include "Runtime/Dynamics/ConstantForce.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(ConstantForce)
IMPLEMENT_OBJECT_SERIALIZE(ConstantForce)

ConstantForce::ConstantForce(BaseAllocator* allocator, ObjectCreationMode mode)
    : Behaviour(allocator, mode), m_FixedUpdateNode(static_cast<Behaviour*>(this))
{
}

ConstantForce::~ConstantForce()
{
    // Unlinking on destruction keeps the fixed list from reaching a freed node.
    ListNode::RemoveFromList(m_FixedUpdateNode);
}

void ConstantForce::Reset()
{
    Super::Reset();
    // All four vectors become zero, so a reset component pushes nothing.
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f::zero;
}

void ConstantForce::FixedUpdate()
{
    // The requirement table puts a body next to every constant force; a game object from damaged data may lack one.
    Rigidbody* body = FindComponentOfClass<Rigidbody>(GetGameObject());
    if (!body)
        return;
    // Every call passes mode 0, as the header states, "each as a force".
    body->AddForce(m_Force, 0);
    body->AddRelativeForce(m_RelativeForce, 0);
    body->AddTorque(m_Torque, 0);
    body->AddRelativeTorque(m_RelativeTorque, 0);
}

void ConstantForce::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, -1);
}

void ConstantForce::RemoveFromManager()
{
    ListNode::RemoveFromList(m_FixedUpdateNode);
}

template <class TransferFunction> void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force");
    transfer.Transfer(m_RelativeForce, "m_RelativeForce");
    transfer.Transfer(m_Torque, "m_Torque");
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
}

#pragma once
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/Behaviour.h"

// Calls FixedUpdate on its members once per fixed time step; one global instance.
class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override { CommonUpdate(&Behaviour::FixedUpdate); }
};

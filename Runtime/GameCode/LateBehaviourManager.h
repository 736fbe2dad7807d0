#pragma once
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/Behaviour.h"

// Calls LateUpdate on its members once per frame, after the network updates; one global instance.
class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override { CommonUpdate(&Behaviour::LateUpdate); }
};

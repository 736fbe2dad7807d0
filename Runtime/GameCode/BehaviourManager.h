#pragma once
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/Behaviour.h"

// Calls Update on its members once per frame, after the queued GUI input; one global instance.
class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override { CommonUpdate(&Behaviour::Update); }
};

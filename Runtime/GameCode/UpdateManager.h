#pragma once
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/Behaviour.h"

// The generic update list: calls Update on its members once per frame, after the queued plug-in messages.
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override { CommonUpdate(&Behaviour::Update); }
};

#pragma once
#include <gtest/gtest.h>

#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Tests/Runtime/BaseClasses/RecordingComponent.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"

// Registers the engine classes with the recording component and its message handlers, and starts every test
// with an empty record of the calls the components received.
class GameObjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureClassesRegistered(&RecordingComponent::RegisterForTests);
        GameObject::InitializeMessageIdentifiers();
        RecordingComponent::RegisterHandlers();
        GameObject::InitializeMessageHandlers();
        RecordingComponent::Sequence().clear();
    }

    std::string From(Object* object) { return " from " + std::to_string(object->GetInstanceID()); }
};

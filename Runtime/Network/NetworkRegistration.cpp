#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Mono/MonoScript.h"

#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

// Every class of this area, by class ID. Init and cleanup callbacks are added here as classes need them.
void RegisterNetworkClasses()
{
    RegisterClassCallbacks(ClassID(MasterServerInterface), &MasterServerInterface::RegisterClassAndBase, nullptr,
                           nullptr);
    RegisterClassCallbacks(ClassID(NetworkManager), &NetworkManager::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(NetworkView), &NetworkView::RegisterClassAndBase, nullptr, nullptr);
    // Script methods marked as remote callable become calls every network manager answers.
    SetRPCMethodHook(&NetworkManager::RegisterScriptRPC);
}

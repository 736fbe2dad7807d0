/*
 * Defines the engine's own message identifiers as constant-initialised globals and keeps the
 * process-wide list of identifier pointers that start-up numbers. The list is built on first
 * access from the engine identifiers in the fixed order below, grows through
 * RegisterMessageIdentifier, and is dropped by cleanup; the next access then rebuilds it with the
 * engine part only. In each definition the second argument holds the option bits, and the third is
 * the parameter kind: a MessageParameterKind value, or a class ID when the message carries an
 * engine object.
 */
#include "Runtime/BaseClasses/MessageIdentifiers.h"

// Constant-initialised: no constructor runs before main, and the list below is the complete set.
constinit MessageIdentifier kOnTriggerEnter("OnTriggerEnter", 1, 56);
constinit MessageIdentifier kOnTriggerExit("OnTriggerExit", 1, 56);
constinit MessageIdentifier kOnTriggerStay("OnTriggerStay", 1, 56);
// The collision messages carry kMessageParameterCollision (100004), while the trigger messages
// above pass class ID 56 as their parameter, which makes them object-carrying messages.
constinit MessageIdentifier kOnCollisionEnter("OnCollisionEnter", 1, 100004);
constinit MessageIdentifier kOnCollisionExit("OnCollisionExit", 1, 100004);
constinit MessageIdentifier kOnCollisionStay("OnCollisionStay", 1, 100004);
// 100002 is kMessageParameterFloat.
constinit MessageIdentifier kOnJointBreak("OnJointBreak", 1, 100002);
// Options 0: the message is neither sent to scripts nor a notification, so only engine classes
// with their own handler receive it.
constinit MessageIdentifier kOnTransformChanged("OnTransformChanged", 0, 100000);
// A parameter kind of 1 is a class ID and not a plain-value kind, because the plain kinds start at
// 100000 and 0 means no parameter.
constinit MessageIdentifier kOnParticleCollision("OnParticleCollision", 1, 1);
constinit MessageIdentifier kOnDidModifyMeshValidity("OnDidModifyMeshValidity", 0, 0);
constinit MessageIdentifier kOnDidModifyMeshDelete("OnDidModifyMeshDelete", 0, 0);
constinit MessageIdentifier kOnDidModifyMeshBounds("OnDidModifyMeshBounds", 0, 0);
constinit MessageIdentifier kOnDidModifyMesh("OnDidModifyMesh", 0, 0);
constinit MessageIdentifier kOnLayersChanged("OnLayersChanged", 0, 0);
// Option 2 is kNotificationMessage, so the notification manager numbers this message and delivers
// it to listeners instead of through the handler tables.
constinit MessageIdentifier kOnDestroyedComponent("OnDestroyedComponent", 2, 0);
constinit MessageIdentifier kOnDidAddComponent("OnDidAddComponent", 0, 2);
constinit MessageIdentifier kOnBecameVisible("OnBecameVisible", 1, 0);
constinit MessageIdentifier kOnBecameInvisible("OnBecameInvisible", 1, 0);
// Options 5 combine kSendToScripts (1) and kDontSendToDisabled (4), so disabled script components
// are skipped. The three camera messages below use the same options.
constinit MessageIdentifier kOnWillRenderObject("OnWillRenderObject", 5, 0);
constinit MessageIdentifier kOnPreCull("OnPreCull", 5, 0);
constinit MessageIdentifier kOnPostRender("OnPostRender", 5, 0);
constinit MessageIdentifier kOnPreRender("OnPreRender", 5, 0);
constinit MessageIdentifier kOnControllerColliderHit("OnControllerColliderHit", 1, 100003);
constinit MessageIdentifier kForceRecreateCollider("ForceRecreateCollider", 0, 0);
constinit MessageIdentifier kShiftLightmapIndex("ShiftLightmapIndex", 1, 100000);
// These network messages carry an int (kMessageParameterInt), and scripts receive it as the
// managed type recorded in scriptParameterName.
constinit MessageIdentifier kOnServerInitialized("OnServerInitialized", 1, 100000, "NetworkPlayer");
constinit MessageIdentifier kOnPlayerConnected("OnPlayerConnected", 1, 100000, "NetworkPlayer");
constinit MessageIdentifier kOnConnectedToServer("OnConnectedToServer", 1, 0);
constinit MessageIdentifier kOnPlayerDisconnected("OnPlayerDisconnected", 1, 100000, "NetworkPlayer");
constinit MessageIdentifier kOnDisconnectedFromServer("OnDisconnectedFromServer", 1, 100000, "NetworkDisconnection");
constinit MessageIdentifier kOnFailedToConnect("OnFailedToConnect", 1, 100000, "NetworkConnectionError");
constinit MessageIdentifier kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", 1, 100000,
                                                             "NetworkConnectionError");
constinit MessageIdentifier kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", 1, 100000,
                                                            "NetworkDisconnection");
constinit MessageIdentifier kOnMasterServerEvent("OnMasterServerEvent", 1, 100000, "MasterServerEvent");
constinit MessageIdentifier kOnLevelWasLoaded("OnLevelWasLoaded", 1, 100000);
// 100001 is kMessageParameterBool.
constinit MessageIdentifier kOnApplicationPause("OnApplicationPause", 1, 100001);
constinit MessageIdentifier kOnApplicationFocus("OnApplicationFocus", 1, 100001);
constinit MessageIdentifier kOnApplicationQuit("OnApplicationQuit", 1, 0);
constinit MessageIdentifier kOnTerrainChanged("OnTerrainChanged", 1, 100000, "TerrainChangedFlags");
constinit MessageIdentifier kSetLightmapIndex("SetLightmapIndex", 1, 100000);

namespace
{
// Returns a fresh vector on each call. Its order becomes the head of the registered list.
std::vector<MessageIdentifier*> EngineMessageIdentifiers()
{
    return {
        &kOnTriggerEnter,
        &kOnTriggerExit,
        &kOnTriggerStay,
        &kOnCollisionEnter,
        &kOnCollisionExit,
        &kOnCollisionStay,
        &kOnJointBreak,
        &kOnTransformChanged,
        &kOnParticleCollision,
        &kOnDidModifyMeshValidity,
        &kOnDidModifyMeshDelete,
        &kOnDidModifyMeshBounds,
        &kOnDidModifyMesh,
        &kOnLayersChanged,
        &kOnDestroyedComponent,
        &kOnDidAddComponent,
        &kOnBecameVisible,
        &kOnBecameInvisible,
        &kOnWillRenderObject,
        &kOnPreCull,
        &kOnPostRender,
        &kOnPreRender,
        &kOnControllerColliderHit,
        &kForceRecreateCollider,
        &kShiftLightmapIndex,
        &kOnServerInitialized,
        &kOnPlayerConnected,
        &kOnConnectedToServer,
        &kOnPlayerDisconnected,
        &kOnDisconnectedFromServer,
        &kOnFailedToConnect,
        &kOnFailedToConnectToMasterServer,
        &kOnDisconnectedFromMasterServer,
        &kOnMasterServerEvent,
        &kOnLevelWasLoaded,
        &kOnApplicationPause,
        &kOnApplicationFocus,
        &kOnApplicationQuit,
        &kOnTerrainChanged,
        &kSetLightmapIndex,
    };
}

// Returns a reference to the static pointer, so cleanup can both delete the list and reset the
// pointer to null.
std::vector<MessageIdentifier*>*& RegisteredList()
{
    static std::vector<MessageIdentifier*>* list = nullptr;
    return list;
}
} // namespace

std::vector<MessageIdentifier*>& GetRegisteredMessageIdentifiers()
{
    std::vector<MessageIdentifier*>*& list = RegisteredList();
    // The list is built on first use, whichever call comes first, so a registration made before
    // any lookup still lands after the engine identifiers. After cleanup, the next call rebuilds
    // the list with the engine identifiers only.
    if (!list)
        list = new std::vector<MessageIdentifier*>(EngineMessageIdentifiers());
    return *list;
}

void RegisterMessageIdentifier(MessageIdentifier* identifier)
{
    // Appends after all earlier entries. Nothing is checked here, so the same pointer or name can
    // appear more than once.
    GetRegisteredMessageIdentifiers().push_back(identifier);
}

void CleanupRegisteredMessageIdentifiers()
{
    // Deleting the vector frees only the pointer array and leaves the identifiers alone. If the
    // list was never built, this deletes null and does nothing.
    delete RegisteredList();
    RegisteredList() = nullptr;
}

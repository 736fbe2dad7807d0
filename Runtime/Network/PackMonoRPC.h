#pragma once
#include <string>

#include "Runtime/Mono/MonoTypes.h"
#include "Runtime/Network/NetworkViewID.h"

class BitStream;
class MonoBehaviour;
class NetworkView;
class StatePacker;

// What a script learns of a remote call or a state update besides its values (its NetworkMessageInfo).
struct RPCCallInfo
{
    double timestamp; // seconds; -1 when not known
    int senderID;     // -1 when the sender is not a known player
    NetworkViewID viewID;
};

// The script side of remote calls and script state: arguments unpacked from the wire into a script method's
// parameters, and OnSerializeNetworkView. Main thread only; the runtime must be running.

// Runs the named method on the first script of the view's game object whose method takes the call; errors
// are reported against the game object.
void InvokeRPCOnScripts(NetworkView& view, const std::string& name, BitStream& arguments, const RPCCallInfo& info);
// Reads an argument for each parameter (bool, int, float, string, NetworkPlayer, NetworkViewID, Vector3,
// Quaternion, byte[], NetworkMessageInfo) and invokes the method; false (reported) when they do not match or
// the method threw. A method that returns an enumerator becomes a coroutine.
bool UnpackAndInvokeRPC(MonoBehaviour& behaviour, MonoMethod* method, BitStream& arguments, const RPCCallInfo& info);
// Calls the script's OnSerializeNetworkView with a BitStream bound to the packer for the duration of the call.
void SerializeScriptState(MonoBehaviour& behaviour, StatePacker& packer, const RPCCallInfo& info);

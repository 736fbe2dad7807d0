using System;
using OxbelEngine;

// What the test scripts did, drained by the tests.
public static class ScriptLog
{
    static string s_Log = "";

    public static void Add(string line)
    {
        s_Log = s_Log.Length == 0 ? line : s_Log + "|" + line;
    }

    public static string Drain()
    {
        string log = s_Log;
        s_Log = "";
        return log;
    }
}

// Remote calls with every kind of argument a call can carry.
public class CallReceiver : MonoBehaviour
{
    [RPC]
    void Jump(int height, NetworkMessageInfo info)
    {
        ScriptLog.Add("Jump " + height + " from " + info.sender.index + " view " + info.viewID.id);
    }

    [RPC]
    void Describe(bool flag, float number, string text, Vector3 position, Quaternion rotation, NetworkPlayer player,
                  NetworkViewID view, byte[] bytes)
    {
        ScriptLog.Add("Describe " + flag + " " + number + " " + text + " " + position.y + " " + rotation.w + " " +
                      player.index + " " + view.id + " " + bytes.Length + ":" + bytes[bytes.Length - 1]);
    }

    [RPC]
    void Fail(int value)
    {
        throw new InvalidOperationException("the call failed");
    }

    void NotRemote(int value)
    {
        ScriptLog.Add("NotRemote ran");
    }
}

// A second script answering the same call: runs only when the first one's call fails.
public class SecondReceiver : MonoBehaviour
{
    [RPC]
    void Jump(int height)
    {
        ScriptLog.Add("second Jump " + height);
    }

    [RPC]
    void Fail(int value)
    {
        ScriptLog.Add("second Fail " + value);
    }
}

// Logs the connection messages, to see the buffered calls arrive before them.
public class ConnectionListener : MonoBehaviour
{
    void OnConnectedToServer()
    {
        ScriptLog.Add("OnConnectedToServer");
    }
}

// Tells what its instantiation carried.
public class SpawnListener : MonoBehaviour
{
    void OnNetworkInstantiate(NetworkMessageInfo info)
    {
        ScriptLog.Add("instantiated by " + info.sender.index);
    }
}

// Tells in which direction its state was serialised.
public class StateListener : MonoBehaviour
{
    void OnSerializeNetworkView(BitStream stream, NetworkMessageInfo info)
    {
        ScriptLog.Add(info.timestamp < 0 ? "packing" : "unpacking from " + info.sender.index);
    }
}

// Has a method named like a remote call but without the attribute.
public class UnmarkedReceiver : MonoBehaviour
{
    void Jump(int height)
    {
        ScriptLog.Add("unmarked Jump ran");
    }
}

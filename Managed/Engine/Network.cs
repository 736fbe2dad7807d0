using System;
using System.Runtime.InteropServices;

namespace OxbelEngine
{
    // Marks a script method that other peers may call by name through the script's network view.
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = true)]
    public sealed class RPC : Attribute
    {
    }

    // A connected player, by its ID: the server is 0, clients count up from 1.
    [StructLayout(LayoutKind.Sequential)]
    public struct NetworkPlayer
    {
        internal int m_Index;

        public NetworkPlayer(int index)
        {
            m_Index = index;
        }

        public int index
        {
            get { return m_Index; }
        }

        public override string ToString()
        {
            return m_Index.ToString();
        }
    }

    // The identifier a network view has on every peer; the engine's three words in its order.
    [StructLayout(LayoutKind.Sequential)]
    public struct NetworkViewID
    {
        internal int m_LevelPrefix;
        internal int m_ID;
        internal int m_Type;

        public bool isSceneID
        {
            get { return m_Type == 1; }
        }

        public int id
        {
            get { return m_ID; }
        }

        public int levelPrefix
        {
            get { return m_LevelPrefix; }
        }
    }

    // What a remote call or a state update carries besides its values.
    [StructLayout(LayoutKind.Sequential)]
    public struct NetworkMessageInfo
    {
        internal double m_TimeStamp;
        internal NetworkPlayer m_Sender;
        internal NetworkViewID m_ViewID;

        // Seconds on the receiver's clock when it was sent; -1 when not known.
        public double timestamp
        {
            get { return m_TimeStamp; }
        }

        public NetworkPlayer sender
        {
            get { return m_Sender; }
        }

        public NetworkViewID viewID
        {
            get { return m_ViewID; }
        }
    }

    // The stream a script's OnSerializeNetworkView is handed; valid only during that call.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class BitStream
    {
        internal IntPtr m_Ptr;
    }

    // One game listed by the master server.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class HostData
    {
        public int useNat;
        public string gameType;
        public string gameName;
        public int connectedPlayers;
        public int playerLimit;
        public string[] ip;
        public int port;
        public bool passwordProtected;
        public string comment;
        public string guid;
    }

    // The int that "OnFailedToConnect" and "OnFailedToConnectToMasterServer" carry.
    public enum NetworkConnectionError
    {
        InternalDirectConnectFailed = -5,
        CreateSocketOrThreadFailure = -2,
        NoError = 0,
        ConnectionFailed = 15,
        TooManyConnectedPlayers = 18,
        RSAPublicKeyMismatch = 21,
        ConnectionBanned = 22,
        InvalidPassword = 23,
        NATTargetNotConnected = 69,
        NATTargetConnectionLost = 71,
        NATPunchthroughFailed = 73,
    }

    // The int that "OnDisconnectedFromServer" and "OnDisconnectedFromMasterServer" carry.
    public enum NetworkDisconnection
    {
        Disconnected = 19,
        LostConnection = 20,
    }

    // The int that "OnMasterServerEvent" carries.
    public enum MasterServerEvent
    {
        RegistrationFailedGameType = 0,
        RegistrationFailedGameName = 1,
        RegistrationFailedNoServer = 2,
        RegistrationSucceeded = 3,
        HostListReceived = 4,
    }
}

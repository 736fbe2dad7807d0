using System.Runtime.InteropServices;
using OxbelEngine;

// The multiplayer package's script side: matchmaking, messages between the peers of a match and voice chat.
// Each call reaches the native package only on the device; elsewhere it returns its default and does nothing.
// Answers arrive later as messages to GameCenterMultiplayerManager. A peer's message arrives on the other
// devices as a plug-in message to the object and method the sender named.
public class GameCenterMultiplayerBinding : MonoBehaviour
{
    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerShowMatchmakerWithMinMaxPlayers(int minPlayers, int maxPlayers);

    public static void ShowMatchmakerWithMinMaxPlayers(int minPlayers, int maxPlayers)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerShowMatchmakerWithMinMaxPlayers(minPlayers, maxPlayers);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerShowMatchmakerWithFilters(int minPlayers, int maxPlayers,
                                                                               uint playerGroup,
                                                                               uint playerAttributes);

    public static void ShowMatchmakerWithFilters(int minPlayers, int maxPlayers, uint playerGroup,
                                                 uint playerAttributes)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerShowMatchmakerWithFilters(minPlayers, maxPlayers, playerGroup, playerAttributes);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerShowFriendRequestController();

    public static void ShowFriendRequestController()
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerShowFriendRequestController();
    }

    [DllImport("__Internal")]
    private static extern string _gameCenterMultiplayerSendMessageToAllPeers(
        string gameObject, string methodName, string parameter, [MarshalAs(UnmanagedType.I1)] bool reliably);

    // The empty text when sent, else the error's description.
    public static string SendMessageToAllPeers(string gameObject, string methodName, string parameter, bool reliably)
    {
        if (PluginPayload.IsOnDevice())
            return _gameCenterMultiplayerSendMessageToAllPeers(gameObject, methodName, parameter, reliably);
        return string.Empty;
    }

    [DllImport("__Internal")]
    private static extern string _gameCenterMultiplayerSendMessageToPeers(
        string playerIds, string gameObject, string methodName, string parameter,
        [MarshalAs(UnmanagedType.I1)] bool reliably);

    public static string SendMessageToPeers(string[] playerIds, string gameObject, string methodName, string parameter,
                                            bool reliably)
    {
        if (PluginPayload.IsOnDevice())
            return _gameCenterMultiplayerSendMessageToPeers(string.Join(",", playerIds), gameObject, methodName,
                                                            parameter, reliably);
        return string.Empty;
    }

    [DllImport("__Internal")]
    private static extern string _gameCenterGetAllConnectedPlayerIds();

    // The IDs of the current match's players; without a match, one empty ID (the package answers the empty text).
    public static string[] GetAllConnectedPlayerIds()
    {
        if (PluginPayload.IsOnDevice())
            return _gameCenterGetAllConnectedPlayerIds().Split(',');
        return new string[0];
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerDisconnectFromMatch();

    public static void DisconnectFromMatch()
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerDisconnectFromMatch();
    }

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    private static extern bool _gameCenterMultiplayerIsVOIPAllowed();

    public static bool IsVOIPAllowed()
    {
        if (PluginPayload.IsOnDevice())
            return _gameCenterMultiplayerIsVOIPAllowed();
        return false;
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerEnableVoiceChat([MarshalAs(UnmanagedType.I1)] bool enable);

    public static void EnableVoiceChat(bool enable)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerEnableVoiceChat(enable);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerCloseAllOpenVoiceChats();

    public static void CloseAllOpenVoiceChats()
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerCloseAllOpenVoiceChats();
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerAddAndStartVoiceChatChannel(string channelName);

    public static void AddAndStartVoiceChatChannel(string channelName)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerAddAndStartVoiceChatChannel(channelName);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerStartVoiceChat(string channelName,
                                                                    [MarshalAs(UnmanagedType.I1)] bool start);

    public static void StartVoiceChat(string channelName, bool start)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerStartVoiceChat(channelName, start);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerEnableMicrophone(string channelName,
                                                                      [MarshalAs(UnmanagedType.I1)] bool enable);

    public static void EnableMicrophone(string channelName, bool enable)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerEnableMicrophone(channelName, enable);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerSetVolume(string channelName, float volume);

    public static void SetVolume(string channelName, float volume)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerSetVolume(channelName, volume);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerSetMute(string channelName, string playerId,
                                                             [MarshalAs(UnmanagedType.I1)] bool mute);

    public static void SetMute(string channelName, string playerId, bool mute)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerSetMute(channelName, playerId, mute);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerReceiveUpdates(string channelName,
                                                                    [MarshalAs(UnmanagedType.I1)] bool receive);

    public static void ReceiveUpdates(string channelName, bool receive)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerReceiveUpdates(channelName, receive);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerFindMatchProgrammaticallyWithMinMaxPlayers(int minPlayers,
                                                                                                int maxPlayers);

    public static void FindMatchProgrammaticallyWithMinMaxPlayers(int minPlayers, int maxPlayers)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerFindMatchProgrammaticallyWithMinMaxPlayers(minPlayers, maxPlayers);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerFindMatchProgrammaticallyWithFilters(int minPlayers,
                                                                                          int maxPlayers,
                                                                                          uint playerGroup,
                                                                                          uint playerAttributes);

    public static void FindMatchProgrammaticallyWithFilters(int minPlayers, int maxPlayers, uint playerGroup,
                                                            uint playerAttributes)
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerFindMatchProgrammaticallyWithFilters(minPlayers, maxPlayers, playerGroup,
                                                                       playerAttributes);
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerCancelProgrammaticMatchRequest();

    public static void CancelProgrammaticMatchRequest()
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerCancelProgrammaticMatchRequest();
    }

    [DllImport("__Internal")]
    private static extern void _gameCenterMultiplayerFindAllActivity();

    public static void FindAllActivity()
    {
        if (PluginPayload.IsOnDevice())
            _gameCenterMultiplayerFindAllActivity();
    }
}

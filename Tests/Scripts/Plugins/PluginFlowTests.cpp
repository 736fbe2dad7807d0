// Scripts drive the desktop's plug-in packages through the bindings, and the answers come back through the
// plug-in message queue to the managers' events.
#include <fstream>

#include "Tests/Scripts/Plugins/PluginScriptTest.h"

namespace
{
class PluginFlowTest : public PluginScriptTest
{
protected:
    // Reads a string from the standard user defaults and answers "(none)" when the key is absent,
    // so a missing value shows plainly in a failed comparison.
    std::string Defaults(const char* key)
    {
        std::string value;
        return UserDefaults::Standard().TryGetString(key, value) ? value : "(none)";
    }
};

TEST_F(PluginFlowTest, SignInAnswersTheAliasThenTheAchievementsAndScoresKeepTheBest)
{
    LogCapture capture;
    // One Authenticate probe yields two deliveries after Settle: the sign-in answer, then an
    // achievements load that finds no records.
    Probe("Authenticate");
    Settle();
    EXPECT_EQ(Logged(capture), "playerDidAuthenticate|achievementsDidLoad: 0 records");
    std::string alias, playerId;
    ASSERT_TRUE(GameCenterService::Shared().TryGetAlias(alias));
    GameCenterService::Shared().TryGetPlayerId(playerId);
    // The first 11 characters are two True answers, two separators and the alias's opening quote:
    // 4 + 1 + 4 + 1 + 1 = 11.
    EXPECT_EQ(Probe("Queries").substr(0, 11), "True|True|\"");
    // The alias and player id read from the service must appear quoted and joined by "|" in the
    // script's answer, so both sides agree on the signed-in player.
    EXPECT_NE(Probe("Queries").find("\"" + alias + "\"|\"" + playerId + "\""), std::string::npos);

    capture.Clear();
    // Two scores in one category, 150 then 90. The retrievals below list a single record at 150,
    // so the lower, later score does not replace the higher one.
    Probe("ReportScore", 150, "world1");
    Probe("ReportScore", 90, "world1");
    Probe("RetrieveScores", "world1");
    Probe("RetrieveOwnScores", "world1");
    Settle();
    std::string logged = Logged(capture);
    // rfind with start position 0 can only match at the beginning, so comparing its result with 0
    // tests that the log starts with this text.
    EXPECT_EQ(logged.rfind("reportScoreDidFinish|reportScoreDidFinish|retrieveScoresDidLoad: 1 records|<Score> "
                           "category: world1, formattedValue: 150",
                           0),
              0u)
        << logged;
    // A search rather than a prefix check, since this answer follows the other deliveries in the
    // same log.
    EXPECT_NE(logged.find("retrieveScoresForPlayerIdDidLoad: 1 records|<Score> category: world1, formattedValue: 150"),
              std::string::npos);
    // A second sign-in changes nothing and answers nothing.
    capture.Clear();
    Probe("Authenticate");
    Settle();
    EXPECT_EQ(Logged(capture), "");
}

TEST_F(PluginFlowTest, BeforeSignInReportsFailAndARetrievalFailureComesWithAnEmptyListInOneDelivery)
{
    LogCapture capture;
    // Without Authenticate, both the report and the retrieval fail with the sign-in message. The
    // retrieval's failure is followed by an empty load, and all of it arrives in one frame.
    Probe("ReportScore", 10, "world1");
    // nullptr reaches the script as a null string through Probe's nullptr overload.
    Probe("RetrieveScores", nullptr);
    ServiceWorker::Shared().WaitUntilIdle();
    RunFrame();
    EXPECT_EQ(Logged(capture), "reportScoreDidFail: The local player is not signed in.|"
                               "retrieveScoresDidFail: The local player is not signed in.|"
                               "retrieveScoresDidLoad: 0 records");
    // The failed calls write no store file.
    EXPECT_FALSE(std::filesystem::exists(GameCenterService::GetStoreFilePath()));
}

TEST_F(PluginFlowTest, AchievementsPlayersAndLeaderboardsComeFromTheLocalPlayer)
{
    Probe("Authenticate");
    Probe("ReportAchievement", "first", 100.0F);
    Probe("ReportAchievement", "second", 12.5F);
    Probe("ReportScore", 5, "w2");
    Probe("LoadCategories");
    std::string playerId;
    Settle();
    GameCenterService::Shared().TryGetPlayerId(playerId);
    // Capture starts only after the setup work, so only the answers to the two probes below are
    // compared.
    LogCapture capture;
    // The list holds the local player's id and an unknown id; only one record comes back, for the
    // local player.
    Probe("LoadPlayers", (playerId + ",G:unknown").c_str());
    Probe("ResetThenGetAchievements");
    Settle();
    std::string logged = Logged(capture);
    EXPECT_NE(logged.find("loadPlayerDataDidLoad: 1 records|<Player> playerId: " + playerId), std::string::npos)
        << logged;
    // Resetting then reading gives the reset answer followed by an empty achievements load,
    // although two achievements were reported above.
    EXPECT_NE(logged.find("resetAchievementsDidFinish|achievementsDidLoad: 0 records"), std::string::npos) << logged;
}

TEST_F(PluginFlowTest, LeaderboardScreensPauseThePlayerAndCloseWithoutAMessage)
{
    Probe("Authenticate");
    Probe("ReportScore", 42, "w1");
    Settle();
    LogCapture capture;
    // The leaderboard screen opens at once, before any Settle, and its message includes the
    // reported score 42.
    Probe("ShowLeaderboard", "w1");
    ASSERT_TRUE(AppModal::Shared().IsPresenting());
    EXPECT_NE(AppModal::Shared().GetCurrentView()->message.find("42"), std::string::npos);
    // m_Pauses records each pause request in order, true to pause and false to resume.
    EXPECT_EQ(m_Pauses, std::vector<bool>({true}));
    // Nobody watches: the screen closes at the next pass of the main loop.
    AppModal::Shared().Tick(true, false);
    EXPECT_FALSE(AppModal::Shared().IsPresenting());
    EXPECT_EQ(m_Pauses, std::vector<bool>({true, false}));
    Settle();
    // Closing the leaderboard sends nothing back to the scripts.
    EXPECT_EQ(Logged(capture), "");
}

TEST_F(PluginFlowTest, AlertsAndPromptsAnswerWithWhatWasChosen)
{
    LogCapture capture;
    // The buttons come from a comma-separated list, and pressing OK answers with that title.
    Probe("ShowAlert", "Cancel,OK");
    ASSERT_TRUE(AppModal::Shared().PressButtonTitled("OK"));
    Probe("ShowAlert", "Fine");
    // A one-button alert closed by Tick still answers with its only button, Fine.
    AppModal::Shared().Tick(true, false);
    // Two comma-separated field names give a two-field prompt whose last field is secure; a single
    // name gives one field that is not secure.
    Probe("ShowPrompt", "user,password please");
    ASSERT_TRUE(AppModal::Shared().GetCurrentView() != nullptr);
    EXPECT_TRUE(AppModal::Shared().GetCurrentView()->isLastFieldSecure);
    AppModal::Shared().SubmitFields({"me", "pw"});
    Probe("ShowPrompt", "name");
    EXPECT_FALSE(AppModal::Shared().GetCurrentView()->isLastFieldSecure);
    AppModal::Shared().SubmitFields({"Ann"});
    Probe("ShowPrompt", "name");
    // A prompt closed by Tick without submitting answers alertPromptCancelled.
    AppModal::Shared().Tick(true, false);
    Settle();
    EXPECT_EQ(Logged(capture), "alertViewClickedButton: OK|alertViewClickedButton: Fine|"
                               "alertPromptEnteredTwoTexts: me, second text: pw|alertPromptEnteredText: Ann|"
                               "alertPromptCancelled");
    // Five screens were shown, and each paused on opening and resumed on closing, giving ten
    // alternating entries.
    EXPECT_EQ(m_Pauses, std::vector<bool>({true, false, true, false, true, false, true, false, true, false}));
}

TEST_F(PluginFlowTest, TheReviewPromptWaitsTheHoursAskedForAndRemembersTheAnswer)
{
    Probe("AskForReview", 0, 23);
    EXPECT_FALSE(AppModal::Shared().IsPresenting());
    // 23 hours times 3600 seconds is 82800, so the next time to ask is stored as now plus 82800;
    // this first call only counts a launch.
    EXPECT_EQ(std::stod(Defaults("RTANextTimeToAsk")), m_Now + 82800.0);
    EXPECT_EQ(Defaults("RTATimesLaunchedSinceAsked"), "1");

    m_Now += 82800.0;
    // At exactly the stored time the prompt still stays hidden; one second later it shows, so the
    // wait must be passed, not just reached.
    Probe("AskForReview", 0, 23);
    EXPECT_FALSE(AppModal::Shared().IsPresenting()) << "not yet more than 23 hours";
    m_Now += 1.0;
    Probe("AskForReview", 0, 23);
    ASSERT_TRUE(AppModal::Shared().IsPresenting());
    EXPECT_EQ(AppModal::Shared().GetCurrentView()->buttons,
              std::vector<std::string>({"Remind me later", "Yes, rate it!", "Don't ask again"}));
    // Unlike the plug-in screens, the review alert does not pause when it opens, yet pressing a
    // button still records a resume.
    EXPECT_TRUE(m_Pauses.empty()) << "the review alert does not pause";
    AppModal::Shared().PressButtonTitled("Yes, rate it!");
    EXPECT_EQ(m_Pauses, std::vector<bool>({false}));
    EXPECT_EQ(m_OpenedURLs, std::vector<std::string>({"https://example.invalid/review"}));
    // Choosing to rate stores the app version as reviewed and resets the launch count to zero.
    EXPECT_EQ(Defaults("RTALastReviewedVersion"), "1.0");
    EXPECT_EQ(Defaults("RTATimesLaunchedSinceAsked"), "0");
    // Reviewed for this version: never again.
    m_Now += 1e6;
    // Even after a large jump in time, the stored reviewed version keeps the prompt away.
    Probe("AskForReview", 0, 23);
    EXPECT_FALSE(AppModal::Shared().IsPresenting());
}

TEST_F(PluginFlowTest, PromptColoursAndPushRegistration)
{
    LogCapture capture;
    Probe("SetPromptColors");
    NativeUIService::Color border = NativeUIService::Shared().GetPromptBorderColor();
    EXPECT_EQ(border.r, 1.0F);
    EXPECT_EQ(border.g, 0.0F);
    EXPECT_EQ(border.b, 0.0F);
    EXPECT_EQ(border.a, 1.0F);
    // The alpha of gradient colour 2 is the byte value 128 scaled into 0..1.
    EXPECT_NEAR(NativeUIService::Shared().GetPromptGradientColor(2).a, 128.0F / 255.0F, 1e-6);
    Probe("RegisterForPush");
    Settle();
    // Push registration is refused here, yet the service still holds credentials, and the
    // credential value must not appear in the console.
    EXPECT_EQ(Logged(capture), "remoteRegistrationFailed: not supported");
    EXPECT_TRUE(NativeUIService::Shared().HasPushCredentials());
    EXPECT_EQ(capture.Console().find("app-secret-456"), std::string::npos);
}

TEST_F(PluginFlowTest, ALoopbackMatchCarriesOnlyAllowedPeerMessages)
{
    // A receiver named Peer whose script logs what peers send it.
    AddScript(MakeGameObject("Peer"), "PeerMessageReceiver");
    EXPECT_EQ(Probe("ConnectedPlayers"), "1:[]");
    // Send probes answer with a quoted error text, which is still empty before any match.
    EXPECT_EQ(Probe("SendToPeers", "Peer/Hello/early"), "\"\"");
    Probe("Authenticate");
    Probe("FindMatch", 3);
    Settle();
    // After FindMatch settles, the count is 2 and two loopback players are listed.
    EXPECT_EQ(Probe("ConnectedPlayers"), "2:[G:loopback-1,G:loopback-2]");
    // Discards the script log so far, so the later check sees only peer deliveries.
    DrainScriptLog();

    LogCapture capture;
    // Delivery is checked against allowed object and method pairs: until Peer/Hello is allowed,
    // the send answers no error but delivery is refused with a console warning.
    EXPECT_EQ(Probe("SendToPeers", "Peer/Hello/refused"), "\"\"");
    Settle();
    EXPECT_EQ(DrainScriptLog(), "");
    EXPECT_TRUE(capture.Contains("A peer asked to call Hello on the object Peer, which is not allowed"));
    MultiplayerService::Shared().AllowPeerMessage("Peer", "Hello");
    EXPECT_EQ(Probe("SendToPeers", "Peer/Hello/hi"), "\"\"");
    EXPECT_EQ(Probe("SendToPeer", "G:loopback-2/Peer/Hello/you"), "\"\"");
    // A send to a player outside the match fails at once and answers with the reason.
    EXPECT_EQ(Probe("SendToPeer", "G:stranger/Peer/Hello/x"), "\"The player G:stranger is not in the match.\"");
    Settle();
    // The broadcast and the single-player send both reach the receiver in order, and the refused
    // send never does.
    EXPECT_EQ(DrainScriptLog(), "peer says hi|peer says you");

    capture.Clear();
    Probe("Disconnect");
    Settle();
    // Disconnecting answers once for each loopback player, and the count goes back to one with an
    // empty list.
    EXPECT_EQ(Logged(capture), "playerDidDisconnectFromMatch: G:loopback-1|playerDidDisconnectFromMatch: G:loopback-2");
    EXPECT_EQ(Probe("ConnectedPlayers"), "1:[]");
}

TEST_F(PluginFlowTest, TheMatchmakerPausesAndFindsALoopbackMatchOrIsCancelled)
{
    LogCapture capture;
    Probe("ShowMatchmaker", 2);
    ASSERT_TRUE(AppModal::Shared().PressButtonTitled("Play"));
    Probe("ShowMatchmaker", 2);
    AppModal::Shared().Tick(true, false);
    Probe("ShowMatchmaker", 1); // refused: no screen, no answer
    EXPECT_FALSE(AppModal::Shared().IsPresenting());
    Settle();
    // Play answers with an expected count of 0, and the screen closed by Tick answers as
    // cancelled.
    EXPECT_EQ(Logged(capture), "matchmakerFoundMatchWithExpectedPlayerCount: 0|matchmakerWasCancelled");
    EXPECT_EQ(m_Pauses, std::vector<bool>({true, false, true, false}));
    // The match from the matchmaker lists a single loopback player.
    EXPECT_EQ(Probe("ConnectedPlayers"), "1:[G:loopback-1]");
}

TEST_F(PluginFlowTest, ScreenshotsAreWrittenOnlyUnderAPlainPngName)
{
    LogCapture capture;
    // A name that does not end in .png is refused with False and a console message.
    EXPECT_EQ(Probe("TakeScreenShot", "shot.jpg"), "False");
    EXPECT_NE(capture.Console().find("file must have .png extension"), std::string::npos);
    EXPECT_EQ(Probe("TakeScreenShot", "../escape.png"), "False");
    EXPECT_TRUE(capture.Contains("must be a file name without folders"));
    // A name with folder parts is refused, and nothing is written outside the documents folder.
    EXPECT_FALSE(std::filesystem::exists(m_Home / "escape.png"));
    EXPECT_EQ(Probe("TakeScreenShot", "shot.png"), "True");
    std::ifstream png(AppPaths::GetDocumentsPath() + "/shot.png", std::ios::binary);
    char signature[4] = {};
    png.read(signature, 4);
    // The PNG signature has one byte followed by the letters PNG, so bytes 1 to 3 show that a PNG
    // was written.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(PluginFlowTest, MailIsWrittenOnlyWhenTheStandInIsOnAndAttachesOnlyTheApplicationsFiles)
{
    LogCapture capture;
    Probe("MailWithScreenshot");
    EXPECT_FALSE(AppModal::Shared().IsPresenting()) << "mail is not available";
    NativeUIService::Shared().SetMailStandInEnabled(true);
    // Attachments outside the documents and caches folders are refused before any composer opens;
    // a missing file inside them is reported on the console.
    Probe("MailWithAttachment", "/etc/hostname");
    EXPECT_FALSE(AppModal::Shared().IsPresenting());
    EXPECT_TRUE(capture.Contains("is outside the documents and caches folders"));
    Probe("MailWithAttachment", (AppPaths::GetDocumentsPath() + "/missing.txt").c_str());
    EXPECT_NE(capture.Console().find("Cannot file attachment at path: "), std::string::npos);

    // Creates the caches folder and a small file in it, a path that passes the folder check.
    AppPaths::CreateFolders(AppPaths::GetCachesPath());
    std::ofstream(AppPaths::GetCachesPath() + "/notes.txt") << "remember";
    Probe("MailWithAttachment", (AppPaths::GetCachesPath() + "/notes.txt").c_str());
    // Send answers Sent, and the screenshot mail closed by Tick answers Cancelled.
    ASSERT_TRUE(AppModal::Shared().PressButtonTitled("Send"));
    Probe("MailWithScreenshot");
    AppModal::Shared().Tick(true, false);
    Settle();
    EXPECT_NE(Logged(capture).find("mailComposerFinishedWithResult: Sent|mailComposerFinishedWithResult: Cancelled"),
              std::string::npos);
    // The sent message is written as a numbered .eml file under documents/Mail, with CRLF header
    // lines and the attachment given by name and content.
    std::ifstream mail(AppPaths::GetDocumentsPath() + "/Mail/Mail-1.eml");
    std::string text((std::istreambuf_iterator<char>(mail)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("To: friend@example.invalid\r\n"), std::string::npos);
    EXPECT_NE(text.find("filename=\"notes.txt\""), std::string::npos);
    EXPECT_NE(text.find("cmVtZW1iZXI="), std::string::npos) << "the attachment in Base64";
}
} // namespace

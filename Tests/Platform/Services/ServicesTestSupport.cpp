/*
 * Gives each services test a fresh sandbox: a home folder per process and test, empty user
 * defaults, and a plugin host whose hooks record answers, pauses and opened URLs and read the time
 * from m_Now. StartSandbox must run before the services are used, and StopSandbox after them.
 * StopSandbox drains the service worker before resetting the host and each shared service.
 */
#include "Tests/Platform/Services/ServicesTestSupport.h"

#include <fstream>
#include <unistd.h>

#include "Platform/AppKit/AppModal.h"
#include "Platform/AppKit/AppPaths.h"
#include "Platform/AppKit/UserDefaults.h"
#include "Platform/Services/GameCenterService.h"
#include "Platform/Services/MultiplayerService.h"
#include "Platform/Services/NativeUIService.h"
#include "Platform/Services/ServiceWorker.h"

void ServicesSandbox::StartSandbox(bool recordsAnswers)
{
    // The folder name carries the process id and the test name, and any leftover from an earlier
    // run is removed.
    m_Home = std::filesystem::temp_directory_path() / ("services-" + std::to_string(getpid()) + "-" +
                                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_Home);
    AppPaths::SetHomePath(m_Home.string());
    UserDefaults::Standard().RemoveAll();
    PluginHost& host = GetPluginHost();
    // Without this flag, answers are not recorded here.
    if (recordsAnswers)
        host.queueAnswers = [this](const std::vector<PluginAnswer>& answers) { m_Queued.push_back(Describe(answers)); };
    host.setPause = [this](bool paused) { m_Pauses.push_back(paused); };
    host.openURL = [this](const std::string& url)
    {
        m_OpenedURLs.push_back(url);
        return true;
    };
    host.absoluteTime = [this] { return m_Now; };
    // Snapshots are always a 4 by 2 image with every RGB byte set to 200.
    host.takeSnapshot = [](ViewSnapshot& snapshot)
    {
        snapshot.width = 4;
        snapshot.height = 2;
        snapshot.rgb.assign(4 * 2 * 3, 200);
        return true;
    };
}

void ServicesSandbox::StopSandbox()
{
    ServiceWorker::Shared().WaitUntilIdle();
    AppModal::Shared().Reset();
    // The worker is drained again after the modal reset, so any work that reset left queued
    // finishes before the host is reset.
    ServiceWorker::Shared().WaitUntilIdle();
    ResetPluginHost();
    GameCenterService::Shared().Reset();
    MultiplayerService::Shared().Reset();
    NativeUIService::Shared().Reset();
    UserDefaults::Standard().RemoveAll();
    std::filesystem::remove_all(m_Home);
}

std::vector<std::string> ServicesSandbox::TakeAnswers()
{
    // Waits for the worker first, so the answers it posts are in m_Queued before the swap empties
    // it.
    ServiceWorker::Shared().WaitUntilIdle();
    std::vector<std::string> answers;
    answers.swap(m_Queued);
    return answers;
}

std::string ServicesSandbox::Describe(const std::vector<PluginAnswer>& answers)
{
    std::string text;
    for (const PluginAnswer& answer : answers)
        text += (text.empty() ? "" : " + ") + answer.receiver + "." + answer.method + "(" + answer.text + ")";
    return text;
}

std::string ServicesSandbox::ReadText(const std::filesystem::path& path)
{
    // A missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#include <thread>

#include <gtest/gtest.h>

#include "Platform/Services/PluginHost.h"
#include "Platform/Services/ServiceWorker.h"
#include "Runtime/Misc/PluginMessageQueue.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Delivers to nobody: the messages count as missing objects and are printed.
std::vector<std::string> DeliverAll()
{
    struct Recorder : PluginMessageReceiver
    {
        std::vector<std::string> seen;
        GameObject* FindActiveGameObject(const std::string& path) override
        {
            seen.push_back(path);
            return nullptr;
        }
        bool SendMessageToScripts(GameObject&, const std::string&, const PluginValue&) override { return false; }
    } recorder;
    LogCapture capture;
    GetPluginMessageQueue().Deliver(&recorder);
    return recorder.seen;
}

TEST(PluginHost, AnswersFromManyThreadsReachThePlayersQueueWholeAndInOrder)
{
    ResetPluginHost();
    const int kThreads = 4, kBatches = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < kBatches; ++i)
                    PostAnswers({PluginAnswer{'t' + std::to_string(t), "failed", std::to_string(i)},
                                 PluginAnswer{'t' + std::to_string(t), "loaded", "[]"}});
            });
    std::vector<std::string> delivered;
    for (std::thread& thread : threads)
    {
        // The main thread delivers while the others post, as the player loop would.
        std::vector<std::string> some = DeliverAll();
        delivered.insert(delivered.end(), some.begin(), some.end());
        thread.join();
    }
    ServiceWorker::Shared().WaitUntilIdle();
    std::vector<std::string> rest = DeliverAll();
    delivered.insert(delivered.end(), rest.begin(), rest.end());
    ASSERT_EQ(delivered.size(), size_t(kThreads * kBatches * 2));
    // A batch is never split: each failure is followed by its empty result.
    for (size_t i = 0; i < delivered.size(); i += 2)
        EXPECT_EQ(delivered[i], delivered[i + 1]) << i;
}
} // namespace

/*
 * Tests the plug-in message queue and the conversion of plug-in values, using in-memory fakes in
 * place of the engine. FakeScene implements the receiver over a map: its game objects are the
 * map's entries, handed to the queue as their addresses, and a send records "method(value)" once
 * per matching method name and reports whether any matched. Tests post messages, call Deliver with
 * the fake or with null, and then check what each object received, what reached the captured
 * console and how many messages remain queued. TextBuilder turns converted values into strings it
 * owns, so nested results can be compared as text.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <thread>

#include "Runtime/Misc/PluginMessageQueue.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Game objects are opaque handles to the queue: the fake hands out addresses of its own entries.
struct FakeScene : PluginMessageReceiver
{
    struct Object
    {
        std::vector<std::string> methods;  // one entry per script component that has the method
        std::vector<std::string> received; // "method(value)"
    };
    // Keyed by the path FindActiveGameObject is asked for; std::map keeps entry addresses stable
    // when more entries are added, so handles returned earlier stay valid.
    std::map<std::string, Object> objects;
    // Runs after each matching method is recorded, so a test can act while a "script" runs; empty
    // by default.
    std::function<void(const std::string&)> onCall;

    GameObject* FindActiveGameObject(const std::string& path) override
    {
        auto found = objects.find(path);
        // An unknown path gives null, which the queue reports as a missing object, as the first
        // test's console check expects.
        return found == objects.end() ? nullptr : reinterpret_cast<GameObject*>(&found->second);
    }
    bool SendMessageToScripts(GameObject& gameObject, const std::string& method, const PluginValue& value) override
    {
        // Turns the handle made in FindActiveGameObject back into its entry; this only works for
        // handles that came from this fake.
        Object& object = reinterpret_cast<Object&>(gameObject);
        bool handled = false;
        // A method listed twice is recorded and reported twice, like two script components that
        // both have it.
        for (const std::string& name : object.methods)
            if (name == method)
            {
                object.received.push_back(method + "(" + value.stringValue + ")");
                handled = true;
                if (onCall)
                    onCall(method);
            }
        // false means no component had the method, and the queue then logs the "does not have
        // receiver" message.
        return handled;
    }
};
} // namespace

// Four posts: one that is delivered, one to an absent object, one with null method and value, and
// one to a method two components have. The test expects three records in posting order, two
// console errors and an empty queue.
TEST(PluginMessageQueue, DeliversInPostingOrderAndReportsMissingTargets)
{
    PluginMessageQueue queue;
    FakeScene scene;
    scene.objects["GameCenterManager"].methods = {"playerAuthenticated", "scoreReported", "scoreReported"};
    queue.Post("GameCenterManager", "playerAuthenticated", "yes");
    queue.Post("Missing", "anything", "x");
    // The expected error text shows an empty function name, so a null method is treated as empty
    // text.
    queue.Post("GameCenterManager", nullptr, nullptr);
    queue.Post("GameCenterManager", "scoreReported", "{\"score\":10}");
    EXPECT_EQ(queue.GetQueuedCount(), 4u);

    LogCapture log;
    queue.Deliver(&scene);
    // scoreReported appears twice because the object lists that method twice.
    const std::vector<std::string> expected = {"playerAuthenticated(yes)", "scoreReported({\"score\":10})",
                                               "scoreReported({\"score\":10})"};
    EXPECT_EQ(scene.objects["GameCenterManager"].received, expected);
    std::string console = log.Console();
    EXPECT_NE(console.find("SendMessage: object Missing not found!\n"), std::string::npos) << console;
    EXPECT_NE(console.find("SendMessage: object GameCenterManager does not have receiver for function !\n"),
              std::string::npos)
        << console;
    EXPECT_EQ(queue.GetQueuedCount(), 0u);
}

// A post made from inside a send on the delivering thread is delivered in the same Deliver call,
// so both messages arrive and nothing is left over.
TEST(PluginMessageQueue, AnswerPostedByAScriptDuringDeliveryJoinsTheSamePass)
{
    PluginMessageQueue queue;
    FakeScene scene;
    scene.objects["A"].methods = {"first", "second"};
    scene.onCall = [&](const std::string& method)
    {
        if (method == "first")
            queue.Post("A", "second", "from script");
    };
    queue.Post("A", "first", "");
    queue.Deliver(&scene);
    EXPECT_EQ(scene.objects["A"].received.size(), 2u);
    EXPECT_EQ(queue.GetQueuedCount(), 0u);
}

TEST(PluginMessageQueue, OtherThreadsPostWithoutWaitingForRunningScripts)
{
    PluginMessageQueue queue;
    FakeScene scene;
    scene.objects["A"].methods = {"slow"};
    std::atomic<bool> posted{false};
    // The callback posts from a second thread and joins it before returning; if Deliver held the
    // queue's lock while sending, the join would never return.
    scene.onCall = [&](const std::string&)
    {
        // The plug-in thread must get through while a script runs: the lock is not held here.
        std::thread plugin(
            [&]
            {
                queue.Post("A", "slow", "late");
                posted = true;
            });
        plugin.join();
    };
    queue.Post("A", "slow", "first");
    queue.Deliver(&scene);
    EXPECT_TRUE(posted);
    // The message posted from the other thread during the pass is not delivered in that pass.
    EXPECT_EQ(scene.objects["A"].received.size(), 1u);
    EXPECT_EQ(queue.GetQueuedCount(), 1u); // delivered next frame
    scene.onCall = nullptr;
    queue.Deliver(&scene);
    EXPECT_EQ(scene.objects["A"].received.back(), "slow(late)");
}

// Four threads post 250 messages each; a count of exactly 1000 shows that no concurrent post was
// lost.
TEST(PluginMessageQueue, ManyThreadsPostingLoseNoMessage)
{
    PluginMessageQueue queue;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 250; ++i)
                    queue.Post("A", "m", "v");
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(queue.GetQueuedCount(), 1000u);
}

TEST(PluginMessageQueue, WithoutReceiverEveryObjectIsMissing)
{
    PluginMessageQueue queue;
    queue.Post("A", "m", "v");
    LogCapture log;
    // A null receiver makes every target count as missing, and the same not-found message is
    // logged.
    queue.Deliver(nullptr);
    EXPECT_NE(log.Console().find("SendMessage: object A not found!"), std::string::npos);
}

namespace
{
// Records the converted values as text: null, i<value>, f<value>, s<text>, [elements].
struct TextBuilder : PluginValueBuilder
{
    // Owns every string handed out, so the void* results stay valid until the builder is
    // destroyed.
    std::vector<std::unique_ptr<std::string>> storage;
    void* Keep(std::string text)
    {
        storage.push_back(std::make_unique<std::string>(std::move(text)));
        return storage.back().get();
    }
    // Null converts to a null pointer, which SetArrayElement writes as "(null)".
    void* MakeNull() override { return nullptr; }
    void* MakeInteger(int32_t v) override { return Keep('i' + std::to_string(v)); }
    // Floats are truncated to int for the text, e.g. 2.7 gives "f2".
    void* MakeFloat(float v) override { return Keep('f' + std::to_string(static_cast<int>(v))); }
    void* MakeString(const std::string& s) override { return Keep("s" + s); }
    // An array starts as one '_' per element, and each '_' is later replaced by its element in
    // parentheses.
    void* MakeArray(size_t count) override { return Keep(std::string(count, '_')); }
    void SetArrayElement(void* array, size_t index, void* element) override
    {
        // Arrays here hold one element, so the placeholder index is the element index.
        std::string& text = *static_cast<std::string*>(array);
        // For one element at index 0, "_" with element "i5" becomes "(i5)".
        text.replace(index, 1, element ? "(" + *static_cast<std::string*>(element) + ")" : "(null)");
    }
};
} // namespace

TEST(PluginValue, ConversionFollowsTheTypesAndStopsBelowTenLevels)
{
    // FromText makes a string value with -1 in its integer and float fields; null text gives an
    // empty string.
    PluginValue text = PluginValue::FromText("hi");
    EXPECT_EQ(text.type, PluginValue::kString);
    EXPECT_EQ(text.intValue, -1);
    EXPECT_FLOAT_EQ(text.floatValue, -1.0F);
    EXPECT_EQ(PluginValue::FromText(nullptr).stringValue, "");

    TextBuilder builder;
    PluginValue integer;
    integer.type = PluginValue::kInteger;
    integer.intValue = 5;
    EXPECT_EQ(*static_cast<std::string*>(ConvertPluginValue(integer, builder)), "i5");
    PluginValue unknown;
    // A type outside the known ones converts to null.
    unknown.type = 99;
    EXPECT_EQ(ConvertPluginValue(unknown, builder), nullptr);

    // Eleven nested arrays around an integer: levels 1 to 10 are arrays, level 11 becomes null.
    PluginValue nested = integer;
    for (int level = 0; level < 11; ++level)
    {
        PluginValue array;
        array.type = PluginValue::kArray;
        array.arrayValue.push_back(nested);
        nested = array;
    }
    std::string* result = static_cast<std::string*>(ConvertPluginValue(nested, builder));
    ASSERT_NE(result, nullptr);
    // Each convertible level wraps the inner text as "(" + inner + ")", so ten levels around the
    // null deepest one give ten parentheses on each side.
    EXPECT_EQ(*result, std::string(10, '(') + "null" + std::string(10, ')'));
}

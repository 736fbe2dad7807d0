#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Services/PluginHost.h"

// A fresh application home for one test with the packages' state forgotten around it, and a host that records
// the pauses and the opened URLs, with a clock the test sets. Answers go to the player's plug-in message queue,
// or, when recorded, into m_Queued as "receiver.method(text)" per answer, " + " between the answers of one
// delivery.
class ServicesSandbox
{
protected:
    void StartSandbox(bool recordsAnswers);
    void StopSandbox();

    // Waits for the packages' worker, then answers the deliveries recorded since the last call.
    std::vector<std::string> TakeAnswers();
    static std::string Describe(const std::vector<PluginAnswer>& answers);
    static std::string ReadText(const std::filesystem::path& path);

    std::filesystem::path m_Home;
    std::vector<std::string> m_Queued;
    std::vector<bool> m_Pauses;
    std::vector<std::string> m_OpenedURLs;
    double m_Now = 0.0; // seconds since 2001-01-01
};

class ServicesTest : public testing::Test, protected ServicesSandbox
{
protected:
    void SetUp() override { StartSandbox(true); }
    void TearDown() override { StopSandbox(); }
};

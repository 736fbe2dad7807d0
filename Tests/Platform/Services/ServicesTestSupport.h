#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Services/PluginHost.h"

// A fresh application home for each test, the packages' state forgotten around it, and a host that records the
// answers (as "receiver.method(text)"), the pauses and the opened URLs, with a clock the test sets.
class ServicesTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Waits for the packages' worker, then answers what was queued since the last call.
    std::vector<std::string> TakeAnswers();
    static std::string Describe(const std::vector<PluginAnswer>& answers);
    static std::string ReadText(const std::filesystem::path& path);

    std::filesystem::path m_Home;
    std::vector<std::string> m_Queued;
    std::vector<bool> m_Pauses;
    std::vector<std::string> m_OpenedURLs;
    double m_Now = 0.0; // seconds since 2001-01-01
};

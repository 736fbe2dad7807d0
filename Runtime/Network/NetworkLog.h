#pragma once
#include <string>

#include "Runtime/Input/TimeSource.h"
#include "Runtime/Network/NetworkSenderReports.h"
#include "Runtime/Utilities/LogAssert.h"

// Reports of the networking classes: errors always; informational lines (level 1) and tracing lines (level 2)
// as logs once the network manager's debug level reaches them. Each .cpp defines OXBEL_LOG_FILE before any
// include, so that reports name its engine source file.
enum NetworkDebugLevel
{
    kNetworkDebugInfo = 1,
    kNetworkDebugTrace = 2,
};

#define NETWORK_LOG(debugLevel, level, ...)                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        if ((debugLevel) >= (level))                                                                                   \
            LogString(Format(__VA_ARGS__));                                                                            \
    } while (0)
#define NETWORK_ERROR(...) ErrorString(Format(__VA_ARGS__))

// An error a sender caused, reported as SenderReports allows.
#define NETWORK_SENDER_ERROR(reports, message, id, sender)                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        int unreported = 0;                                                                                            \
        if ((reports).Spend(std::make_pair((sender), static_cast<uint8_t>(id)), GetTimeSinceStartup(), &unreported))   \
            ErrorString(unreported > 0 ? std::string(message) + " (" + std::to_string(unreported) +                    \
                                             " more of them from this sender were not reported)"                       \
                                       : std::string(message));                                                        \
    } while (0)

#pragma once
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

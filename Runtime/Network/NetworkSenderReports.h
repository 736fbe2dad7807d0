#pragma once
#include <cstdint>
#include <utility>

#include "Platform/NetKit/NetTypes.h"
#include "Platform/NetKit/SenderBudget.h"

// Reports of what a sender can cause as fast as its link carries (an unhandled id, a refusal, an unknown remote
// call), by sender and message id: one every 10 seconds, telling how many went unreported meanwhile (see
// NETWORK_SENDER_ERROR).
typedef SenderBudget<std::pair<NetAddress, uint8_t>> SenderReports;
constexpr double kSenderReportSeconds = 10.0;

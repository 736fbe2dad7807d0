#pragma once
#include <string>

// The process-wide copy buffer behind the scripts' system copy buffer; empty at start, with no platform
// clipboard behind it. Main thread only.
std::string GetCopyBuffer();
void SetCopyBuffer(const std::string& text);

#pragma once
#include <cstdint>

// Programs the active texture unit's GL_COMBINE environment from a colour and an alpha combiner word, sending only
// what differs from the words last applied on that unit (the two caches, updated here).
void ApplyCombiners(uint32_t& cachedColor, uint32_t& cachedAlpha, uint32_t color, uint32_t alpha);

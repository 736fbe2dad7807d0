/*
 * Maintains the bindings of ChannelAssigns together with their two masks, and sizes and
 * interleaves vertex channels for upload. Every VBO is linked into a global intrusive list when it
 * is built and unlinked when it is destroyed.
 */
#include "Runtime/GfxDevice/VBO.h"

#include <cstring>

#include "Runtime/GfxDevice/VertexChannelMap.h"

namespace
{
const int kChannelSizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
}

VBO* VBO::s_First = nullptr;

ChannelAssigns::ChannelAssigns()
{
    for (int8_t& source : sourceForTarget)
        source = kShaderChannelNone;
}

ChannelAssigns ChannelAssigns::FromChannelMap(const VertexChannelMap& map)
{
    ChannelAssigns assigns;
    for (int slot = 0; slot < VertexChannelMap::kSlotCount; ++slot)
        if (map.channelForSlot[slot] >= 0)
            assigns.Bind(map.channelForSlot[slot], slot);
    return assigns;
}

void ChannelAssigns::Bind(int source, int target)
{
    // Target 0 and out-of-range targets are ignored. A negative source is stored but adds no bit
    // to sourceMask.
    if (target <= 0 || target >= kVertexCompCount)
        return;
    sourceForTarget[target] = static_cast<int8_t>(source);
    targetMask |= 1u << target;
    if (source >= 0 && source < 32)
        sourceMask |= 1u << source;
}

void ChannelAssigns::Unbind(int target)
{
    if (target <= 0 || target >= kVertexCompCount)
        return;
    sourceForTarget[target] = kShaderChannelNone;
    targetMask &= ~(1u << target);
    // sourceMask is rebuilt from the remaining bound targets because two targets may share one
    // source. Clearing only the unbound target's source bit could drop a source that is still in
    // use.
    sourceMask = 0;
    for (int t = 1; t < kVertexCompCount; ++t)
        if ((targetMask & (1u << t)) && sourceForTarget[t] >= 0)
            sourceMask |= 1u << sourceForTarget[t];
}

int GetDefaultChannelSize(int channel)
{
    return channel >= 0 && channel < kShaderChannelCount ? kChannelSizes[channel] : 0;
}

int CalculateVertexDataSize(const VertexBufferData& data)
{
    int vertexSize = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (data.channels[c])
            vertexSize += kChannelSizes[c];
    return data.vertexCount * vertexSize;
}

int CopyVertexStreamsInterleaved(const VertexBufferData& data, void* destination)
{
    int stride = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (data.channels[c])
            stride += kChannelSizes[c];
    auto* out = static_cast<uint8_t*>(destination);
    for (int v = 0; v < data.vertexCount; ++v)
    {
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if (!data.channels[c])
                continue;
            const int size = kChannelSizes[c];
            // A stride of 0 means the channel is tightly packed. Vertex, colour and texture
            // coordinate 0 together give a 24-byte output stride (12 + 4 + 8).
            const int sourceStride = data.strides[c] ? data.strides[c] : size;
            memcpy(out, static_cast<const uint8_t*>(data.channels[c]) + static_cast<size_t>(v) * sourceStride, size);
            out += size;
        }
    }
    return stride;
}

VBO::VBO()
{
    // New buffers go to the list head. The destructor unlinks in constant time and moves s_First
    // when it removes the head.
    m_Next = s_First;
    if (s_First)
        s_First->m_Previous = this;
    s_First = this;
}

VBO::~VBO()
{
    if (m_Previous)
        m_Previous->m_Next = m_Next;
    else
        s_First = m_Next;
    if (m_Next)
        m_Next->m_Previous = m_Previous;
}

// How a mesh hands its geometry to a vertex buffer and its skin to the skinning code.
#include <cstring>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"

namespace
{
// channel must be below 32 for the shift to be defined. Each shader channel owns one bit of the
// masks used in this file.
uint32_t ChannelBit(int channel)
{
    return 1u << channel;
}
} // namespace

// The position bit is always set. Each other bit is set when its array is non-empty; lengths are
// not checked here.
uint32_t Mesh::GetAvailableChannels() const
{
    uint32_t mask = ChannelBit(kShaderChannelVertex);
    if (!m_Normals.empty())
        mask |= ChannelBit(kShaderChannelNormal);
    if (!m_UV.empty())
        mask |= ChannelBit(kShaderChannelTexCoord0);
    if (!m_UV1.empty())
        mask |= ChannelBit(kShaderChannelTexCoord1);
    if (!m_Colors.empty())
        mask |= ChannelBit(kShaderChannelColor);
    return mask;
}

void Mesh::ExtractVertexData(VertexBufferData& data, uint32_t wanted, uint32_t& missing)
{
    // Both outputs are reset first, so a channel left out of wanted stays null in data and never
    // appears in missing.
    data = VertexBufferData();
    missing = 0;
    data.indices = GetIndicesForVBO();
    data.indexInfo = static_cast<uint32_t>(GetTotalIndexCount());
    data.vertexCount = GetVertexCount();
    auto supply = [&](int channel, void* pointer, uint16_t stride)
    {
        if (!(wanted & ChannelBit(channel)))
            return;
        if (pointer)
        {
            data.channels[channel] = pointer;
            data.strides[channel] = stride;
        }
        else
            missing |= ChannelBit(channel);
    };
    supply(kShaderChannelVertex, m_Vertices.data(), 0);
    supply(kShaderChannelNormal, m_Normals.empty() ? nullptr : m_Normals.data(), 12);
    supply(kShaderChannelTexCoord0, m_UV.empty() ? nullptr : m_UV.data(), 8);
    // The first UV set stands in for a missing second one.
    const std::vector<Vector2f>& uv1 = m_UV1.empty() ? m_UV : m_UV1;
    supply(kShaderChannelTexCoord1, uv1.empty() ? nullptr : const_cast<Vector2f*>(uv1.data()), 8);
    supply(kShaderChannelTangent, m_Tangents.empty() ? nullptr : m_Tangents.data(), 16);
    // Requested colours are not reported missing: an empty colour array is filled with opaque
    // white, one per vertex. That array stays on the mesh, so GetAvailableChannels reports colour
    // from then on.
    if ((wanted & ChannelBit(kShaderChannelColor)) && m_Colors.empty())
        m_Colors.assign(m_Vertices.size(), ColorRGBA32(255, 255, 255, 255));
    supply(kShaderChannelColor, m_Colors.empty() ? nullptr : m_Colors.data(), 4);
}

// The vertex buffer draws 16-bit indices; a mesh stored with 32-bit ones (all below 65536, since a mesh has at
// most 65535 vertices) hands it a narrowed copy.
const void* Mesh::GetIndicesForVBO()
{
    // With 16-bit storage the buffer is handed over as it is and the copy is emptied. Otherwise
    // the copy is rebuilt on every call, and the pointer stays valid only until the next call.
    if (m_Use16BitIndices)
    {
        m_Indices16ForVBO.clear();
        return m_IndexBuffer.data();
    }
    const size_t count = static_cast<size_t>(GetTotalIndexCount());
    m_Indices16ForVBO.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_Indices16ForVBO[i] = static_cast<uint16_t>(IndexAt(i));
    return m_Indices16ForVBO.data();
}

VBO* Mesh::GetSharedVBO(uint32_t wanted, uint32_t& missing)
{
    missing = 0;
    if (m_IndexBuffer.empty() || !IsGfxDevice())
        return nullptr;
    // Made on first use on the main thread: meshes are also read on the loading thread.
    if (!m_VBO)
        m_VBO = GetGfxDevice().CreateVBO();
    // Uploaded channels stay in the set, so the buffer only gains channels. For example, after an
    // upload for position and normal, a request for UV0 alone uploads all three.
    const uint32_t all = wanted | m_UploadedChannels;
    if (!m_IsVertexDirty && !m_IsIndexDirty && all == m_UploadedChannels && !m_VBO->IsVertexBufferLost())
    {
        missing = m_MissingChannels & wanted;
        return m_VBO;
    }
    VertexBufferData data;
    uint32_t allMissing = 0;
    ExtractVertexData(data, all, allMissing);
    // Vertices are re-uploaded when they are dirty, when new channels are added or when the buffer
    // was lost; indices only when they are dirty.
    if (m_IsVertexDirty || all != m_UploadedChannels || m_VBO->IsVertexBufferLost())
        m_VBO->UpdateVertexData(data);
    if (m_IsIndexDirty)
    {
        IndexBufferData indices;
        indices.indices = data.indices;
        indices.count = GetTotalIndexCount();
        m_VBO->UpdateIndexData(indices);
    }
    m_IsVertexDirty = m_IsIndexDirty = false;
    m_UploadedChannels = all;
    m_MissingChannels = allMissing;
    missing = allMissing & wanted;
    return m_VBO;
}

// This uploads into a caller's buffer every time, with exactly the wanted channels. It leaves the
// shared buffer's cache and the dirty flags untouched.
bool Mesh::UploadToVBO(uint32_t wanted, uint32_t& missing, VBO& vbo)
{
    missing = 0;
    if (m_IndexBuffer.empty())
        return false;
    VertexBufferData data;
    ExtractVertexData(data, wanted, missing);
    vbo.UpdateVertexData(data);
    IndexBufferData indices;
    indices.indices = data.indices;
    indices.count = GetTotalIndexCount();
    vbo.UpdateIndexData(indices);
    return true;
}

const void* Mesh::GetSkinInfluences(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    // Four bones use the stored influences directly. Two bones get a renormalised copy, and any
    // other count gets the first bone index alone; each copy is built once and kept until
    // ValidateLoadedData clears it.
    if (bonesPerVertex == 4)
        return m_Skin.data();
    if (bonesPerVertex == 2)
    {
        if (m_Skin2.empty())
        {
            m_Skin2.resize(m_Skin.size() + 1);
            for (size_t i = 0; i < m_Skin.size(); ++i)
            {
                const BoneInfluence& source = m_Skin[i];
                // For example, weights 0.5 and 0.3 sum to 0.8 and become 0.625 and 0.375, while
                // weights 0 and 0 become 1 and 0.
                const float sum = source.weight[0] + source.weight[1];
                // A vertex whose first two weights are zero follows its first bone alone.
                const float inverse = sum != 0.0F ? 1.0F / sum : 0.0F;
                m_Skin2[i] = {{sum != 0.0F ? source.weight[0] * inverse : 1.0F, source.weight[1] * inverse},
                              {source.boneIndex[0], source.boneIndex[1]}};
            }
            m_Skin2.back() = {{0.0F, 0.0F}, {m_Skin[0].boneIndex[0], m_Skin[0].boneIndex[1]}};
        }
        return m_Skin2.data();
    }
    if (m_Skin1.empty())
    {
        m_Skin1.resize(m_Skin.size() + 1);
        for (size_t i = 0; i < m_Skin.size(); ++i)
            m_Skin1[i] = m_Skin[i].boneIndex[0];
        m_Skin1.back() = m_Skin.back().boneIndex[0];
    }
    return m_Skin1.data();
}

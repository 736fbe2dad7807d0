/*
 * Converts an animation clip's JSON rotation curves into the engine's compressed form when the
 * clip's fields set "m_Compressed". CompressClipRotationCurves reads each entry of
 * "m_RotationCurves" into a QuaternionCurve record through ReadRotationCurve and ReadQuaternion.
 * It hands the whole list to AnimationClip::CompressRotationCurves and writes each compressed
 * curve back as JSON through Describe and Bytes. The fields object is edited in place: the
 * compressed list goes into "m_CompressedRotationCurves" and the plain list is left as an empty
 * array.
 */
#include "Tools/DataBuilder/Builder/ClipBuilder.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"

namespace
{
// A null value gives the all-zero quaternion; callers pass a default-constructed json for a
// missing key, which is how absent values and slopes become zero. Anything but an array of exactly
// four numbers fails. Components are stored by index in array order.
bool ReadQuaternion(const nlohmann::json& value, Quaternionf& out)
{
    if (value.is_null())
    {
        out = Quaternionf(0.0F, 0.0F, 0.0F, 0.0F);
        return true;
    }
    if (!value.is_array() || value.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i)
    {
        if (!value[static_cast<size_t>(i)].is_number())
            return false;
        out[i] = value[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

// Fails only when the description is not an object or one of a key's quaternions is malformed. A
// missing "curve" or "m_Curve" yields a curve with no keys. A key's time defaults to 0, and both
// infinity modes default to 2 when the curve omits them.
bool ReadRotationCurve(const nlohmann::json& description, QuaternionCurve& record)
{
    if (!description.is_object())
        return false;
    record.path = description.value("path", std::string());
    const nlohmann::json curve = description.value("curve", nlohmann::json::object());
    std::vector<KeyframeTpl<Quaternionf>> keys;
    for (const nlohmann::json& key : curve.value("m_Curve", nlohmann::json::array()))
    {
        KeyframeTpl<Quaternionf> made;
        made.time = key.value("time", 0.0F);
        if (!ReadQuaternion(key.value("value", nlohmann::json()), made.value) ||
            !ReadQuaternion(key.value("inSlope", nlohmann::json()), made.inSlope) ||
            !ReadQuaternion(key.value("outSlope", nlohmann::json()), made.outSlope))
            return false;
        keys.push_back(made);
    }
    record.curve.SetKeys(keys.data(), static_cast<int>(keys.size()));
    record.curve.SetInfinityInternal(curve.value("m_PreInfinity", 2), curve.value("m_PostInfinity", 2));
    return true;
}

// Wraps the bytes as a JSON binary value rather than an array of numbers.
nlohmann::json Bytes(const std::vector<uint8_t>& data)
{
    return nlohmann::json::binary(std::vector<std::uint8_t>(data.begin(), data.end()));
}

// The packed vectors are written under the engine's field names. The infinity modes are not read
// from the compressed curve; the caller passes them from the uncompressed source curve.
nlohmann::json Describe(const CompressedAnimationCurve& compressed, int preInfinity, int postInfinity)
{
    const PackedBitVectorInt& times = compressed.GetTimes();
    const PackedBitVectorQuat& values = compressed.GetValues();
    const PackedBitVectorFloat& slopes = compressed.GetSlopes();
    return {
        {"m_Path", compressed.GetPath()},
        {"m_Times",
         {{"m_NumItems", times.GetNumItems()}, {"m_Data", Bytes(times.GetData())}, {"m_BitSize", times.GetBitSize()}}},
        {"m_Values", {{"m_NumItems", values.GetNumItems()}, {"m_Data", Bytes(values.GetData())}}},
        {"m_Slopes",
         {{"m_NumItems", slopes.GetNumItems()},
          {"m_Range", slopes.GetRange()},
          {"m_Start", slopes.GetStart()},
          {"m_Data", Bytes(slopes.GetData())},
          {"m_BitSize", slopes.GetBitSize()}}},
        {"m_PreInfinity", preInfinity},
        {"m_PostInfinity", postInfinity},
    };
}
} // namespace

bool CompressClipRotationCurves(nlohmann::json& fields, std::string& error)
{
    // Clips without compression, or without rotation curves, are left untouched and count as
    // success.
    if (!fields.value("m_Compressed", false) || !fields.contains("m_RotationCurves"))
        return true;
    AnimationClip::QuaternionCurves curves;
    for (const nlohmann::json& description : fields["m_RotationCurves"])
    {
        QuaternionCurve record;
        if (!ReadRotationCurve(description, record))
            return error = "m_RotationCurves: a curve is { \"path\", \"curve\": { \"m_Curve\": [ keys ] } } with "
                           "quaternions as [x, y, z, w]",
                   false;
        curves.push_back(record);
    }
    std::vector<CompressedAnimationCurve> compressed;
    AnimationClip::CompressRotationCurves(curves, compressed, fields.value("m_Name", std::string()).c_str(), 0);
    nlohmann::json stored = nlohmann::json::array();
    // Output entry i is paired with input curve i to take that curve's infinity modes.
    for (size_t i = 0; i < compressed.size(); ++i)
        stored.push_back(Describe(compressed[i], curves[i].curve.GetPreInfinityInternal(),
                                  curves[i].curve.GetPostInfinityInternal()));
    fields["m_RotationCurves"] = nlohmann::json::array();
    fields["m_CompressedRotationCurves"] = stored;
    return true;
}

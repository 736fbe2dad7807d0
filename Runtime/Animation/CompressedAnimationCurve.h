#pragma once
#include <string>

#include "Runtime/Utilities/PackedBitVector.h"

struct QuaternionCurve;

// A rotation curve as compressed clips store it: key times in hundredths of a second as packed deltas, key
// values as 32-bit quaternions, slopes as 6-bit floats (in-slopes only when every key's slopes agree, else
// in-slopes then out-slopes). Times are kept relative to the earlier of 0 and the first key, so a curve that
// starts before 0 comes back starting at 0. Elements of a clip's m_CompressedRotationCurves.
class CompressedAnimationCurve
{
public:
    // Least bytes one record takes in a file, for the count check of damaged data.
    static constexpr int kMinimumStoredBytes = 52;

    void CompressQuaternionCurve(const QuaternionCurve& source);
    // False (curve left without keys, its path copied) when the stored parts disagree: a key count that the
    // values, slopes or bit sizes cannot hold.
    bool DecompressQuaternionCurve(QuaternionCurve& curve) const;

    const std::string& GetPath() const { return m_Path; }
    const PackedBitVectorInt& GetTimes() const { return m_Times; }
    const PackedBitVectorQuat& GetValues() const { return m_Values; }
    const PackedBitVectorFloat& GetSlopes() const { return m_Slopes; }

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }

private:
    PackedBitVectorInt m_Times;
    PackedBitVectorQuat m_Values;
    PackedBitVectorFloat m_Slopes;
    int m_PreInfinity = 0;
    int m_PostInfinity = 0;
    std::string m_Path;
};

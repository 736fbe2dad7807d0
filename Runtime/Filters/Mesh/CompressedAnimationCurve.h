#pragma once
#include <string>

#include "Runtime/Filters/Mesh/PackedBitVector.h"

struct QuaternionCurve;

// The stored form of a compressed rotation curve: key times as hundredths of a second (differences from key to
// key), rotations at 32 bits a key and tangents at 6 bits a component. Keys come back at times counted from the
// first key when it is negative.
class CompressedAnimationCurve
{
public:
    void Compress(const QuaternionCurve& curve);
    // False (reported) when the stored vectors do not hold the keys they claim; the curve then has no keys.
    bool Decompress(QuaternionCurve& curve) const;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::string m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int m_PreInfinity = 0;
    int m_PostInfinity = 0;
};

#pragma once

#include <cstdint>

#include "Runtime/Mesh/PackedBitVector.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Utilities/EngineString.h"

// A rotation curve stored quantised: key times in hundredths of a second as differences to the
// previous key, values as packed quaternions, and the slopes as 6-bit floats (the in slopes of
// every key, then the out slopes unless every key's out slope equals its in slope).
class CompressedAnimationCurve
{
public:
    void CompressQuaternionCurve(const EngineString& path, const AnimationCurveQuat& curve);
    // The keys the stored data holds; times, values and slopes missing from damaged data are 0.
    void DecompressQuaternionCurve(AnimationCurveQuat& curve) const;
    // Whether the stored arrays hold their items and agree on the key count: as many times as
    // values, four or eight slope components per key.
    bool HasConsistentCounts() const;

    const EngineString& GetPath() const { return m_Path; }
    const PackedIntVector& GetTimes() const { return m_Times; }
    const PackedQuatVector& GetValues() const { return m_Values; }
    const PackedFloatVector& GetSlopes() const { return m_Slopes; }

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Align();
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }

private:
    EngineString m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int32_t m_PreInfinity = 0;
    int32_t m_PostInfinity = 0;
};

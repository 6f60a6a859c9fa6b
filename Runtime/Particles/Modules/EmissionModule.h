#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/Curves/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Particles/Data/ParticleConsistency.h"

struct EmissionState;

// How many particles a system makes: a rate per second or per unit the emitter travels, and up
// to four bursts at times of the loop.
class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;
    // A stored code outside these is read as kTime.
    enum class Type : int32_t
    {
        kTime = 0,
        kDistance = 1
    };

    EmissionModule();
    static const char* GetTypeString() { return "EmissionModule"; }

    // The bursts in use: the stored count, of which the arrays hold at most four.
    int GetBurstCount() const { return m_BurstCount < kMaxBursts ? m_BurstCount : kMaxBursts; }
    // The rate's scalar at least 0 and its polynomials rebuilt; used burst times at least 0.
    void CheckConsistency();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kCountNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
        static const char* const kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
        ParticleSystemModule::Transfer(transfer);
        TransferSettingCode(transfer, m_Type, Type::kDistance, OutsideSettingCode::kFirst, GetTypeString(), "m_Type");
        transfer.Transfer(rate, "rate");
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(burstCounts[i], kCountNames[i]);
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(burstTimes[i], kTimeNames[i]);
        transfer.Transfer(m_BurstCount, "m_BurstCount");
        transfer.Align();
    }

    Type m_Type = Type::kTime;
    MinMaxCurve rate;                    // particles per second, or per unit of travel
    float burstTimes[kMaxBursts] = {};   // seconds into the loop
    uint16_t burstCounts[kMaxBursts];
    uint8_t m_BurstCount = 0;
};

// The particles of one step from t0 to t1 (seconds into a loop of the given length, dt the
// step's length): the rate's share, carried over in the state, plus the bursts in the step. A
// step that wraps (t1 < t0) counts to the loop's end and on from 0; bursts at the loop's end
// fire in the wrapping step. rateCount receives the rate's share.
int EmitCount(EmissionState& state, int& rateCount, const EmissionModule& emission, const Vector3f& emitterVelocity, float t0,
              float t1, float dt, float length);

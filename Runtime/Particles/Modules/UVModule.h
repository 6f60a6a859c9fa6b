#pragma once

#include <cstddef>

#include "Runtime/Particles/Curves/MinMaxCurve.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Particles/Data/ParticleConsistency.h"

class ParticleArrays;

// Texture-sheet animation: which frame of a tilesX by tilesY sheet a particle shows over its
// life.
class UVModule : public ParticleSystemModule
{
public:
    // A stored code outside these is read as the nearer end.
    enum class AnimationType : int32_t
    {
        kWholeSheet = 0,
        kSingleRow = 1
    };

    UVModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "UVModule"; }

    // Tiles below 2 become 1; cycles truncated, below 2 becomes 1; rowIndex
    // to [0, tilesY - 1]; the frame curve's scalar to [0, 1], rebuilt.
    void CheckConsistency();

    // The sheet positions (0 to below 1) of particles [from, to) into frames.
    void Update(const ParticleArrays& particles, float* frames, size_t from, size_t to) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        TransferSettingCode(transfer, animationType, AnimationType::kSingleRow, OutsideSettingCode::kNearestEnd, GetTypeString(),
                            "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
    }

    MinMaxCurve frameOverTime;
    int tilesX = 1;
    int tilesY = 1;
    AnimationType animationType = AnimationType::kWholeSheet;
    int rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};

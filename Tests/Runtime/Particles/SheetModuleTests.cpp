#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Particles/Data/ParticleRandom.h"

namespace
{
// One particle of the given seed at a normalized age, with a lifetime of 1 s.
void SetParticle(ParticleArrays& particles, uint32_t seed, float age)
{
    particles.resize(1);
    particles.seed[0] = seed;
    particles.startLifetime[0] = 1.0f;
    particles.lifetime[0] = 1.0f - age;
}

// The frame runs from 0 to 1 over the life.
void SetRisingFrames(UVModule& sheet)
{
    Keyframe keys[2] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
    keys[0].inSlope = keys[0].outSlope = keys[1].inSlope = keys[1].outSlope = 1.0f;
    sheet.frameOverTime.maxCurve.AssignKeys(keys, keys + 2);
    sheet.frameOverTime.SetState(kMinMaxCurveCurve);
    sheet.frameOverTime.Rebuild();
}

// A single-row sheet of 4 by 4 tiles with random rows, over the whole row once.
UVModule RandomRowSheet()
{
    UVModule sheet;
    sheet.SetEnabled(true);
    sheet.animationType = UVModule::AnimationType::kSingleRow;
    sheet.tilesX = 4;
    sheet.tilesY = 4;
    sheet.randomRow = true;
    SetRisingFrames(sheet);
    sheet.CheckConsistency();
    return sheet;
}

// The row a frame value lies in, rows being a quarter of the sheet each.
int RowOf(float frame)
{
    return static_cast<int>(std::floor(frame * 4.0f));
}

TEST(ParticleSheetModuleTest, ARandomRowStaysOneRowOverAParticlesLife)
{
    const UVModule sheet = RandomRowSheet();
    ParticleArrays particles;
    for (uint32_t seed : {1u, 77u, 4096u, 123456789u})
    {
        SetParticle(particles, seed, 0.0f);
        float frame = 0.0f;
        sheet.Update(particles, &frame, 0, 1);
        const int row = RowOf(frame);
        ASSERT_GE(row, 0) << seed;
        ASSERT_LE(row, 3) << seed;
        for (float age = 0.05f; age < 1.0f; age += 0.05f)
        {
            SetParticle(particles, seed, age);
            sheet.Update(particles, &frame, 0, 1);
            EXPECT_GE(frame, 0.25f * static_cast<float>(row)) << seed << " at " << age;
            EXPECT_LE(frame, 0.25f * static_cast<float>(row + 1)) << seed << " at " << age;
        }
    }
}

TEST(ParticleSheetModuleTest, ARowDrawOfExactlyOneShowsTheLastRow)
{
    // The first seed whose row draw has its low 23 bits set: the draw is exactly 1.
    uint32_t seed = 0;
    while (ParticleRandomValue(seed, kUVRowStream) != 1.0f)
        ++seed;
    const UVModule sheet = RandomRowSheet();
    ParticleArrays particles;
    for (float age : {0.0f, 0.5f, 0.99f})
    {
        SetParticle(particles, seed, age);
        float frame = 0.0f;
        sheet.Update(particles, &frame, 0, 1);
        EXPECT_GE(frame, 0.75f) << age;
        EXPECT_LE(frame, 1.0f) << age;
    }
}

TEST(ParticleSheetModuleTest, HalfACycleIsRaisedToAWholeOneThatReachesTheSheetsEnd)
{
    UVModule sheet;
    sheet.SetEnabled(true);
    sheet.animationType = UVModule::AnimationType::kWholeSheet;
    sheet.tilesX = 2;
    sheet.tilesY = 2;
    sheet.cycles = 0.5f;
    SetRisingFrames(sheet);
    sheet.CheckConsistency();
    EXPECT_EQ(1.0f, sheet.cycles);
    ParticleArrays particles;
    SetParticle(particles, 3u, 0.999f);
    float frame = 0.0f;
    sheet.Update(particles, &frame, 0, 1);
    EXPECT_GT(frame, 0.99f);
}
}

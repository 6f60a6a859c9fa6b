/*
 * Brings the settings of the clamp velocity, shape and UV modules back into their valid ranges.
 */
#include <cmath>

#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/Data/ParticleConsistency.h"

void ClampVelocityModule::CheckConsistency()
{
    dampen = ClampSetting(dampen, 0.0f, 1.0f);
    x.Rebuild();
    y.Rebuild();
    z.Rebuild();
    magnitude.Rebuild();
}

void ShapeModule::CheckConsistency()
{
    angle = ClampSetting(angle, 0.0f, 90.0f);
    // Written so that a NaN radius also ends up as 0.01.
    radius = radius > 0.01f ? radius : 0.01f;
    length = AtLeastSetting(length, 0.0f);
    boxX = AtLeastSetting(boxX, 0.0f);
    boxY = AtLeastSetting(boxY, 0.0f);
    boxZ = AtLeastSetting(boxZ, 0.0f);
}

void UVModule::CheckConsistency()
{
    tilesX = tilesX < 2 ? 1 : tilesX;
    tilesY = tilesY < 2 ? 1 : tilesY;
    // Whole cycles only, and at least one: 3.7 becomes 3, and 1.9 becomes 1.
    const float wholeCycles = std::trunc(cycles);
    cycles = wholeCycles >= 2.0f ? wholeCycles : 1.0f;
    // Needs tilesY corrected first, so that the upper limit is at least 0.
    rowIndex = ClampSetting(rowIndex, 0, tilesY - 1);
    frameOverTime.SetScalar(ClampSetting(frameOverTime.GetScalar(), 0.0f, 1.0f));
}

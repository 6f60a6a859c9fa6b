#pragma once

// How textures are filtered anisotropically, as a quality level and the textures keep it; stored
// as int, and a number outside these filters as disabled.
enum AnisotropicFiltering : int
{
    kAnisoDisabled = 0,
    kAnisoPerTexture = 1,
    kAnisoForced = 2
};

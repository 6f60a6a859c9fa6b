#pragma once

// The colour spaces a player renders in. Stored as int, so other numbers pass and are kept.
enum ColorSpace : int
{
    kUninitializedColorSpace = -1,  // before the player settings exist
    kGammaColorSpace = 0,
    kLinearColorSpace = 1
};

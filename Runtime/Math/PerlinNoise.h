#pragma once

// Improved gradient noise over the reference permutation, evaluated in the plane z = 0. Mirrored
// about both axes (each coordinate is taken as its absolute value), 0 at every lattice point,
// period 256 along each axis; the raw range is about -0.69 to 0.79. Deterministic and without
// state, so safe on any thread. A coordinate that is not finite gives NaN.
float PerlinNoise2D(float x, float y);

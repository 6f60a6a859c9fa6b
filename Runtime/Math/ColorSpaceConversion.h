#pragma once

// The sRGB transfer curves on one channel, in single precision.

// Decoding: x / 12.92 up to 0.04045, the 2.4 power curve above (x^2.4 itself from 1 on, and for NaN).
float GammaToLinearSpace(float value);
// Encoding: 0 up to 0, x * 12.92 up to 0.0031308, then p = x^0.41666: p * 1.055 - 0.055 up to 1,
// p itself above 1 (and for NaN).
float LinearToGammaSpace(float value);

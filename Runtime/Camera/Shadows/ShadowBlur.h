#pragma once

#include "Runtime/Math/Vector4.h"

class RenderTexture;

// Screen-space soft shadows: one full-screen pass of eight rotated Poisson-disc taps over the
// collected shadow texture, spread by the light's softness and the screen size.

// The spread multiplier for the window size: (w / 640) * (h / 480), capped at 2, at least 1.
float CalculateShadowBlurScreenFactor(float windowWidth, float windowHeight);
// "_BlurOffsets" i of tap i for the radius and the texel size.
Vector4f CalculateShadowBlurOffset(int tap, float radius, float texelWidth, float texelHeight);
// "tamso_ShadowBlurParams": (0.2 / far, 4 * softnessFade / far, 0, 0).
Vector4f CalculateShadowBlurParams(float projectionFar, float softnessFade);

// Blurs the collected texture into a new temporary texture and releases the collected one;
// without either blur shader the collected texture is returned as it is.
RenderTexture* BlurScreenShadowMap(RenderTexture* collected, float projectionFar, float softness, float softnessFade);

#pragma once

#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"

class ParticleAnimator;
class ParticleEmitter;
class ParticleRenderer;

// The bodies of the legacy particle internal calls that are more than a forward.

// The larger of the value and 0 (NaN gives 0).
inline float LegacyNotNegative(float value)
{
    return value > 0.0f ? value : 0.0f;
}

std::vector<ScriptLegacyParticle> LegacyParticlesOf(ParticleEmitter& emitter);
void SetLegacyParticles(ParticleEmitter& emitter, const ScriptingArrayArg<ScriptLegacyParticle>& particles);
// The colour to bytes, angles to radians, energy and start energy the given energy.
void EmitLegacyParticle(ParticleEmitter& emitter, LegacyEmitArguments& arguments);

std::vector<ColorRGBAf> LegacyColorKeysOf(ParticleAnimator& animator);
// Null raises NullReferenceException, a count other than five TamsoException; the keys stay.
void SetLegacyColorKeys(ParticleAnimator& animator, const ScriptingArrayArg<ColorRGBAf>& keys);

std::vector<Rectf> LegacyUVTilesOf(ParticleRenderer& renderer);
// Null raises NullReferenceException and keeps the tiles.
void SetLegacyUVTiles(ParticleRenderer& renderer, const ScriptingArrayArg<Rectf>& tiles);

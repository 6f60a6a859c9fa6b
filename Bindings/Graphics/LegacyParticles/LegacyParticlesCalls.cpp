/*
 * Moves legacy particle data between script arrays and the native emitter, animator and renderer.
 * Getters return fresh vectors, so a script that edits the result must pass it back through the
 * matching setter to change anything. The colour-key and tile setters check their array before
 * they touch the component.
 */
#include "Bindings/Graphics/LegacyParticles/LegacyParticlesCalls.h"

#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"

std::vector<ScriptLegacyParticle> LegacyParticlesOf(ParticleEmitter& emitter)
{
    // The vector gets its full size first, because ReadParticles writes into existing elements and
    // does not grow it.
    std::vector<ScriptLegacyParticle> particles(emitter.GetParticleCount());
    emitter.ReadParticles(particles.data(), 0, static_cast<int>(particles.size()));
    return particles;
}

void SetLegacyParticles(ParticleEmitter& emitter, const ScriptingArrayArg<ScriptLegacyParticle>& particles)
{
    emitter.WriteParticles(particles.data(), static_cast<int>(particles.size()));
}

void EmitLegacyParticle(ParticleEmitter& emitter, LegacyEmitArguments& arguments)
{
    const ColorRGBAf& c = arguments.color;
    emitter.EmitOne(arguments.position, arguments.velocity, arguments.size, arguments.energy,
                    ColorRGBA32(LegacyColorByte(c.r), LegacyColorByte(c.g), LegacyColorByte(c.b), LegacyColorByte(c.a)),
                    arguments.rotation, arguments.angularVelocity);
}

std::vector<ColorRGBAf> LegacyColorKeysOf(ParticleAnimator& animator)
{
    // GetColorKeys receives no length, so the buffer must hold exactly kColorKeys entries.
    std::vector<ColorRGBAf> keys(ParticleAnimator::kColorKeys);
    animator.GetColorKeys(keys.data());
    return keys;
}

void SetLegacyColorKeys(ParticleAnimator& animator, const ScriptingArrayArg<ColorRGBAf>& keys)
{
    // Null is tested before the size, so a missing array and one of the wrong length raise
    // different exceptions.
    if (keys.IsNull())
        RaiseNullException("(null)");
    if (keys.size() != ParticleAnimator::kColorKeys)
        RaiseTamsoExceptionMessage(" Array needs to contain exactly 5 Colors for colorAnimation.");
    // No count is passed along, which is why the length had to be exact.
    animator.SetColorKeys(keys.data());
}

std::vector<Rectf> LegacyUVTilesOf(ParticleRenderer& renderer)
{
    const dynamic_array<Rectf>& tiles = renderer.GetUVTiles();
    return std::vector<Rectf>(tiles.begin(), tiles.end());
}

void SetLegacyUVTiles(ParticleRenderer& renderer, const ScriptingArrayArg<Rectf>& tiles)
{
    // Only null is refused; an empty array goes on with a count of 0.
    if (tiles.IsNull())
        RaiseNullException("(null)");
    renderer.SetUVTiles(tiles.data(), tiles.size());
}

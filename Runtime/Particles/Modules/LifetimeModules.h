#pragma once

#include <cmath>
#include <cstddef>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Particles/Curves/MinMaxCurve.h"
#include "Runtime/Particles/Curves/MinMaxGradient.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Particles/Data/ParticleRandom.h"

struct ParticleSystemRuntime;

// The modules that change a particle's colour, size and spin over its life or by its speed. Each
// of the three is one template over its input: the particle's normalized age (the over-lifetime
// module) or its speed mapped over `range` (x to y, units per second) to 0..1 (the by-speed
// module), and over the random stream its per-particle draws come from.

namespace ParticleModuleFlags
{
// The range of a by-speed module is shown as a pair of limits.
inline constexpr unsigned kRange = 0x200000;
}

// A particle's speed (of velocity + moduleVelocity) mapped over the range (x to y) to 0..1.
float NormalizedSpeed(const ParticleArrays& particles, size_t i, const Vector2f& range);

// The input of an over-lifetime module: the particle's normalized age. Nothing is serialized.
class ParticleAgeInput
{
public:
    float Input(const ParticleArrays& particles, size_t i) const { return NormalizedAge(particles, i); }

protected:
    template<class TransferFunction>
    void TransferInput(TransferFunction&)
    {
    }
};

// Which limit of a by-speed range gives way when the range is too narrow (under 0.001).
enum class ParticleRangeFix
{
    kLowerMinimum,  // the minimum is lowered to at most the maximum - 0.001
    kRaiseMaximum   // the maximum is raised to at least the minimum + 0.001
};

// The input of a by-speed module: the speed mapped over `range`, serialized after the value.
template<ParticleRangeFix fix>
class ParticleSpeedInput
{
public:
    float Input(const ParticleArrays& particles, size_t i) const { return NormalizedSpeed(particles, i, range); }
    void FixRange()
    {
        if constexpr (fix == ParticleRangeFix::kLowerMinimum)
            range.x = std::fmin(range.x, range.y - 0.001f);
        else
            range.y = std::fmax(range.y, range.x + 0.001f);
    }

    Vector2f range = Vector2f(0.0f, 1.0f);

protected:
    template<class TransferFunction>
    void TransferInput(TransferFunction& transfer)
    {
        transfer.Transfer(range, "range", ParticleModuleFlags::kRange);
    }
};

// What the six share: off by default, and serialized as "enabled", the value under its name,
// then the input.
template<class InputOf>
class ParticleInputModule : public ParticleSystemModule, public InputOf
{
public:
    ParticleInputModule() : ParticleSystemModule(false) {}

protected:
    template<class TransferFunction, class Value>
    void TransferValue(TransferFunction& transfer, Value& value, const char* name)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(value, name);
        this->TransferInput(transfer);
    }
};

// Tints the render colours of particles [from, to) by the gradient at their input.
template<class InputOf, ParticleRandomStream stream>
class ParticleColorModule : public ParticleInputModule<InputOf>
{
public:
    void Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t from, size_t to) const;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { this->TransferValue(transfer, gradient, "gradient"); }

    MinMaxGradient gradient;
};

// Scales the render sizes of particles [from, to) by the curve at their input (at least 0).
template<class InputOf, ParticleRandomStream stream>
class ParticleSizeModule : public ParticleInputModule<InputOf>
{
public:
    void Update(const ParticleArrays& particles, float* sizes, size_t from, size_t to) const;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { this->TransferValue(transfer, curve, "curve"); }

    MinMaxCurve curve;
};

// The curve is an angular velocity in radians per second: angularVelocity of particles
// [from, to) gains it at their input (while the particles carry angular velocities).
template<class InputOf, ParticleRandomStream stream>
class ParticleRotationModule : public ParticleInputModule<InputOf>
{
public:
    void Update(ParticleArrays& particles, size_t from, size_t to) const;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { this->TransferValue(transfer, curve, "curve"); }

    MinMaxCurve curve;
};

using ParticleSpeedInputLoweringMinimum = ParticleSpeedInput<ParticleRangeFix::kLowerMinimum>;
using ParticleSpeedInputRaisingMaximum = ParticleSpeedInput<ParticleRangeFix::kRaiseMaximum>;

class ColorModule final : public ParticleColorModule<ParticleAgeInput, kColorStream>
{
public:
    static const char* GetTypeString() { return "ColorModule"; }
};

class ColorBySpeedModule final : public ParticleColorModule<ParticleSpeedInputLoweringMinimum, kColorBySpeedStream>
{
public:
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
};

class SizeModule final : public ParticleSizeModule<ParticleAgeInput, kSizeStream>
{
public:
    static const char* GetTypeString() { return "SizeModule"; }
};

class SizeBySpeedModule final : public ParticleSizeModule<ParticleSpeedInputLoweringMinimum, kSizeBySpeedStream>
{
public:
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
};

class RotationModule final : public ParticleRotationModule<ParticleAgeInput, kRotationStream>
{
public:
    static const char* GetTypeString() { return "RotationModule"; }

    // The procedural form over every particle: rotation gains the start lifetime times the
    // curve's integral over the particle's normalized age (radians).
    void ApplyProcedural(ParticleArrays& particles) const;
};

class RotationBySpeedModule final : public ParticleRotationModule<ParticleSpeedInputRaisingMaximum, kRotationBySpeedStream>
{
public:
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
};

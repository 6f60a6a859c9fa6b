#pragma once

#include <cstddef>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleArrays;

// The modules that change a particle's colour, size and spin over its life or by its speed.
// The by-speed modules map the speed over `range` (x to y, units per second) to 0..1.

namespace ParticleModuleFlags
{
// The range of a by-speed module is shown as a pair of limits.
inline constexpr unsigned kRange = 0x200000;
}

// A particle's speed (of velocity + moduleVelocity) mapped over the range (x to y) to 0..1.
float NormalizedSpeed(const ParticleArrays& particles, size_t i, const Vector2f& range);

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorModule"; }

    // Tints the render colours of particles [from, to) by the gradient at their age.
    void Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t from, size_t to) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(gradient, "gradient");
    }

    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorBySpeedModule"; }

    // Tints the render colours of particles [from, to) by the gradient at their speed.
    void Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t from, size_t to) const;

    // The range's minimum is lowered to at most its maximum - 0.001.
    void FixRange();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range", ParticleModuleFlags::kRange);
    }

    MinMaxGradient gradient;
    Vector2f range = Vector2f(0.0f, 1.0f);
};

class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SizeModule"; }

    // Scales the render sizes of particles [from, to) by the curve at their age (at least 0).
    void Update(const ParticleArrays& particles, float* sizes, size_t from, size_t to) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
    }

    MinMaxCurve curve;
};

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    SizeBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SizeBySpeedModule"; }

    // Scales the render sizes of particles [from, to) by the curve at their speed (at least 0).
    void Update(const ParticleArrays& particles, float* sizes, size_t from, size_t to) const;

    // The range's minimum is lowered to at most its maximum - 0.001.
    void FixRange();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range", ParticleModuleFlags::kRange);
    }

    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
};

// The curve is an angular velocity in radians per second.
class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "RotationModule"; }

    // angularVelocity of particles [from, to) gains the curve at their age (while the particles
    // carry angular velocities).
    void Update(ParticleArrays& particles, size_t from, size_t to) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
    }

    MinMaxCurve curve;
};

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "RotationBySpeedModule"; }

    // angularVelocity of particles [from, to) gains the curve at their speed.
    void Update(ParticleArrays& particles, size_t from, size_t to) const;

    // The range's maximum is raised to at least its minimum + 0.001.
    void FixRange();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range", ParticleModuleFlags::kRange);
    }

    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
};

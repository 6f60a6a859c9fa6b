#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/Legacy/LegacyParticles.h"
#include "Runtime/Scene/Component.h"

// The companion of a legacy emitter that ages its particles and removes the dead, animates
// their colour through five keys, damps them, pushes them with a constant and a random force,
// turns their velocity about an axis, moves them, grows them and turns them; it can destroy its
// game object once the emitter is spent. Main thread only.
class ParticleAnimator : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(ParticleAnimator, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum { kColorKeys = 5 };
    enum AutodestructState : int
    {
        kAutodestructOff = 0,
        kAutodestructArmed = 1,
        kAutodestructHadParticles = 2
    };

    ParticleAnimator(MemLabelId label, ObjectCreationMode mode);
    ~ParticleAnimator() override;

    // The animator's generator's reset after level loads.
    static void InitializeClass();
    static void CleanupClass();
    static void ResetRandom();

    void AnimateParticles(ParticleArray& particles, LegacyParticleInfo& info, float deltaTime);
    bool IsReadyToDestroy(const LegacyParticleInfo& info) const;

    // Keys 0 (birth) to 4 (death) as floats 0..1, and from them, channels clamped and rounded.
    void GetColorKeys(ColorRGBAf keys[kColorKeys]) const;
    void SetColorKeys(const ColorRGBAf keys[kColorKeys]);
    bool GetAutodestruct() const { return m_Autodestruct != kAutodestructOff; }
    void SetAutodestruct(bool on) { m_Autodestruct = on ? kAutodestructArmed : kAutodestructOff; }
    AutodestructState GetAutodestructState() const { return static_cast<AutodestructState>(m_Autodestruct); }

    Vector3f worldRotationAxis = Vector3f::zero;  // radians per second about the axis, world space
    Vector3f localRotationAxis = Vector3f::zero;  // the same in the game object's space
    Vector3f rndForce = Vector3f::zero;           // random acceleration amplitude per axis
    Vector3f force = Vector3f::zero;              // units per second squared
    float damping = 1.0f;                         // share of the velocity kept per second
    float sizeGrow = 0.0f;                        // relative growth per second
    bool doesAnimateColor = true;
    bool stopSimulation = false;

private:
    void StepParticles(ParticleArray& particles, LegacyParticleInfo& info, float deltaTime);

    ColorRGBA32 m_ColorAnimation[kColorKeys];
    int m_Autodestruct = kAutodestructOff;
};

// c0 blended towards c1 by w of 255, two channels per word operation.
ColorRGBA32 BlendPackedColor(ColorRGBA32 c0, ColorRGBA32 c1, uint32_t w);

void RegisterParticleAnimatorClass();

/*
 * Turns the listener's and the voices' positions and velocities into plain factors for each voice:
 * distance gain, cone gain, pan and doppler. Update3D works out the listener's right axis once,
 * then walks the slots of m_Voices, using the vector helpers and ConeGain and writing the results
 * beside the voice's own volume and frequency, which stay untouched. Custom rolloff calls out of
 * the kit in the middle of the loop, so a voice has to be checked again before anything more is
 * written to it.
 */
#include <algorithm>
#include <cmath>

#include "Platform/AudioKit/System.h"

// The 3D part of System::Update: for every 3D channel, its distance attenuation (the rolloff
// callback for custom rolloff, asked here on the updating thread, so that the mixer never calls
// into the caller), cone, panning and doppler shift, handed to the mixer in the channel's slot.
namespace AudioKit
{
namespace
{
constexpr float kSpeedOfSound = 340.0F;

float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector Subtract(const Vector& a, const Vector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Length(const Vector& v)
{
    return std::sqrt(Dot(v, v));
}

// Expects towardListener to run from the source to the listener and distance to be its length.
// Cone angles are full widths, so the angle off the axis is doubled: with an inside angle of 90,
// an outside angle of 180 and an outside volume of 0.2, a listener 67.5 degrees off the axis gives
// 135, t = 0.5 and a gain of 0.6.
float ConeGain(const Voice& voice, const Vector& towardListener, float distance)
{
    if (voice.coneInsideAngle >= 360.0F || distance <= 0.0F)
        return 1.0F;
    const float orientationLength = Length(voice.coneOrientation);
    if (orientationLength <= 0.0F)
        return 1.0F;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const float cosine = std::clamp(Dot(voice.coneOrientation, towardListener) / (orientationLength * distance), -1.0F, 1.0F);
    const float angle = 2.0F * std::acos(cosine) * (180.0F / 3.14159265F);
    if (angle <= voice.coneInsideAngle)
        return 1.0F;
    // The second test also keeps an empty or inverted cone range away from the division below.
    if (angle >= voice.coneOutsideAngle || voice.coneOutsideAngle <= voice.coneInsideAngle)
        return voice.coneOutsideVolume;
    const float t = (angle - voice.coneInsideAngle) / (voice.coneOutsideAngle - voice.coneInsideAngle);
    return 1.0F + (voice.coneOutsideVolume - 1.0F) * t;
}
}

void System::Update3D()
{
    // Up (0,1,0) and forward (0,0,1) give (1,0,0). The vector is not normalised, so the pan below
    // divides by its length.
    const Vector right = Cross(m_Listener.up, m_Listener.forward);
    const float rightLength = Length(right);
    const float speed = kSpeedOfSound * m_DistanceFactor;
    for (size_t i = 0; i < m_Voices.size(); ++i)
    {
        Voice& voice = m_Voices[i];
        if (!voice.active || !voice.Is3D())
        {
            // Neutral values, so that a slot that leaves 3D does not keep the factors of its last
            // 3D update.
            voice.distanceGain = 1.0F;
            voice.coneGain = 1.0F;
            voice.pan3D = 0.0F;
            voice.doppler = 1.0F;
            continue;
        }
        const bool headRelative = (voice.mode & kMode3DHeadRelative) != 0;
        // A head-relative position is already an offset from the listener, so the listener's
        // position is left out.
        const Vector relative = headRelative ? voice.position3D : Subtract(voice.position3D, m_Listener.position);
        const float distance = Length(relative);
        voice.listenerDistance = distance;

        float gain = 1.0F;
        if ((voice.mode & kMode3DCustomRolloff) != 0)
        {
            // Remembered because the callback may end this playback and start another in the same
            // slot: the slot would be active again, but under a new generation, and the gain would
            // belong to the old one.
            const uint32_t generation = voice.generation;
            gain = m_RolloffCallback != nullptr ? m_RolloffCallback(Channel(this, static_cast<uint32_t>(i), generation), distance) : 1.0F;
            // The callback may have stopped the channel.
            if (!voice.active || voice.generation != generation)
                continue;
        }
        else
        {
            // The floor keeps the inverse formula from dividing zero by zero when both the minimum
            // distance and the rolloff scale are 0.
            const float minimum = std::max(voice.minDistance, 0.000001F);
            const float clamped = std::min(distance, voice.maxDistance);
            if ((voice.mode & kMode3DLinearRolloff) != 0)
            {
                // Minimum 10 and maximum 110 give 0.5 at distance 60. Nearer than the minimum the
                // result exceeds 1 and is cut by the clamp below.
                const float range = voice.maxDistance - voice.minDistance;
                gain = range <= 0.0F ? 1.0F : (voice.maxDistance - clamped) / range;
            }
            else if (clamped > minimum)
                gain = minimum / (minimum + m_RolloffScale * (clamped - minimum));
        }
        // clamp lets a NaN through, so a gain that is not finite, as a callback may return,
        // becomes silence.
        voice.distanceGain = std::isfinite(gain) ? std::clamp(gain, 0.0F, 1.0F) : 0.0F;
        voice.coneGain = ConeGain(voice, Subtract({0.0F, 0.0F, 0.0F}, relative), distance);

        float pan = 0.0F;
        if (distance > 0.000001F && rightLength > 0.000001F)
        {
            const Vector side = headRelative ? Vector{1.0F, 0.0F, 0.0F} : right;
            // The cosine between the source's direction and the right axis: an offset of (3,0,4)
            // with right (1,0,0) gives 3 / 5 = 0.6, which a spread of 90 then halves to 0.3.
            pan = Dot(relative, side) / (distance * (headRelative ? 1.0F : rightLength));
        }
        // A spread of 180 degrees fills both speakers alike; 360 turns the sound around.
        voice.pan3D = std::clamp(pan * (1.0F - voice.spread / 180.0F), -1.0F, 1.0F);

        float doppler = 1.0F;
        const float scale = m_DopplerScale * voice.dopplerLevel;
        if (scale > 0.0F && distance > 0.000001F)
        {
            // Points from listener to source, so a positive listener speed closes the gap and
            // raises the pitch, while a positive source speed widens it and lowers the pitch.
            const Vector direction{relative.x / distance, relative.y / distance, relative.z / distance};
            const float listenerSpeed = headRelative ? 0.0F : Dot(m_Listener.velocity, direction) * scale;
            const float sourceSpeed = Dot(voice.velocity3D, direction) * scale;
            // A source approaching at the speed of sound or faster would make this zero or
            // negative. At speed 340, an approach at 34 gives 340 / 306, about 1.11; one at 400
            // gives 340 / 3.4 = 100, cut to 10.
            const float denominator = std::max(speed + sourceSpeed, speed * 0.01F);
            doppler = std::clamp((speed + listenerSpeed) / denominator, 0.01F, 10.0F);
        }
        voice.doppler = doppler;
    }
}
}

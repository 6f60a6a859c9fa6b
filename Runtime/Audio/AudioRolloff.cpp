/*
 * Answers how loud a channel is at a given distance. The callback finds the source behind the
 * channel and asks it for a gain, which the source's rolloff mode, distances and curve decide; a
 * channel without a source gets 0.
 */
#include <algorithm>

#include "Runtime/Audio/AudioEnums.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"

// The distance gain the kit asks for: every kit sound uses the custom 3D rolloff, so each 3D
// channel's attenuation comes from the source that owns it.
namespace
{
constexpr float kSmallestDistance = 0.000001F;
}

float CalculateRolloffAttenuation(const AudioSource& source, float distance)
{
    const float minDistance = source.GetMinDistance();
    const float maxDistance = source.GetMaxDistance();
    float gain = 1.0F;
    switch (source.GetRolloffMode())
    {
    case kRolloffLogarithmic:
    {
        const AudioManager* manager = GetAudioManagerPtr();
        const float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0F;
        float d = distance;
        // Only the stretch beyond the minimum is scaled: minimum 1, distance 3 and scale 2 give d
        // = 5 and a gain of 0.2. At distance 0.5 the quotient of 2 is cut to 1 by the final clamp.
        if (minDistance < d && scale != 1.0F)
            d = minDistance + (d - minDistance) * scale;
        gain = minDistance / std::max(d, kSmallestDistance);
        break;
    }
    case kRolloffLinear:
    {
        const float range = maxDistance - minDistance;
        gain = range <= 0.0F ? 1.0F : (maxDistance - distance) / range;
        break;
    }
    case kRolloffCustom:
        gain = maxDistance > 0.0F ? source.GetRolloffCurve().Evaluate(distance / maxDistance) : 1.0F;
        break;
    default: break;
    }
    return std::clamp(gain, 0.0F, 1.0F);
}

float AudioSource::GetRolloffAttenuation(float distance) const
{
    return CalculateRolloffAttenuation(*this, distance);
}

float AudioRolloffCallback(AudioKit::Channel channel, float distance)
{
    const ListedAudioSource* source = GetSourceFromChannel(channel);
    return source != nullptr ? source->GetRolloffAttenuation(distance) : 0.0F;
}

#include "StoredClip.h"

#include <cfloat>
#include <cstring>
#include <initializer_list>

#include "Support/SerializeRoundTrip.h"

namespace
{
uint32_t StoredFloatWord(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

void StoredFloats(ByteWriter& out, std::initializer_list<float> values)
{
    for (float value : values)
        out.Float(value);
}

// Translation (base, base + 1, base + 2), identity rotation, unit scale.
void StoredXform(ByteWriter& out, float base)
{
    StoredFloats(out, {base, base + 1, base + 2, 0, 0, 0, 0, 1, 1, 1, 1, 1});
}

void StoredNoScript(ByteWriter& out)
{
    out.Int(0).Int(0);
}

void StoredHandPose(ByteWriter& out, float base)
{
    StoredXform(out, base);
    out.UInt(20);
    for (int i = 0; i < 20; ++i)
        out.Float(base + 0.01f * float(i));
    StoredFloats(out, {0.1f, 0.2f, 0.3f, 0.4f});
}
}

StoredClip::StoredClip()
{
    // Frame 0 with keys of both streamed curves, frame 1 with one of curve 0, the closing frame.
    streamWords = {StoredFloatWord(0.0f), 2,  0, StoredFloatWord(0), StoredFloatWord(0), StoredFloatWord(1), StoredFloatWord(0),
                   1,               StoredFloatWord(0), StoredFloatWord(0), StoredFloatWord(0), StoredFloatWord(2),
                   StoredFloatWord(1.0f), 1,  0, StoredFloatWord(0), StoredFloatWord(0), StoredFloatWord(-1), StoredFloatWord(1),
                   StoredFloatWord(FLT_MAX), 0};
}

std::vector<uint8_t> StoredClip::Bytes() const
{
    ByteWriter out;
    out.String(name);
    out.Int(animationType).Bool(false).Bool(true).Align();
    // One rotation curve of two keys, clamped, on "Hips"; no compressed curves.
    out.UInt(1).UInt(2);
    StoredFloats(out, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    StoredFloats(out, {1, 0, 0.70710677f, 0, 0.70710677f, 0, 0.5f, 0, 0, 0, 0.5f, 0, 0});
    out.Int(2).Int(2).String("Hips");
    out.UInt(0);
    // A position curve on "Hips" and a scale curve on "Hips/Spine".
    out.UInt(1).UInt(2);
    StoredFloats(out, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    StoredFloats(out, {1, 0, 1, 2, 0, 0, 2, 0, 0, 2});
    out.Int(2).Int(1).String("Hips");
    out.UInt(1).UInt(1);
    StoredFloats(out, {0.5f, 1, 1, 1, 0, 0, 0, 0, 0, 0});
    out.Int(2).Int(2).String("Hips/Spine");
    // A float curve on a light's intensity and an object curve on a sprite.
    out.UInt(1).UInt(2);
    StoredFloats(out, {0, 1, 0, 0, 1.2f, 0, 0, 0});
    out.Int(2).Int(0).String("m_Intensity").String("Lamp").Int(108);
    StoredNoScript(out);
    out.UInt(1).UInt(2);
    out.Float(0).Int(4000).Int(0).Float(0.5f).Int(4002).Int(0);
    out.String("m_Sprite").String("Body").Int(212);
    StoredNoScript(out);
    // Sample rate, wrap mode, bounds, the muscle clip's size.
    out.Float(30).Int(2);
    StoredFloats(out, {0, 1, 0, 0.5f, 1, 0.5f});
    out.UInt(muscleClipSize);

    // The muscle clip's pose change.
    StoredXform(out, 1);
    StoredFloats(out, {0, 1.5f, 2, 0, 1, 0.5f, 0.25f, 0});
    out.UInt(goalCount);
    for (uint32_t goal = 0; goal < goalCount; ++goal)
    {
        StoredXform(out, 10.0f * float(goal));
        StoredFloats(out, {0.5f, 0.25f});
    }
    StoredHandPose(out, 3);
    StoredHandPose(out, 4);
    out.UInt(52);
    for (int i = 0; i < 52; ++i)
        out.Float(0.02f * float(i));
    // Start, foot and motion transforms, average speed.
    for (float base : {5.0f, 6.0f, 7.0f, 8.0f, 9.0f})
        StoredXform(out, base);
    StoredFloats(out, {0.1f, 0, 1.2f, 0});
    // The clip: streamed, dense and constant parts, a float binding per curve.
    out.UInt(uint32_t(streamWords.size()));
    for (uint32_t word : streamWords)
        out.UInt(word);
    out.UInt(streamedCurveCount);
    out.Int(denseFrameCount).UInt(denseCurveCount).Float(30).Float(0);
    out.UInt(uint32_t(denseSamples.size()));
    for (float sample : denseSamples)
        out.Float(sample);
    out.UInt(uint32_t(constantValues.size()));
    for (float value : constantValues)
        out.Float(value);
    out.UInt(4);
    for (uint32_t curve = 0; curve < 4; ++curve)
        out.UInt(100 + curve).UInt(0).UInt(1).UInt(curve);
    // Times, offsets and speeds.
    StoredFloats(out, {startTime, stopTime, 0.5f, 0.1f, 0.2f, 0.3f});
    // Curve slots 0 to 3 take curves 0 to 3; stored entries past the capacity hold 7.
    out.UInt(indexCount);
    for (uint32_t slot = 0; slot < indexCount; ++slot)
        out.Int(slot < slotCurves.size() ? slotCurves[slot] : slot < 134 ? -1 : 7);
    out.UInt(deltaCount);
    for (uint32_t curve = 0; curve < deltaCount; ++curve)
        out.Float(float(curve)).Float(float(curve) + 0.5f);
    for (bool flag : {true, true, false, false, true, false, false, true, false, true})
        out.Bool(flag);
    out.Align();

    // The generic bindings (by default the second an object curve); one object in the object table.
    out.UInt(uint32_t(genericBindings.size()));
    for (const Binding& binding : genericBindings)
    {
        out.UInt(binding.path).UInt(binding.attribute);
        out.Int(binding.scriptFileID).Int(binding.scriptPathID);
        out.Byte(uint8_t(binding.classID & 0xFF)).Byte(uint8_t(binding.classID >> 8)).Byte(binding.customType).Byte(binding.isPPtrCurve);
    }
    out.UInt(1).Int(6000).Int(0);
    // Two events, in time order.
    out.UInt(2);
    out.Float(0.5f).String("Step").String("left").Int(0).Int(0).Float(1.5f).Int(3).Int(0);
    out.Float(1.2f).String("Land").String("").Int(0).Int(0).Float(0).Int(0).Int(1);
    return out.Bytes();
}

#pragma once

#include <cstdint>

#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
class SignalHistory;

// One of the system's channels: the playback a Channel handle stands for while its generation
// matches.
struct Voice
{
    uint32_t generation = 1;
    bool active = false;
    Sound* sound = nullptr;
    DSP* generator = nullptr;
    ChannelGroup* group = nullptr;
    void* userData = nullptr;

    bool paused = false;
    bool mute = false;
    float volume = 1.0F;
    float frequency = 44100.0F;
    float pan = 0.0F;
    int priority = 128;
    Mode mode = kMode2D | kModeLoopOff;

    // Frames of the sound played so far (a stream counts from the start of the playback).
    double position = 0.0;
    uint64_t startClock = 0;
    uint64_t endClock = 0;

    Vector position3D;
    Vector velocity3D;
    float minDistance = 1.0F;
    float maxDistance = 10000.0F;
    float coneInsideAngle = 360.0F;
    float coneOutsideAngle = 360.0F;
    float coneOutsideVolume = 1.0F;
    Vector coneOrientation{0.0F, 0.0F, 1.0F};
    float spread = 0.0F;
    float panLevel = 1.0F;
    float dopplerLevel = 1.0F;
    ChannelReverbProperties reverb;

    // Worked out by System::Update for 3D channels.
    float distanceGain = 1.0F;
    float coneGain = 1.0F;
    float pan3D = 0.0F;
    float doppler = 1.0F;
    float listenerDistance = 0.0F;

    // Gains the mixer reached at the end of the last block, ramped from at the next.
    float lastLeft = -1.0F;
    float lastRight = -1.0F;
    KitPtr<SignalHistory> history;

    bool Is3D() const { return (mode & kMode3D) != 0; }
};
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A clip in its stored form, written field by field as the file format lays it out: a humanoid
// clip with one curve of each kind, two events and a muscle clip with two streamed curves, one
// dense and one constant curve, a binding per curve, four curve slots, and two generic
// bindings with one object of the object table. The constant curves, the curve slots and the
// generic bindings can be set for other clips.
struct StoredClip
{
    std::string name = "Walk";
    int32_t animationType = 3;
    uint32_t muscleClipSize = 4096;
    // The stored counts of the goal array and the index array, and the elements after the
    // index array's capacity (their stored values 7).
    uint32_t goalCount = 4;
    uint32_t indexCount = 134;
    // Words of the key stream: two frames of keys and the closing frame.
    std::vector<uint32_t> streamWords;
    uint32_t streamedCurveCount = 2;
    int32_t denseFrameCount = 2;
    uint32_t denseCurveCount = 1; // denseSamples holds frames × curves
    std::vector<float> denseSamples = {0.25f, 0.75f};
    uint32_t deltaCount = 4;
    float startTime = 0.0f; // seconds
    float stopTime = 1.5f;
    std::vector<float> constantValues = {9.5f};
    // The curves of the first slots; the other slots of the capacity hold -1.
    std::vector<int32_t> slotCurves = {0, 1, 2, 3};
    struct Binding
    {
        uint32_t path = 0;
        uint32_t attribute = 0;
        int32_t scriptPathID = 0;
        uint16_t classID = 0;
        uint8_t customType = 0;
        uint8_t isPPtrCurve = 0;
        int32_t scriptFileID = 0; // stored before the path ID; read outside a serialized file as the script's instance ID
    };
    std::vector<Binding> genericBindings = {{0x1111, 0x2222, 0, 4, 0, 0}, {0x3333, 0x4444, 0, 212, 0, 1}};

    StoredClip();
    std::vector<uint8_t> Bytes() const;
};

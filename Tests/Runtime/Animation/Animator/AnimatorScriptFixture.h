/*
 * Supplies tests with controllers built from a list of state counts per state machine, plus the
 * layers and parameters that use them. Each state of each layer gets a clip of its own, all read
 * from the same stored bytes.
 */
#pragma once

#include <string>
#include <vector>

#include "AnimatorTestSupport.h"
#include "LogCapture.h"

// Animators over controllers of several layers and parameters, with the log captured.
class AnimatorScriptTest : public AnimatorTest
{
protected:
    // A controller of the state machines, layers and parameters given, whose clip slots all
    // play the given clip.
    AnimatorController& MakeLayeredController(const std::vector<uint32_t>& statesPerMachine, uint32_t motionSetCount,
                                              const std::vector<BuiltLayer>& layers, const std::vector<BuiltParameter>& parameters,
                                              const StoredClip& stored = CubeClip())
    {
        AnimatorController& controller = static_cast<AnimatorController&>(
            Track(*Object::Produce(ClassID(AnimatorController), 0, kMemBaseObject, kCreateObjectDefault)));
        controller.SetAsset(BuildLayeredController(controller.GetAllocator(), statesPerMachine, motionSetCount, layers, parameters), 0);
        AnimationClipList clips(kMemAnimation);
        for (const BuiltLayer& layer : layers)
        {
            // A layer whose state machine index is out of range adds no clips. Machines shared by
            // layers count once per layer: counts {2, 1} with layers on machines 0, 1 and 0 give 2
            // + 1 + 2 = 5 clips, Clip0 to Clip4.
            const uint32_t states = layer.stateMachine < statesPerMachine.size() ? statesPerMachine[layer.stateMachine] : 0;
            for (uint32_t s = 0; s < states; ++s)
            {
                AnimationClip& clip = MakeClip(("Clip" + std::to_string(clips.size())).c_str());
                ReadClipBytes(clip, stored.Bytes());
                clips.push_back(PPtr<AnimationClip>(&clip));
            }
        }
        controller.SetAnimationClips(clips);
        // Comes last, when both the asset and the clips are in place.
        controller.AwakeAfterLoad(kDidLoadFromDisk);
        return controller;
    }

    // A member, so it exists before SetUp and lasts for the whole test.
    LogCapture log;
};

#pragma once

#include <cstdint>
#include <vector>

namespace velmoro
{
struct ControllerConstant;
namespace memory
{
class Allocator;
}
}

// A controller block built in the allocator with the library's constructors: per layer one
// state machine of the given states, each playing one clip (clip IDs numbered from 0 over all
// layers), default state 0, one motion set, and the given parameters (float, IDs as given).
velmoro::ControllerConstant* BuildClipController(velmoro::memory::Allocator& allocator, const std::vector<uint32_t>& statesPerLayer,
                                                 const std::vector<uint32_t>& floatParameterIDs = {});

// A layer of a built controller: the state machine it plays and its motion set (non-zero for
// a layer synchronised to the state machine's owner); kNoStateMachine plays none.
struct BuiltLayer
{
    uint32_t stateMachine = 0;
    uint32_t motionSet = 0;
    uint32_t nameID = 0;
    float defaultWeight = 1.0f;
};

// A parameter of a built controller: its ID and type code (1 float, 3 int, 4 bool, 9 trigger).
struct BuiltParameter
{
    uint32_t id = 0;
    uint32_t type = 1;
};

// Per state machine the given number of states, state s with name ID 100 + s, path ID 200 + s
// and tag ID 300 + s, looping, each playing one clip per motion set (clip IDs numbered from 0
// over all states and sets); the layers and parameters given.
velmoro::ControllerConstant* BuildLayeredController(velmoro::memory::Allocator& allocator, const std::vector<uint32_t>& statesPerMachine,
                                                    uint32_t motionSetCount, const std::vector<BuiltLayer>& layers,
                                                    const std::vector<BuiltParameter>& parameters);

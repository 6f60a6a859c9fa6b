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

#pragma once

#include "Platform/AudioKit/Output.h"

namespace AudioKit
{
// The SDL2 audio devices: driver 0 is the system's default device, the others the devices SDL
// lists. The device's own thread pulls the mix block by block.
KitPtr<Output> CreateSDLOutput();
}

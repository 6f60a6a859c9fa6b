#pragma once

#include "Runtime/Utilities/dynamic_array.h"

class Camera;

// The bodies of the camera internal calls that are more than a forward.

// The render manager's on-screen cameras, then its off-screen ones, each in its order; empty
// without a render manager.
dynamic_array<Camera*> AllCamerasForScripts();

#pragma once

#include <cstddef>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/EngineString.h"

// Game controllers as joysticks: each frame copies every connected controller's axes and
// buttons into the input manager (controller i is joystick i + 1). Main thread only.
void LoadGameControllerFramework();
void PollGameControllers();
int GetControllerCount();
// "[extended,wired] joystick 1 by V"; "unknown" for an index without a controller.
void GetControllerName(int index, char* buffer, size_t size);
// The names of the connected controllers, the list emptied first.
typedef std::vector<EngineString, stl_allocator<EngineString, kMemString>> JoystickNameList;
void GetJoystickNames(JoystickNameList& names);
// Sets the keys "joystick <j> button <b>" and "joystick button <b>".
void SetControllerButton(int joystick, int button, bool pressed);
// Forgets the framework and every pause (tests and restarts).
void ResetGameControllers();

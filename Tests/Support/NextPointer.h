#pragma once

// The pointer a frame-case table sets for the next player frame, handed to the input manager
// before that frame as the device's input is. One pointer for the whole program.
namespace TestSupport
{
// The mouse position in screen pixels and whether button 0 is held.
void SetNextPointer(float x, float y, bool held);
// Hands the pointer last set to the input manager: the position, and button 0 pressed, held or
// released as it changed.
void ApplyNextPointer();
}

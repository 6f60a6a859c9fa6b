#pragma once

#include <string_view>

#include "Runtime/Utilities/EngineString.h"

// Key codes: keyboard keys up to 322, mouse buttons 323-329 ("mouse 0" to "mouse 6"), joystick
// buttons 330-569 (330 + 20 * joystick + button; joystick 0 is any joystick). 0 is no key.
enum
{
    kKeyCodeCount = 570,
    kFirstMouseButtonKey = 323,
    kFirstJoystickButtonKey = 330,
    kJoystickButtonKeysPerJoystick = 20,
    kJoystickButtonJoystickCount = 12
};

// Builds the code-to-name and name-to-code tables; later calls return at once.
void InitializeKeyNames();
// Frees both tables.
void CleanupKeyNames();

// The code of a name (case-sensitive); 0 for an unknown or empty name, or before initialization.
int StringToKey(std::string_view name);
// The name of a code; empty when the code has no name.
EngineString KeyToString(int key);

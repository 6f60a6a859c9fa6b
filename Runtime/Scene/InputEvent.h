#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"

// The keys held with an event, as bits of its modifiers. The record stores an int, so any set of
// bits passes and is kept.
enum EventModifiers : int
{
    kModifierNone = 0,
    kModifierShift = 1,
    kModifierControl = 2,
    kModifierAlt = 4,
    kModifierCommand = 8,
    kModifierNumeric = 16,
    kModifierCapsLock = 32,
    kModifierFunctionKey = 64
};

// The native record behind the managed GUI event. It owns its command name.
struct InputEvent
{
    static constexpr int kIgnore = 11;  // the type of a new event

    int type = kIgnore;
    Vector2f mousePosition{0.0f, 0.0f};
    Vector2f delta{0.0f, 0.0f};
    int button = 0;
    int modifiers = kModifierNone;  // EventModifiers bits
    float pressure = 0.0f;
    int clickCount = 0;
    uint16_t character = 0;
    uint16_t keyCode = 0;
    char* commandName = nullptr;

    InputEvent() = default;
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Replaces the command name with a copy of the text (none for null).
    void SetCommandName(const char* name);
};

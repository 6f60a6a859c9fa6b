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

// The GUI event types. An event record stores its type as int, so other numbers pass and are kept.
enum GUIEventType : int
{
    kGUIMouseDown = 0,
    kGUIMouseUp = 1,
    kGUIMouseMove = 2,
    kGUIMouseDrag = 3,
    kGUIKeyDown = 4,
    kGUIKeyUp = 5,
    kGUIScrollWheel = 6,
    kGUIRepaint = 7,
    kGUILayout = 8,
    kGUIDragUpdated = 9,
    kGUIDragPerform = 10,
    kGUIIgnore = 11,
    kGUIUsed = 12,
    kGUIValidateCommand = 13,
    kGUIExecuteCommand = 14,
    kGUIDragExited = 15
};

// The native record behind the managed GUI event. It owns its command name.
struct InputEvent
{
    int type = kGUIIgnore;  // GUIEventType; a new event is ignored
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

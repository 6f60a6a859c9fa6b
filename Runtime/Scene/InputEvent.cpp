/*
 * Copies a GUI event record field by field, except for the command name: each record keeps that in
 * a heap array of its own, so changing or destroying one event leaves another's name intact.
 */
#include "Runtime/Scene/InputEvent.h"

#include <cstring>

InputEvent::InputEvent(const InputEvent& other)
    : type(other.type), mousePosition(other.mousePosition), delta(other.delta), button(other.button),
      modifiers(other.modifiers), pressure(other.pressure), clickCount(other.clickCount),
      character(other.character), keyCode(other.keyCode)
{
    SetCommandName(other.commandName);
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    SetCommandName(other.commandName);
    return *this;
}

InputEvent::~InputEvent()
{
    delete[] commandName;
}

void InputEvent::SetCommandName(const char* name)
{
    char* copy = nullptr;
    if (name != nullptr)
    {
        const size_t size = std::strlen(name) + 1;
        copy = new char[size];
        std::memcpy(copy, name, size);
    }
    // Freed only once the copy exists, so the caller may pass this record's own commandName. Null
    // leaves the record without a name.
    delete[] commandName;
    commandName = copy;
}

#pragma once

#include "Classes/Input/InputCalls.h"

// The native half of the probe of TouchProbe.bindings.

inline int TouchIdOfEmptiedTable(int index)
{
    TouchRecord touch = {};
    CopyCountedTouch(index, 1, [](int, TouchRecord&) { return false; }, touch);
    return touch.fingerId;
}

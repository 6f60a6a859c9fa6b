#pragma once

#include "Runtime/Shaders/FastPropertyName.h"

// The number of a shader property name, registered when it is new.
inline int PropertyIndex(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

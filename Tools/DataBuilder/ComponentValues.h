#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "Tools/DataBuilder/BundleDescription.h"

class Object;

// Gives a serialized field of a native component the value of its description line, found by
// its key in the component's type tree: a field of one number (float, integer or bool), or a
// field made only of such numbers (a vector), one number per member in order. False, with the
// fault, for a key the component does not serialize, a field of another kind, or numbers that do
// not fit it.
bool SetComponentValue(Object& component, const BundleComponentValue& value, EngineString& fault);

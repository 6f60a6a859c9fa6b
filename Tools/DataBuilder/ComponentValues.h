#pragma once

#include <functional>
#include <string_view>

#include "Runtime/Utilities/EngineString.h"
#include "Tools/DataBuilder/BundleDescription.h"

class Object;

// Finds the object a reference names that is of the class (a class ID); null when there is none.
typedef std::function<Object*(std::string_view reference, int classID)> ObjectReferenceLookup;

// Gives a serialized field of a native component the value of its description line, found by
// its key in the component's type tree: a field of one number (float, integer or bool), a field
// made only of such numbers (a vector), one number per member in order, a string field the whole
// text, an object field (a persistent pointer) the object the lookup finds for the reference,
// which must be of the field's class, or an array of object fields one object for each of the
// references the value lists, separated by blanks. Fields outside the component's own memory
// (transferred through temporaries, or in parts it owns elsewhere) reach it through its bytes,
// written, changed and read back. False, with the fault, for a key the component does not
// serialize, a field of another kind, numbers that do not fit it, or a reference the lookup does
// not find (an empty lookup finds nothing).
bool SetComponentValue(Object& component, const BundleComponentValue& value, const ObjectReferenceLookup& lookup,
                       EngineString& fault);

// Whether the key names an object field (or an array of them) of the component, whose value is
// a reference (or references).
bool IsComponentReferenceField(Object& component, const EngineString& key);

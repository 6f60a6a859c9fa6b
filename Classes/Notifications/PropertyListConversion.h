#pragma once

#include <optional>

#include "Platform/Notifications/PropertyList.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"

// The message of a value that has no counterpart on the other side.
inline constexpr const char* kInvalidKeyValueType = "Invalid key/value type.";

// Property lists as scripts see them, through mscorlib: a dictionary becomes a
// System.Collections.Hashtable (string keys only), an array an ArrayList, data an ArrayList of
// boxed System.Byte, a date a System.DateTime of kind Utc whose ticks are its seconds since 2001
// times 10,000,000 plus those of 1 January 2001, a number a boxed Boolean, Double, Single, Int32
// or Int64 by its type code (null for any other code; null values are left out of their
// container). Scripts run in the calling thread's domain.
//
// False for an unsupported value or a key that is not a string anywhere inside: the caller
// raises kInvalidKeyValueType.
bool PropertyListToManaged(const PropertyList& value, ScriptingObjectPtr& result);

// The way back: an IDictionary (string keys, pairs converting to nothing left out), an IList
// whose first element is a System.Byte (data: every element must be one), any other IList, a
// string, a DateTime (its universal time), Int32, Int64 (the whole value), Single, Double or
// Boolean. Null gives nothing. False for anything else, a non-string key, or containers nested
// more than 64 deep (a container holding itself among them).
bool ManagedToPropertyList(ScriptingObjectPtr value, std::optional<PropertyList>& result);

// Ticks of 1 January 2001, 00:00.
inline constexpr int64_t kTicksAt2001 = 631139040000000000LL;

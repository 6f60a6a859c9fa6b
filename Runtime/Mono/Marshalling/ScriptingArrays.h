#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Runtime/Mono/Embedding/ScriptingHandles.h"

// Managed arrays through the runtime's accessors. Callers validate indexes themselves.
int GetScriptingArraySize(ScriptingArrayPtr array);  // 0 for null
int GetScriptingArrayLengthUnchecked(ScriptingArrayPtr array);
void* GetScriptingArrayElementAddress(ScriptingArrayPtr array, int index, int elementSize);
// The bytes one element takes in the array's storage.
int GetScriptingArrayElementSize(ScriptingArrayPtr array);
// The class of the array's elements; null for null.
ScriptingClassPtr GetScriptingArrayElementClass(ScriptingArrayPtr array);
// Rectangular arrays: the number of dimensions (1 for a vector; 0 for null) and the length of
// one of them (-1 outside 0 .. rank - 1).
int GetScriptingArrayRank(ScriptingArrayPtr array);
int GetScriptingArrayDimensionLength(ScriptingArrayPtr array, int dimension);
// Whether the elements are System.Single (float).
bool IsScriptingFloatArray(ScriptingArrayPtr array);
// The class of System.Single, for new float arrays.
ScriptingClassPtr GetScriptingFloatClass();
// Whether the elements are System.Int32 (int).
bool IsScriptingInt32Array(ScriptingArrayPtr array);
// The class of System.Int32, for new int arrays.
ScriptingClassPtr GetScriptingInt32Class();

template<class T>
T* GetScriptingArrayElements(ScriptingArrayPtr array)
{
    return static_cast<T*>(GetScriptingArrayElementAddress(array, 0, sizeof(T)));
}

ScriptingObjectPtr GetScriptingArrayObjectElement(ScriptingArrayPtr array, int index);
ScriptingStringPtr GetScriptingArrayStringElement(ScriptingArrayPtr array, int index);
ScriptingObjectPtr* GetScriptingArrayObjectElementPtr(ScriptingArrayPtr array, int index);
ScriptingStringPtr* GetScriptingArrayStringElementPtr(ScriptingArrayPtr array, int index);
void SetScriptingArrayObjectElement(ScriptingArrayPtr array, int index, ScriptingObjectPtr value);
void SetScriptingArrayStringElement(ScriptingArrayPtr array, int index, ScriptingStringPtr value);

// New zeroed arrays in the current domain. Null, with an error, for a null element class or a
// negative length; null too when the runtime cannot make one that long.
ScriptingArrayPtr CreateScriptingArray(ScriptingClassPtr elementClass, int length);
// Classes and array types found by name are cached until the assemblies change; a reload
// invalidates every such cache, and a cache entry of an older generation is looked up again.
unsigned GetScriptingClassCacheGeneration();
void InvalidateScriptingClassCaches();
ScriptingArrayPtr CreateScriptingArray2D(int length0, int length1, ScriptingClassPtr elementClass);
ScriptingArrayPtr CreateScriptingArray3D(int length0, int length1, int length2, ScriptingClassPtr elementClass);
// A System.String array, element i the managed string of text i.
ScriptingArrayPtr StringVectorToScriptingArray(const std::vector<std::string>& texts);

#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

// A managed float[] made once in the current domain and pinned, then lent again and again with the
// visible length a call needs, never more than it holds: code on threads that must not allocate
// managed memory (the audio kit's) hands it to scripts as their argument. The buffer is empty (it
// lends null) without the script manager, when the runtime's array length cannot be set, or when
// the array cannot be made.
class ScriptFloatBuffer
{
public:
    explicit ScriptFloatBuffer(int capacity);
    // Releases the pin.
    ~ScriptFloatBuffer();
    ScriptFloatBuffer(const ScriptFloatBuffer&) = delete;
    ScriptFloatBuffer& operator=(const ScriptFloatBuffer&) = delete;

    int GetCapacity() const { return m_Capacity; }
    // The array with its visible length set to length, clamped to 0 .. capacity; null when empty.
    ScriptingArrayPtr Lend(int length);
    // The visible length of the last loan; 0 when empty.
    int GetLength() const { return m_Length; }
    // The array's elements; null when empty.
    float* GetSamples() const;

private:
    ScriptingArrayPtr m_Array = nullptr;
    ScriptingGCHandle m_Handle = 0;
    int m_Capacity;
    int m_Length = 0;
};

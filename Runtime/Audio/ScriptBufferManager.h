#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

// The two managed float arrays every script audio callback shares, made once and pinned, so that
// no managed allocation happens on the audio kit's threads: the reader array of script PCM
// readers and the filter array of script audio filters. Each is handed out with its visible
// length set to what the call needs, never more than it holds. Reading callbacks of one kind run
// one at a time, so no lock guards either array.
class ScriptBufferManager
{
public:
    enum { kReaderCapacity = 4096 };

    // Makes both arrays in the current domain: the filter array holds filterCapacity floats.
    explicit ScriptBufferManager(int filterCapacity);
    // Releases both pins.
    ~ScriptBufferManager();
    ScriptBufferManager(const ScriptBufferManager&) = delete;
    ScriptBufferManager& operator=(const ScriptBufferManager&) = delete;

    // The array with its length set to length (clamped to the capacity); null when either array
    // could not be made.
    ScriptingArrayPtr GetPCMReadArray(int length);
    ScriptingArrayPtr GetDSPFilterArray(int length);
    int GetReaderCapacity() const { return m_ReaderCapacity; }
    int GetFilterCapacity() const { return m_FilterCapacity; }

private:
    struct PinnedArray
    {
        ScriptingArrayPtr array = nullptr;
        ScriptingGCHandle handle = 0;
        int length = 0;
    };
    static void Make(PinnedArray& pinned, int capacity);
    static ScriptingArrayPtr Lend(PinnedArray& pinned, int length, int capacity);

    PinnedArray m_Reader;
    PinnedArray m_Filter;
    int m_ReaderCapacity = kReaderCapacity;
    int m_FilterCapacity;
};

#pragma once

#include "Runtime/Mono/Marshalling/ScriptFloatBuffer.h"

// The two managed float arrays every script audio callback shares, made once and pinned, so that
// no managed allocation happens on the audio kit's threads: the reader array of script PCM
// readers and the filter array of script audio filters. Each is lent with its visible length set
// to what the call needs, never more than it holds. Reading callbacks of one kind run one at a
// time, so no lock guards either array.
class ScriptBufferManager
{
public:
    enum { kReaderCapacity = 4096 };

    // Makes both arrays in the current domain: the filter array holds filterCapacity floats.
    explicit ScriptBufferManager(int filterCapacity) : m_Reader(kReaderCapacity), m_Filter(filterCapacity) {}

    ScriptFloatBuffer& GetReader() { return m_Reader; }
    ScriptFloatBuffer& GetFilter() { return m_Filter; }

private:
    ScriptFloatBuffer m_Reader;
    ScriptFloatBuffer m_Filter;
};

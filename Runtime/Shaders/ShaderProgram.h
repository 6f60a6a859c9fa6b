#pragma once

#include <utility>

#include "Runtime/Allocator/OwnedVector.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace ShaderScript
{
// One compiled variant of a program: the device program with its parameters and channel
// bindings, and the vertex data channels it reads.
class SubProgram : public GpuSubProgram
{
public:
    SubProgram(GpuProgramPtr program, CreateGpuProgramOutput& output) : GpuSubProgram(std::move(program), output) {}

    // True when the device program exists, can run, and was not found too big for the device.
    bool IsValid() const { return GetGpuProgram() != nullptr && GetGpuProgram()->IsSupported() && !m_Unsupported; }
    // The device cannot run the program (more textures than it has units, for instance).
    void MarkUnsupported() { m_Unsupported = true; }

    int GetSourceChannels() const { return m_SourceChannels; }
    void SetSourceChannels(int channels) { m_SourceChannels = channels; }

private:
    int m_SourceChannels = 0;
    bool m_Unsupported = false;
};

// The variants of one program of a pass, each for a set of shader keywords; drawing uses the
// variant that best fits the active keywords. Shared with a threadable device, hence the
// reference count.
class Program : public ThreadSharedObject
{
public:
    explicit Program(int capacity);

    // Takes the variant (null is ignored). A variant whose device program is missing or cannot
    // run is destroyed and marks the program as having errors, unless every program is accepted
    // (a device that runs no programs).
    void AddSubProgram(OwnedPtr<SubProgram, kMemShader> subProgram, uint32_t keywordsLow, uint32_t keywordsHigh,
                       bool acceptEveryProgram = false);

    // The variant with the highest score against the active keywords K (the first on ties):
    // popcount(V & K) - 16 * popcount(V & ~K) for its keyword set V. Cached until K changes; null
    // without variants.
    SubProgram* GetMatchingSubProgram();

    // Has programs and none failed.
    bool IsValid() const { return m_HasPrograms && !m_HadErrors; }
    // The vertex data channels any variant reads; notes whether a variant uses a shadow keyword.
    int GetSourceChannels();
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }

    int GetSubProgramCount() const { return static_cast<int>(m_SubPrograms.size()); }
    SubProgram* GetSubProgram(int index) const { return m_SubPrograms[index].get(); }
    const ShaderKeywordSet& GetSubProgramKeywords(int index) const { return m_Keywords[index]; }

private:
    OwnedVector<SubProgram, kMemShader> m_SubPrograms;
    dynamic_array<ShaderKeywordSet> m_Keywords;
    ShaderKeywordSet m_CachedKeywords;
    int m_CachedIndex;
    bool m_HasPrograms;
    bool m_HadErrors;
    bool m_UsesShadowKeywords;
};
}

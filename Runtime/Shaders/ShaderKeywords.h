#pragma once

#include <cstdint>

// Shader keywords select among the variants of a GPU program. Each keyword name is given a small
// index once per process (at most 64, the built-in ones first), and keyword sets are 64-bit masks.
// Main thread only: the registry and the active set take no lock.

enum
{
    kMaxShaderKeywords = 64
};

// The built-in keywords, which always have these indices.
enum BuiltinShaderKeyword
{
    kKeywordSpot = 0,
    kKeywordDirectional,
    kKeywordDirectionalCookie,
    kKeywordPoint,
    kKeywordPointCookie,
    kKeywordShadowsOff,
    kKeywordShadowsDepth,
    kKeywordShadowsScreen,
    kKeywordShadowsCube,
    kKeywordShadowsSoft,
    kKeywordShadowsSplitSpheres,
    kKeywordShadowsNative,
    kKeywordLightmapOff,
    kKeywordLightmapOn,
    kKeywordDirLightmapOff,
    kKeywordDirLightmapOn,
    kKeywordVertexLightOn,
    kKeywordSoftParticlesOn,
    kKeywordHdrLightPrepassOn,
    kBuiltinShaderKeywordCount
};

// The index of a keyword name (exact, case-sensitive), registering it with the next free index on
// first request. When 64 names are registered, a new name returns 64 and is not registered.
int GetOrCreateShaderKeyword(const char* name);
// Creates the registry with the built-in keywords in index order; done by the first request.
void InitializeShaderKeywords();
// Destroys the registry; a later request builds a fresh one.
void CleanupShaderKeywords();

// 64 keyword bits kept as two words: index k is bit k of the low word for k < 32, bit k - 32 of the
// high word otherwise. Indices of 64 and more name no bit.
struct ShaderKeywordSet
{
    uint32_t low = 0;
    uint32_t high = 0;

    void Enable(int index)
    {
        low |= LowBit(index);
        high |= HighBit(index);
    }
    void Disable(int index)
    {
        low &= ~LowBit(index);
        high &= ~HighBit(index);
    }
    bool IsEnabled(int index) const { return ((low & LowBit(index)) | (high & HighBit(index))) != 0; }
    void Add(const ShaderKeywordSet& other)
    {
        low |= other.low;
        high |= other.high;
    }
    uint64_t GetMask() const { return (static_cast<uint64_t>(high) << 32) | low; }
    static ShaderKeywordSet FromMask(uint64_t mask)
    {
        return ShaderKeywordSet{static_cast<uint32_t>(mask), static_cast<uint32_t>(mask >> 32)};
    }

    bool operator==(const ShaderKeywordSet& other) const { return low == other.low && high == other.high; }
    bool operator!=(const ShaderKeywordSet& other) const { return !(*this == other); }

private:
    static uint32_t LowBit(int index) { return index >= 0 && index < 32 ? 1u << index : 0u; }
    static uint32_t HighBit(int index) { return index >= 32 && index < 64 ? 1u << (index - 32) : 0u; }
};

// The process-wide active keyword set, empty at start-up: light, shadow and lightmap selection and
// material pass set-up switch keywords in it; program variant choice reads it.
ShaderKeywordSet& GetActiveShaderKeywords();

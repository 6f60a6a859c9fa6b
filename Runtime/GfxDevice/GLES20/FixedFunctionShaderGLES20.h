#pragma once

#include "Runtime/GfxDevice/GLES20/FixedFunctionProgramKey.h"

class FixedFunctionProgramGLES20;

// Strict orderings of the three caches; each compares only the fields its stage reads.
struct FixedFunctionProgramKeyLess
{
    bool operator()(const FixedFunctionProgramKey& a, const FixedFunctionProgramKey& b) const;
};
struct FixedFunctionVertexKeyLess
{
    bool operator()(const FixedFunctionProgramKey& a, const FixedFunctionProgramKey& b) const;
};
struct FixedFunctionFragmentKeyLess
{
    bool operator()(const FixedFunctionProgramKey& a, const FixedFunctionProgramKey& b) const;
};

// The program that emulates the key's state, generated, compiled and linked on the first
// request and cached for the process (vertex and fragment shaders are cached apart, so keys
// that differ in one stage share the other). Null when a shader does not compile or the
// program does not link: the failure is logged once, remembered, and the pass is not drawn.
FixedFunctionProgramGLES20* GetFixedFunctionProgram(const FixedFunctionProgramKey& key);

// Deletes every cached shader and program and empties the caches (after a context loss, when
// the device goes, and at exit).
void ReleaseFixedFunctionProgramCaches();

#pragma once

#include <cstddef>

#include "Runtime/Utilities/EngineString.h"

enum FogMode : int;

namespace ShaderScript
{
// Gives a GLSL program fog by editing its two texts: the fog uniforms and varyings, the fog
// factor after the vertex text's gl_Position statement, and the fogged colour written at the end
// of the fragment main. The premultiplied form passes the fog colour premultiplied by the vertex
// (two varyings); the other form mixes per fragment. False when either text has nothing to patch
// onto, or the mode is not one of linear, exponential and exponential squared; the texts may
// then be partly edited.
bool PatchShaderForFog(EngineString& vertex, EngineString& fragment, FogMode fogMode, bool premultiplied);

// The number of a leading "#version" directive; 0 without one.
int GetGLSLVersion(const EngineString& text, size_t start);
// The first position after white space and preprocessor lines.
size_t SkipPreprocessorLines(const EngineString& text, size_t start);
// Past the next ';' and the line breaks after it; false when that leaves the text.
bool SkipPastStatement(const EngineString& text, size_t& position);
// Every occurrence from start on; the search goes on after each replacement.
void ReplaceAll(EngineString& text, const char* needle, const char* replacement, size_t start);
}

#pragma once

// GLSL programs may name fixed-function state with OpenGL-style uniforms ("gl_ModelViewMatrix")
// or with the "_gles" structure members of the generated fixed-function shaders. This table maps
// those names to the device's built-in shader parameter names.
enum
{
    kGlslBuiltinNameCount = 31
};

// The built-in parameter name for a GLSL uniform name (whole, case-sensitive match), or null.
const char* MapGlslBuiltinName(const char* glslName);

// Fills the table from the device's name tables. Runs once during static initialization;
// MapGlslBuiltinName also fills it on first use.
void InitGlslBuiltinNameMap();

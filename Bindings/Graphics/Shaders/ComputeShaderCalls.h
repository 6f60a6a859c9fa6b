#pragma once

#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class ComputeShader;
class Texture;
struct Vector4f;

// Hand-written bodies of the internal calls of Bindings/Graphics/Shaders/ComputeShader.bindings.

// Parameter names are turned into shader property names.
int FindComputeKernel(ComputeShader& shader, const ScriptingStringArg& name);
void SetComputeFloat(ComputeShader& shader, const ScriptingStringArg& name, float value);
void SetComputeInt(ComputeShader& shader, const ScriptingStringArg& name, int value);
void SetComputeVector(ComputeShader& shader, const ScriptingStringArg& name, const Vector4f& value);
void SetComputeFloats(ComputeShader& shader, const ScriptingStringArg& name, const ScriptingArrayArg<float>& values);
void SetComputeInts(ComputeShader& shader, const ScriptingStringArg& name, const ScriptingArrayArg<int>& values);
// A missing texture raises the empty null-reference exception.
void SetComputeTexture(ComputeShader& shader, int kernel, const ScriptingStringArg& name, const ScriptingObjectArg<Texture>& texture);
// A null buffer or one without a native buffer raises the empty null-reference exception.
void SetComputeBuffer(ComputeShader& shader, int kernel, const ScriptingStringArg& name, ScriptingObjectPtr buffer);

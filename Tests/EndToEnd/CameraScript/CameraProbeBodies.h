#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

namespace Tamso
{
class Material;
}

class ComputeShader;
class WindZone;
class RenderTexture;
class Texture;

// The native halves of CameraProbe.bindings.
std::string CameraCasesLogText();
void ClearCameraCasesLog();
int CameraCasesLogCount(std::string_view text);
Texture* NewCameraCaseTexture(int width, int height);
int CameraCaseReadPixel(RenderTexture* texture, int x, int y);
void LimitCameraCaseRenderTextureSize(int side);
void UseCameraCaseLinearColorSpace(bool linear);
Vector4f CameraCaseGlobalVector(const char* name);
Vector4f CameraCaseWindOn(WindZone* zone, const Vector3f& center, float time);

// A compute shader of two constant buffers, "Globals" (16 bytes: "speed" at 0, "count" at 4,
// "tint" at 12) and "Extra" (32 bytes: "tint" at 0, "speed" at 16, "weights" at 20), and two
// kernels: "CSMain" binds "Extra", the texture "Result", the input "Input" and the output
// "Output"; "CSClear" binds both buffers.
ComputeShader* NewCameraCaseComputeShader();
std::vector<int> CameraCaseComputeConstants(ComputeShader* shader);
int CameraCaseComputeDirtyMask(ComputeShader* shader);
int CameraCaseComputeTexture(ComputeShader* shader, int kernel);
int CameraCaseComputeBuffer(ComputeShader* shader, int kernel);
int CameraCaseTextureID(Texture* texture);
int CameraCaseComputeBufferID(ScriptingObjectPtr buffer);
int CameraCaseLiveComputeBuffers();
int CameraCaseGlobalBuffer(std::string_view name);
int CameraCaseMaterialBuffer(Tamso::Material* material, std::string_view name);

#pragma once

#include <string>
#include <string_view>

class Texture;

// The native halves of CameraProbe.bindings, and the step the test runs before each frame.
void SetNextPointer(float x, float y, bool held);
// Hands the pointer last set to the input manager: the position, and button 0 pressed, held or
// released as it changed.
void ApplyNextPointer();
std::string CameraCasesLogText();
void ClearCameraCasesLog();
int CameraCasesLogCount(std::string_view text);
Texture* NewCameraCaseTexture(int width, int height);

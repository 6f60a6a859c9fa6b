#pragma once

// The steps of the player's start-up and shut-down that belong to a subsystem, each run at its
// place in InitializeEngineGraphics and CleanupEngine.
namespace PlayerSubsystems
{
// The shader system: the default shader object exists before the first frame.
void InitializeShaders();
// The error shader and the shader layer's globals go.
void CleanupShaders();
}

#pragma once

#include <span>

#include "Runtime/Camera/CameraTypes.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Cubemap;
class RenderTexture;
namespace Tamso
{
class GameObject;
}

// The bodies of the camera internal calls that are more than a forward.

// The render manager's on-screen cameras, then its off-screen ones, each in its order; empty
// without a render manager.
dynamic_array<Camera*> AllCamerasForScripts();
// The render manager's current camera, or null.
Camera* CurrentCameraForScripts();
// A camera is set up for drawing from a script; null leaves no current camera and makes the back
// buffer the active target. Without a graphics device the camera only becomes current.
void SetupCurrentCameraForScripts(Camera* camera);
// The screen manager's size in pixels; 0 by 0 without one.
Vector2f ScreenSizeForScripts();

std::span<const float> CameraLayerCullDistances(const Camera& camera);
// Raises for a null array and for one that does not hold exactly one distance per layer; the
// camera then keeps its distances.
void SetCameraLayerCullDistances(Camera& camera, const ScriptingArrayArg<float>& distances);

// A null target logs "Cubemap must not be null" and renders nothing.
bool RenderCameraToCubemapTarget(Camera& camera, RenderTexture* cubemap, int faceMask);
bool RenderCameraToCubemapTexture(Camera& camera, Cubemap* cubemap, int faceMask);
void SetCameraTargetBuffer(Camera& camera, CameraRenderBuffer& color, CameraRenderBuffer& depth);
// One to four colour buffers; another count logs an error and keeps the target.
void SetCameraTargetBuffers(Camera& camera, const ScriptingArrayArg<CameraRenderBuffer>& colors, CameraRenderBuffer& depth);
// A null camera logs an error and changes nothing.
void CopyCameraFrom(Camera& camera, const Camera* other);
// Every object passes the camera's filter.
bool CameraIsFiltered(Camera& camera, const ScriptingObjectArg<Tamso::GameObject>& gameObject);

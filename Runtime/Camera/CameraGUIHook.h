#pragma once

class Camera;

// The screen GUI a camera draws over its image belongs to an area above the cameras, which
// installs its drawing here when its classes start (null: none).
using CameraGUILayerRenderer = void (*)(Camera& camera);
void SetCameraGUILayerRenderer(CameraGUILayerRenderer renderer);
CameraGUILayerRenderer GetCameraGUILayerRenderer();

// Draws the GUI layer of the camera's game object when it has an enabled one.
void RenderCameraGUILayer(Camera& camera);

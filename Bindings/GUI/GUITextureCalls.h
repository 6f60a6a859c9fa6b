#pragma once

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class Camera;
class GUIElement;
class GUIText;
class GUITexture;

// The bodies of the screen GUI element internal calls that are more than a forward.

// The camera's pixel rectangle; the whole render window for null.
Rectf GUIElementCameraRect(Camera* camera);
bool GUIElementHitTest(GUIElement& element, const Vector3f& screenPosition, const ScriptingObjectArg<Camera>& camera);
// A new managed RectOffset owning a copy of the border.
ScriptingObjectPtr GUITextureBorder(const GUITexture& texture);
// A null offset, or one without its record, raises the empty NullReferenceException.
void SetGUITextureBorder(GUITexture& texture, ScriptingObjectPtr border);
// The text's material, else the built-in "Font.mat"; the text's own instance of it, stored when
// it is new.
ScriptingObjectPtr GUITextMaterial(GUIText& text);

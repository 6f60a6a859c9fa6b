/*
 * Carries script calls on screen GUI elements to the engine and wraps the results as managed
 * objects. Hit tests resolve the camera to a pixel rectangle first. Borders cross by value through
 * a RectOffset record, so editing a returned border changes the texture only once it is assigned
 * back. Reading a text's material can also change the text.
 */
#include "Bindings/GUI/GUITextureCalls.h"

#include "Bindings/GUI/GUIStyleConversion.h"
#include "Runtime/BaseClasses/BuiltinResources.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/FieldTransfer/GUIStyleRecords.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Shaders/Material.h"

Rectf GUIElementCameraRect(Camera* camera)
{
    if (camera != nullptr)
        return camera->GetPixelRect();
    const RenderManager* const manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    // Only the window's size is used: one placed at (10, 20) and sized 800 by 600 gives (0, 0,
    // 800, 600).
    const Rectf& window = manager->GetWindowRect();
    return Rectf(0.0f, 0.0f, window.width, window.height);
}

bool GUIElementHitTest(GUIElement& element, const Vector3f& screenPosition, const ScriptingObjectArg<Camera>& camera)
{
    return element.HitTest(Vector2f(screenPosition.x, screenPosition.y), GUIElementCameraRect(camera));
}

ScriptingObjectPtr GUITextureBorder(const GUITexture& texture)
{
    const ScriptingObjectPtr border = ScriptingObjectNew(GetScriptingManager().GetCommonClasses().rectOffset);
    InitManagedRectOffset(border);
    // The record can be looked up only after the init call above; without one the lookup raises.
    RectOffset& record = RectOffsetOfManaged(border);
    texture.GetBorder(record.left, record.right, record.top, record.bottom);
    return border;
}

void SetGUITextureBorder(GUITexture& texture, ScriptingObjectPtr border)
{
    // A null object and a null record end in the same exception, before the texture is touched.
    const RectOffset* const record = border != nullptr ? ScriptingObjectRecord<RectOffset>(border) : nullptr;
    if (record == nullptr)
        RaiseNullExceptionEmpty();
    texture.SetBorder(record->left, record->right, record->top, record->bottom);
}

ScriptingObjectPtr GUITextMaterial(GUIText& text)
{
    Tamso::Material* material = text.GetMaterialReference();
    if (material == nullptr)
        material = static_cast<Tamso::Material*>(FindRegisteredBuiltinResource(ClassID(Material), "Font.mat"));
    Tamso::Material* const instance = Tamso::Material::InstantiateForOwner(material, &text);
    // Getting the same material back means there is nothing new to store.
    if (instance != material)
        text.SetMaterial(instance);
    return ScriptingObjectResult(instance);
}

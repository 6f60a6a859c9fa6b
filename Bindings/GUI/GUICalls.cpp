#include "Bindings/GUI/GUICalls.h"

#include <cstddef>
#include <utility>

#include "Bindings/GUI/GUIStyleConversion.h"
#include "Platform/DeviceInput/Clipboard.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
ScriptingStringPtr TooltipString(const UTF16String* tooltip)
{
    if (tooltip == nullptr || tooltip->GetLength() == 0)
        return nullptr;
    return AsScripting(mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(tooltip->GetText()),
                                             tooltip->GetLength()));
}
}

GUIState& GetScriptingGUIState()
{
    return GetGUIState();
}

ScriptingStringPtr GetGUITooltipForScripts()
{
    return TooltipString(GetGUIState().GetTooltip());
}

ScriptingStringPtr GetGUIMouseTooltipForScripts()
{
    return TooltipString(GetGUIState().GetMouseTooltip());
}

void SetGUITooltipFromScripts(const char* tooltip)
{
    GUIState& state = GetGUIState();
    const UTF16String text(tooltip);
    state.SetMouseTooltip(&text);
    state.SetKeyboardTooltip(&text);
}

void DoGUILabelForScripts(const Rectf& rect, ScriptingObjectPtr content, void* style)
{
    DoLabel(GetGUIState(), rect, GetTempGUIContentFromScripting(content), GUIStyleAt(style));
}

bool DoGUIButtonForScripts(const Rectf& rect, ScriptingObjectPtr content, void* style)
{
    return DoButton(GetGUIState(), rect, GetTempGUIContentFromScripting(content), GUIStyleAt(style));
}

bool DoGUIToggleForScripts(const Rectf& rect, int controlID, bool value, ScriptingObjectPtr content, void* style)
{
    return DoToggle(GetGUIState(), rect, controlID, value, GetTempGUIContentFromScripting(content), GUIStyleAt(style));
}

std::string GetGUINameOfFocusedControl()
{
    return GetGUIState().GetNameOfFocusedControl();
}

void DoGUIWindowForScripts(int id, Rectf& rect, ScriptingObjectPtr function, ScriptingObjectPtr title,
                           ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect, bool modal, Rectf& result)
{
    GUIWindowDef def;
    def.id = id;
    def.rect = rect;
    def.function = function;
    def.title = &GetTempGUIContentFromScripting(title);
    def.style = style;
    def.nativeStyle = ScriptingObjectRecord<const GUIStyle>(style);
    def.skin = skin;
    def.forceRect = forceRect;
    def.modal = modal;
    result = GUIWindowState::DoWindow(GetGUIState(), def);
}

void DragGUIWindowForScripts(const Rectf& dragRect)
{
    GUIWindowState::DragWindow(GetGUIState(), dragRect);
}

void BringGUIWindowToFront(int id)
{
    GetGUIState().GetOrCreateWindowState().BringWindowToFront(id);
}

void BringGUIWindowToBack(int id)
{
    GetGUIState().GetOrCreateWindowState().BringWindowToBack(id);
}

void FocusGUIWindow(int id)
{
    GUIState& state = GetGUIState();
    state.GetOrCreateWindowState().FocusWindow(state, id);
}

void BeginGUIWindowsForScripts()
{
    GUIState& state = GetGUIState();
    state.GetOrCreateWindowState().BeginWindows(state, false, true);
}

void EndGUIWindowsForScripts()
{
    GUIState& state = GetGUIState();
    state.GetOrCreateWindowState().EndWindows(state, true);
}

Rectf GetGUIWindowRectForScripts(int id)
{
    const GUIWindowState* const windows = GetGUIState().GetWindowState();
    return windows != nullptr ? windows->GetWindowRect(id) : Rectf(0.0F, 0.0F, 0.0F, 0.0F);
}

void MoveGUIWindowForScripts(int id, const Rectf& rect)
{
    if (GUIWindowState* const windows = GetGUIState().GetWindowState())
        windows->MoveWindow(id, rect);
}

Rectf GetGUIWindowsBoundsForScripts()
{
    const GUIWindowState* const windows = GetGUIState().GetWindowState();
    return windows != nullptr ? windows->GetWindowsBounds() : Rectf(0.0F, 0.0F, 0.0F, 0.0F);
}

void PushGUIClipForScripts(const Rectf& rect, const Vector2f& scrollOffset, const Vector2f& renderOffset, bool reset)
{
    GUIState& state = GetGUIState();
    state.GetClipState().Push(state.GetEvent(), rect, scrollOffset, renderOffset, reset);
}

void PopGUIClipForScripts()
{
    GUIState& state = GetGUIState();
    state.GetClipState().Pop(state.GetEvent());
}

void ReapplyGUIClipForScripts()
{
    GUIState& state = GetGUIState();
    state.GetClipState().Reapply(state.GetEvent());
}

Rectf GetGUIClipTopRect()
{
    return GetGUIState().GetClipState().GetTopRect();
}

Vector2f UnclipGUIPoint(const Vector2f& point)
{
    return GetGUIState().GetClipState().Unclip(point);
}

Vector2f ClipGUIPoint(const Vector2f& point)
{
    return GetGUIState().GetClipState().Clip(point);
}

const Matrix4x4f& GetGUIMatrixForScripts()
{
    return GetGUIState().GetClipState().GetMatrix();
}

void SetGUIMatrixForScripts(const Matrix4x4f& matrix)
{
    GUIState& state = GetGUIState();
    state.GetClipState().SetMatrix(state.GetEvent(), matrix);
}

ScriptingObjectPtr GetDefaultGUISkinForScripts(int)
{
    MonoBehaviour* const skin = GetBuiltinSkin(0);
    return skin != nullptr ? skin->GetInstance() : nullptr;
}

ScriptingObjectPtr GetBuiltinGUISkinForScripts(int skin)
{
    if (skin < 0 || skin > 2)
        return nullptr;
    MonoBehaviour* const builtin = GetBuiltinSkin(skin);
    return builtin != nullptr ? builtin->GetInstance() : nullptr;
}

ScriptingObjectPtr GetGUIBlendMaterialForScripts()
{
    return GetOrCreateScriptingWrapper(GetGUIClipMaterial());
}

ScriptingObjectPtr GetGUIBlitMaterialForScripts()
{
    return GetOrCreateScriptingWrapper(GetGUIBlitMaterial());
}

bool DrawTextureArgumentsLayoutMatches(ScriptingClassPtr klass)
{
    const std::pair<const char*, size_t> fields[] = {
        {"screenRect", offsetof(ScriptingDrawTextureArguments, screenRect)},
        {"texture", offsetof(ScriptingDrawTextureArguments, texture)},
        {"sourceRect", offsetof(ScriptingDrawTextureArguments, sourceRect)},
        {"leftBorder", offsetof(ScriptingDrawTextureArguments, leftBorder)},
        {"rightBorder", offsetof(ScriptingDrawTextureArguments, rightBorder)},
        {"topBorder", offsetof(ScriptingDrawTextureArguments, topBorder)},
        {"bottomBorder", offsetof(ScriptingDrawTextureArguments, bottomBorder)},
        {"color", offsetof(ScriptingDrawTextureArguments, color)},
        {"mat", offsetof(ScriptingDrawTextureArguments, material)}};
    const int base = GetScriptingClassFirstFieldOffset(klass);
    for (const auto& [name, offset] : fields)
    {
        if (GetScriptingFieldOffset(klass, name) - base != static_cast<int>(offset))
        {
            ErrorString(FormatString("InternalDrawTextureArguments.%s does not lie where the engine reads it", name).c_str());
            return false;
        }
    }
    return true;
}

namespace
{
// Unknown until the engine assembly is loaded; then decided once.
enum class RecordLayout
{
    kUnchecked,
    kMatches,
    kDiffers
};
RecordLayout s_DrawTextureLayout = RecordLayout::kUnchecked;
}

bool CheckDrawTextureArgumentsLayout()
{
    if (s_DrawTextureLayout == RecordLayout::kUnchecked)
    {
        const ScriptingClassPtr klass = FindScriptingBindingClass("TamsoEngine", "InternalDrawTextureArguments");
        if (klass == nullptr)
            return false;
        s_DrawTextureLayout = DrawTextureArgumentsLayoutMatches(klass) ? RecordLayout::kMatches : RecordLayout::kDiffers;
    }
    return s_DrawTextureLayout == RecordLayout::kMatches;
}

void DrawGUITextureForScripts(const ScriptingDrawTextureArguments& arguments)
{
    if (!CheckDrawTextureArgumentsLayout())
        return;
    Texture* const texture = ScriptingObjectToNative<Texture>(arguments.texture);
    if (texture == nullptr)
        return;
    DrawGUITexture({.screenRect = arguments.screenRect,
                    .texture = texture,
                    .sourceRect = arguments.sourceRect,
                    .leftBorder = arguments.leftBorder,
                    .rightBorder = arguments.rightBorder,
                    .topBorder = arguments.topBorder,
                    .bottomBorder = arguments.bottomBorder,
                    .color = arguments.color,
                    .material = ScriptingObjectToNative<Tamso::Material>(arguments.material)});
}

EngineString GetGUISystemCopyBuffer()
{
    return Clipboard::GetText();
}

void SetGUISystemCopyBuffer(const char* text)
{
    Clipboard::SetText(text);
}

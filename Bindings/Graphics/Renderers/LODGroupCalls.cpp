#include "Bindings/Graphics/Renderers/LODGroupCalls.h"

#include <algorithm>
#include <span>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Filters/LODGroup.h"
#include "Runtime/Filters/LODGroupManager.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr float kGradientTimeScale = 65535.0f;
constexpr float kGradientByteScale = 255.0f;

Gradient& GradientOfManaged(ScriptingObjectPtr managed)
{
    Gradient* const gradient = ScriptingObjectRecord<Gradient>(managed);
    if (gradient == nullptr)
        RaiseNullExceptionEmpty();
    return *gradient;
}

// The keys of a managed array laid out as Key, or false after the error for a null array or more
// than the gradient holds.
template<class Key>
bool ReadGradientKeys(ScriptingArrayPtr array, const char* kind, const char* kindLower, Key (&keys)[Gradient::kMaxKeys],
                      int& count)
{
    if (array == nullptr)
    {
        ErrorString(FormatString("SetKeys: Invalid input %sKey array", kind).c_str());
        return false;
    }
    count = GetScriptingArraySize(array);
    if (count > Gradient::kMaxKeys)
    {
        ErrorString(FormatString("Max number of %s keys is %d (given %d)", kindLower, Gradient::kMaxKeys, count).c_str());
        return false;
    }
    std::copy_n(GetScriptingArrayElements<Key>(array), count, keys);
    return true;
}
}

void SetLODsForScripts(LODGroup& group, const ScriptingArrayArg<ScriptingLOD>& lods)
{
    int count = static_cast<int>(lods.size());
    if (count > LODGroupManager::kMaximumLODLevels)
    {
        WarningString(FormatString("SetLODs: Attempting to set more then the maximum number of LODS (%i) clamping",
                                   LODGroupManager::kMaximumLODLevels)
                          .c_str());
        count = LODGroupManager::kMaximumLODLevels;
    }
    LODGroup::LODs levels;
    for (int i = 0; i < count; ++i)
    {
        const ScriptingLOD& source = lods[static_cast<size_t>(i)];
        const float height = std::clamp(source.screenRelativeHeight, 0.0f, 1.0f);
        if (i >= 1 && height >= levels.back().screenRelativeHeight)
        {
            ErrorString("SetLODs: Attempting to set LOD where the screen relative size is greater then or equal to a "
                        "higher detail LOD level.");
            return;
        }
        LOD level;
        level.screenRelativeHeight = height;
        const int renderers = GetScriptingArraySize(source.renderers);
        for (int j = 0; j < renderers; ++j)
        {
            const Renderer* const renderer =
                ScriptingObjectToNative<Renderer>(GetScriptingArrayObjectElement(source.renderers, j));
            level.renderers.push_back(LODRenderer{PPtr<Renderer>(renderer)});
        }
        levels.push_back(std::move(level));
    }
    group.SetLODs(levels);
    group.RecalculateBounds();
}

void InitGradientForScripts(ScriptingObjectPtr gradient)
{
    LabelledScriptRecord<Gradient, kMemDefault>::Give(gradient, TAMSO_NEW_OWNED(Gradient, kMemDefault)());
}

void CleanupGradientForScripts(ScriptingObjectPtr gradient)
{
    LabelledScriptRecord<Gradient, kMemDefault>::Release(gradient);
}

ColorRGBAf EvaluateGradientForScripts(ScriptingObjectPtr gradient, float time)
{
    const ColorRGBA32 color = GradientOfManaged(gradient).Evaluate(std::clamp(time, 0.0f, 1.0f));
    return ColorRGBAf(color.r / kGradientByteScale, color.g / kGradientByteScale, color.b / kGradientByteScale,
                      color.a / kGradientByteScale);
}

ScriptingArrayPtr GradientColorKeysForScripts(ScriptingObjectPtr gradient)
{
    const Gradient& native = GradientOfManaged(gradient);
    Gradient::ColorKey keys[Gradient::kMaxKeys];
    const int count = native.GetNumColorKeys();
    for (int i = 0; i < count; ++i)
    {
        const ColorRGBA32& key = native.GetKey(i);
        keys[i].color = ColorRGBAf(key.r / kGradientByteScale, key.g / kGradientByteScale, key.b / kGradientByteScale, 1.0f);
        keys[i].time = native.GetColorTime(i) / kGradientTimeScale;
    }
    return ScriptingValueArrayResult(std::span<const Gradient::ColorKey>(keys, static_cast<size_t>(count)), "TamsoEngine",
                                     "GradientColorKey");
}

ScriptingArrayPtr GradientAlphaKeysForScripts(ScriptingObjectPtr gradient)
{
    const Gradient& native = GradientOfManaged(gradient);
    Gradient::AlphaKey keys[Gradient::kMaxKeys];
    const int count = native.GetNumAlphaKeys();
    for (int i = 0; i < count; ++i)
    {
        keys[i].alpha = native.GetKey(i).a / kGradientByteScale;
        keys[i].time = native.GetAlphaTime(i) / kGradientTimeScale;
    }
    return ScriptingValueArrayResult(std::span<const Gradient::AlphaKey>(keys, static_cast<size_t>(count)), "TamsoEngine",
                                     "GradientAlphaKey");
}

void SetGradientColorKeysForScripts(ScriptingObjectPtr gradient, ScriptingArrayPtr keys)
{
    Gradient::ColorKey colors[Gradient::kMaxKeys];
    int count = 0;
    if (ReadGradientKeys(keys, "Color", "color", colors, count))
        GradientOfManaged(gradient).SetColorKeys(colors, count);
}

void SetGradientAlphaKeysForScripts(ScriptingObjectPtr gradient, ScriptingArrayPtr keys)
{
    Gradient::AlphaKey alphas[Gradient::kMaxKeys];
    int count = 0;
    if (ReadGradientKeys(keys, "Alpha", "alpha", alphas, count))
        GradientOfManaged(gradient).SetAlphaKeys(alphas, count);
}

void SetGradientKeysForScripts(ScriptingObjectPtr gradient, ScriptingArrayPtr colorKeys, ScriptingArrayPtr alphaKeys)
{
    Gradient::ColorKey colors[Gradient::kMaxKeys];
    Gradient::AlphaKey alphas[Gradient::kMaxKeys];
    int colorCount = 0, alphaCount = 0;
    if (ReadGradientKeys(colorKeys, "Color", "color", colors, colorCount) &&
        ReadGradientKeys(alphaKeys, "Alpha", "alpha", alphas, alphaCount))
        GradientOfManaged(gradient).SetKeys(colors, colorCount, alphas, alphaCount);
}

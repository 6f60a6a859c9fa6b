/*
 * Converts lightmaps, light probes and related render settings between managed and native form.
 * Lightmaps pass through a managed record class whose fields are found by name and then reached by
 * offset; probe data passes as flat arrays of floats. Setters check the length or the elements of
 * their arrays before changing native data, so a refused array leaves the old data in place. Most
 * lightmap calls tolerate missing settings: getters give a default and setters do nothing.
 */
#include "Bindings/Graphics/Lighting/RenderSettingsCalls.h"

#include <span>

#include "Runtime/Camera/Lighting/LightProbes.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/LightmapSettings.h"

namespace
{
// The managed record of one lightmap and its two texture fields.
struct LightmapDataClass
{
    // Null and -1 mean "not found", since 0 could not be told from a real offset.
    ScriptingClassPtr klass = nullptr;
    int lightmap = -1;
    int indirectLightmap = -1;

    // Must hold before either offset is used, because fields are read and written at raw positions
    // in the object.
    bool IsValid() const { return klass != nullptr && lightmap >= 0 && indirectLightmap >= 0; }
};

// Looks the class and offsets up anew on each call and keeps nothing between calls; callers test
// IsValid themselves.
LightmapDataClass FindLightmapDataClass()
{
    LightmapDataClass record;
    record.klass = FindScriptingBindingClass("TamsoEngine", "LightmapData");
    record.lightmap = GetScriptingFieldOffset(record.klass, "m_Lightmap");
    record.indirectLightmap = GetScriptingFieldOffset(record.klass, "m_IndirectLightmap");
    return record;
}
}

Tamso::Material* RenderSettingsSkyboxForScripts()
{
    return GetRenderSettings().GetSkyboxMaterial();
}

ScriptingArrayPtr LightmapsForScripts()
{
    // Two kinds of absence differ here: without the record class the result is null, without
    // lightmap settings it is an array of length 0.
    const LightmapDataClass record = FindLightmapDataClass();
    if (!record.IsValid())
        return nullptr;
    const LightmapSettings* const settings = GetLightmapSettings();
    const int count = settings != nullptr ? static_cast<int>(settings->GetLightmaps().size()) : 0;
    const ScriptingArrayPtr array = CreateScriptingArray(record.klass, count);
    for (int i = 0; i < count; ++i)
    {
        // With no settings the count is 0, so this dereference is not reached with a null pointer.
        const LightmapData& entry = settings->GetLightmaps()[static_cast<size_t>(i)];
        const ScriptingObjectPtr data = ScriptingObjectNew(record.klass);
        StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(data, record.lightmap),
                                ScriptingObjectResult(static_cast<Texture2D*>(entry.m_Lightmap)));
        StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(data, record.indirectLightmap),
                                ScriptingObjectResult(static_cast<Texture2D*>(entry.m_IndirectLightmap)));
        SetScriptingArrayObjectElement(array, i, data);
    }
    return array;
}

void SetLightmapsForScripts(ScriptingArrayPtr lightmaps)
{
    const int count = GetScriptingArraySize(lightmaps);
    // A full pass over the elements before anything is built: with a null at index 2, entries 0
    // and 1 are not applied either. It also runs ahead of the settings check, so a null element
    // raises even when there is nothing to store into.
    for (int i = 0; i < count; ++i)
    {
        if (GetScriptingArrayObjectElement(lightmaps, i) == nullptr)
            RaiseNullException("(null)");
    }
    LightmapSettings* const settings = GetLightmapSettings();
    const LightmapDataClass record = FindLightmapDataClass();
    if (settings == nullptr || !record.IsValid())
        return;
    dynamic_array<LightmapData> entries(kMemTempAlloc);
    // One entry per managed element at the same index, because an index into this list identifies
    // a lightmap.
    entries.resize_initialized(static_cast<size_t>(count), LightmapData());
    for (int i = 0; i < count; ++i)
    {
        const ScriptingObjectPtr data = GetScriptingArrayObjectElement(lightmaps, i);
        entries[i].m_Lightmap = ScriptingObjectToNative<Texture2D>(ScriptingFieldAt<ScriptingObjectPtr>(data, record.lightmap));
        entries[i].m_IndirectLightmap =
            ScriptingObjectToNative<Texture2D>(ScriptingFieldAt<ScriptingObjectPtr>(data, record.indirectLightmap));
    }
    // The whole list is handed over in one call, so an empty array sets a count of 0.
    settings->SetLightmaps(entries.data(), count);
}

LightmapsMode LightmapsModeForScripts()
{
    const LightmapSettings* const settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetLightmapsMode() : kSingleLightmaps;
}

void SetLightmapsModeForScripts(LightmapsMode mode)
{
    if (LightmapSettings* const settings = GetLightmapSettings())
        settings->SetLightmapsMode(mode);
}

ColorSpace BakedColorSpaceForScripts()
{
    const LightmapSettings* const settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetBakedColorSpace() : kGammaColorSpace;
}

LightProbes* LightmapLightProbesForScripts()
{
    return GetLightProbes();
}

void SetLightmapLightProbesForScripts(LightProbes* probes)
{
    if (LightmapSettings* const settings = GetLightmapSettings())
        settings->SetLightProbes(probes);
}

void InterpolatedLightProbeForScripts(ScriptingObjectPtr probes, const Vector3f& position,
                                      Renderer* renderer, const ScriptingArrayArg<float>& coefficients)
{
    // The native call gets a bare pointer and no length, so the array must hold exactly 9 * 3 = 27
    // floats. The length is tested before the probes object is resolved and is therefore the first
    // of the two errors to be raised.
    if (coefficients.size() != kLightProbeCoefficientCount)
        RaiseArgumentException("Coefficients array must have 9*3 elements");
    const LightProbes& self = *ScriptingObjectToNativeOrThrow<LightProbes>(probes);
    // The call needs somewhere to put the cell, weights and t; they are dropped afterwards, and
    // the script receives just the coefficients, written directly through the array's data
    // pointer.
    int cell = -1;
    float weights[4];
    float t = 0.0f;
    self.GetInterpolatedLightProbe(position, renderer, coefficients.data(), cell, weights, t);
}

ScriptingArrayPtr LightProbePositionsForScripts(const LightProbes& probes)
{
    // Stored positions are wrapped in LightProbeVector, so each is unpacked into a plain vector
    // before the array is made.
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    positions.reserve(probes.GetPositions().size());
    for (const LightProbeVector& position : probes.GetPositions())
        positions.push_back(position.Get());
    return ScriptingValueArrayResult(positions, "TamsoEngine", "Vector3");
}

ScriptingArrayPtr LightProbeCoefficientsForScripts(const LightProbes& probes)
{
    const auto& coefficients = probes.GetCoefficients();
    // An empty list has no element 0 to take the address of. Otherwise the records are viewed as
    // one run of floats, so two probes give 54; this relies on each record being 27 floats with no
    // padding.
    const float* const first = coefficients.empty() ? nullptr : coefficients[0].sh;
    return ScriptingValueArrayResult(std::span<const float>(first, coefficients.size() * kLightProbeCoefficientCount),
                                     "System", "Single");
}

void SetLightProbeCoefficientsForScripts(LightProbes& probes, const ScriptingArrayArg<float>& coefficients)
{
    // The probe count is fixed by the existing data: three probes take exactly 81 floats, and this
    // call cannot add or remove any. Widening to size_t first keeps the product out of int range.
    if (coefficients.size() != static_cast<size_t>(probes.GetProbeCount()) * kLightProbeCoefficientCount)
        RaiseArgumentException("Coefficients array must have probeCount*9*3 elements");
    // Reached with an empty array only when there are no probes, so there is nothing to write.
    if (coefficients.empty())
        return;
    // The count passed is in floats, not in probes.
    probes.SetCoefficients(coefficients.data(), static_cast<int>(coefficients.size()));
}

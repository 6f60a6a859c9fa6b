/*
 * Connects scripts to procedural materials, their textures and the system that generates them.
 * Input descriptions are built as managed objects by writing fields at offsets looked up by name,
 * so the managed class must keep those field names. Values are read and written by input name as
 * four floats, shared by the vector and colour calls. Calls that depend on the generation system
 * check for it first and do nothing, or return a default, without it.
 */
#include "Bindings/Graphics/Shaders/ProceduralMaterialCalls.h"

#include <algorithm>
#include <string>

#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The longest side of a block a script reads: far beyond any procedural output's, and short
// enough that the block's count of colours stays within an int.
constexpr int kMostProceduralBlockSide = 0x7FFF;

// The field offsets of the managed description, looked up once per call.
struct DescriptionFields
{
    // The strings must match the managed class's field names exactly; a field that is not found
    // shows up as a negative offset.
    explicit DescriptionFields(ScriptingClassPtr klass)
        : name(GetScriptingFieldOffset(klass, "name")),
          label(GetScriptingFieldOffset(klass, "label")),
          group(GetScriptingFieldOffset(klass, "group")),
          type(GetScriptingFieldOffset(klass, "type")),
          hasRange(GetScriptingFieldOffset(klass, "hasRange")),
          minimum(GetScriptingFieldOffset(klass, "minimum")),
          maximum(GetScriptingFieldOffset(klass, "maximum")),
          step(GetScriptingFieldOffset(klass, "step")),
          enumOptions(GetScriptingFieldOffset(klass, "enumOptions"))
    {
    }

    bool IsComplete() const
    {
        // One negative offset drags the minimum below zero, so a single missing field is enough to
        // fail the check.
        return std::min({name, label, group, type, hasRange, minimum, maximum, step, enumOptions}) >= 0;
    }

    int name, label, group, type, hasRange, minimum, maximum, step, enumOptions;
};

// Creates a managed string and stores it through StoreScriptingReference. Reference fields here
// take this route, while plain numbers and bools are assigned in place.
void StoreString(ScriptingObjectPtr object, int offset, const char* text)
{
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(object, offset),
                            reinterpret_cast<ScriptingObjectPtr>(CreateScriptingString(text)));
}

// Expects offsets that passed IsComplete, because the fields are written without further checks.
// Strings and options are copied into managed objects, so the description does not depend on the
// input afterwards.
ScriptingObjectPtr NewDescription(ScriptingClassPtr klass, const DescriptionFields& fields, const SubstanceInput& input)
{
    const ScriptingObjectPtr description = ScriptingObjectNew(klass);
    StoreString(description, fields.name, input.name.c_str());
    StoreString(description, fields.label, input.label.c_str());
    StoreString(description, fields.group, input.group.c_str());
    // The type given to ScriptingFieldAt sets how many bytes are written, so it has to match the
    // managed field: a 32-bit integer here, a bool and floats below.
    ScriptingFieldAt<int32_t>(description, fields.type) = input.type;
    // Only the range bit is exposed. The limits and step are copied even when it is clear, so a
    // script should look at hasRange before using them.
    ScriptingFieldAt<bool>(description, fields.hasRange) = (input.flags & kInputHasRange) != 0;
    ScriptingFieldAt<float>(description, fields.minimum) = input.minimum;
    ScriptingFieldAt<float>(description, fields.maximum) = input.maximum;
    ScriptingFieldAt<float>(description, fields.step) = input.step;
    // Only the item texts are passed on, in item order; an input without items gives an empty
    // array.
    std::vector<std::string> options;
    options.reserve(input.enumValues.size());
    for (const SubstanceEnumItem& item : input.enumValues)
        options.emplace_back(item.text.c_str());
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(description, fields.enumOptions),
                            reinterpret_cast<ScriptingObjectPtr>(StringVectorToScriptingArray(options)));
    return description;
}

// Builds the string from the argument's view, making an owned copy for the material calls that
// take a std::string.
std::string InputName(const ScriptingStringArg& name)
{
    return std::string(name.view());
}
}

ScriptingArrayPtr ProceduralPropertyDescriptions(ProceduralMaterial& material)
{
    const ScriptingClassPtr klass = GetScriptingManager().GetCommonClasses().proceduralPropertyDescription;
    const std::vector<SubstanceInput>& inputs = material.GetInputs();
    const DescriptionFields fields(klass);
    // If a field is missing the count drops to 0, and the script gets an empty array instead of
    // writes at a negative offset. The loop below uses the same count, so array and objects stay
    // in step.
    const int count = klass != nullptr && fields.IsComplete() ? static_cast<int>(inputs.size()) : 0;
    const ScriptingArrayPtr array = CreateScriptingArray(klass, count);
    for (int i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(array, i, NewDescription(klass, fields, inputs[static_cast<size_t>(i)]));
    return array;
}

Vector4f ProceduralVector(ProceduralMaterial& material, const ScriptingStringArg& name)
{
    // Left unset here: GetProceduralVector has to fill all four floats, for unknown names as well.
    float value[4];
    material.GetProceduralVector(InputName(name), value);
    return Vector4f(value[0], value[1], value[2], value[3]);
}

ColorRGBAf ProceduralColor(ProceduralMaterial& material, const ScriptingStringArg& name)
{
    float value[4];
    material.GetProceduralVector(InputName(name), value);
    // The same four floats as ProceduralVector, read as r, g, b, a with no conversion.
    return ColorRGBAf(value[0], value[1], value[2], value[3]);
}

void SetProceduralVector(ProceduralMaterial& material, const ScriptingStringArg& name, const Vector4f& value)
{
    const float components[4] = {value.x, value.y, value.z, value.w};
    material.SetProceduralVector(InputName(name), components);
}

void SetProceduralColor(ProceduralMaterial& material, const ScriptingStringArg& name, const ColorRGBAf& value)
{
    // Components map by position, so setting a colour and reading it as a vector gives x = r, y =
    // g, z = b, w = a.
    const float components[4] = {value.r, value.g, value.b, value.a};
    material.SetProceduralVector(InputName(name), components);
}

void RebuildProceduralTexturesImmediately(ProceduralMaterial& material)
{
    // Without the generation system the call returns quietly and the textures stay as they are.
    if (GetSubstanceSystemPtr() != nullptr)
        material.RebuildTexturesImmediately();
}

void StopProceduralRebuilds()
{
    // Clears requests on the shared system, so it affects pending work of other materials too.
    if (SubstanceSystem* const system = GetSubstanceSystemPtr())
        system->ClearPendingRequests();
}

SubstanceProcessorUsage ProceduralProcessorUsageOfSystem()
{
    const SubstanceSystem* const system = GetSubstanceSystemPtr();
    return system != nullptr ? system->GetProcessorUsage() : kSubstanceUsageAll;
}

void SetProceduralProcessorUsageOfSystem(SubstanceProcessorUsage usage)
{
    // Without a system the value is dropped, not kept for later; a following read still returns
    // kSubstanceUsageAll.
    if (SubstanceSystem* const system = GetSubstanceSystemPtr())
        system->SetProcessorUsage(usage);
}

void SetProceduralPreset(ProceduralMaterial& material, const ScriptingStringArg& preset)
{
    material.SetPreset(std::string(preset.view()));
}

std::vector<Texture*> ProceduralGeneratedTextures(ProceduralMaterial& material)
{
    const std::vector<ProceduralTexture*>& textures = material.GetTextures();
    // A vector of derived pointers does not convert to a vector of base pointers, so it is rebuilt
    // element by element. The result is a copy of the list, and changing it does not alter the
    // material's own.
    return std::vector<Texture*>(textures.begin(), textures.end());
}

void SetProceduralReadable(ProceduralMaterial& material, bool readable)
{
    // Read, changed and written back so that only the readable bit moves. Setting a bit already
    // set, or clearing a clear one, yields the same flags.
    const uint32_t flags = material.GetFlags();
    material.SetFlags(readable ? flags | kProceduralReadable : flags & ~uint32_t(kProceduralReadable));
}

ScriptingArrayPtr ProceduralTexturePixels32(ProceduralTexture& texture, int x, int y, int blockWidth, int blockHeight)
{
    // Zero and negative sizes become 1, so a request of 0 x -5 reads a single colour, and the
    // count below is at least 1.
    const int width = std::max(1, blockWidth);
    const int height = std::max(1, blockHeight);
    const ScriptingClassPtr color32 = GetScriptingManager().GetCommonClasses().color32;
    // Refused before the count is worked out, which would wrap.
    if (width > kMostProceduralBlockSide || height > kMostProceduralBlockSide)
    {
        // The sizes reported are the ones after clamping. The script still receives an array, an
        // empty one, so it need not test for null.
        ErrorStringObject(FormatString("GetPixels32: a block of %d x %d is larger than any procedural texture", width, height).c_str(),
                          &texture);
        return CreateScriptingArray(color32, 0);
    }
    // At the limit this is 32767 x 32767 = 1,073,676,289, below the int maximum of 2,147,483,647.
    // Sides of 65536 would need 2^32 colours, which does not fit.
    const ScriptingArrayPtr array = CreateScriptingArray(color32, width * height);
    // Pixels are written straight into the array's storage, so its length must be exactly the
    // width x height passed here; x and y go on unclamped.
    texture.GetPixels32(x, y, width, height, GetScriptingArrayElements<ColorRGBA32>(array));
    return array;
}

#pragma once

#include <cstdint>

#include "Runtime/Animation/Stored/ReferencingRecordSerializeTraits.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

// What each generic curve of a clip's muscle clip animates, as the animator's binding cache
// interprets it, and the objects that the clip's object-reference curves select.
struct GenericBinding
{
    uint32_t path = 0;       // identifier of the transform path
    uint32_t attribute = 0;  // identifier of the property
    PPtr<Object> script;     // the script of a script property, else null
    uint16_t classID = 0;    // class of the animated component
    uint8_t customType = 0;  // kind of special binding
    uint8_t isPPtrCurve = 0; // 1: the curve selects an object of pptrCurveMapping

    static const char* GetTypeString() { return "GenericBinding"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(script, "script");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(customType, "customType");
        transfer.Transfer(isPPtrCurve, "isPPtrCurve");
    }
};

// Twenty bytes in a stream, without padding.
template<>
struct SerializeTraits<GenericBinding> : ReferencingRecordSerializeTraits<GenericBinding, 20> {};

// The class of a transform binding, and the attributes of its position, rotation and scale.
inline constexpr uint16_t kBindingTransformClassID = 4;
inline constexpr uint32_t kBindingPositionAttribute = 1;
inline constexpr uint32_t kBindingRotationAttribute = 2;
inline constexpr uint32_t kBindingScaleAttribute = 3;

// Floats one binding animates: 4 for a rotation, 3 for a position or scale, 1 otherwise.
inline uint32_t BindingValueCount(const GenericBinding& binding)
{
    if (binding.classID == kBindingTransformClassID)
    {
        if (binding.attribute == kBindingRotationAttribute)
            return 4;
        if (binding.attribute == kBindingPositionAttribute || binding.attribute == kBindingScaleAttribute)
            return 3;
    }
    return 1;
}

struct AnimationClipBindingConstant
{
    dynamic_array<GenericBinding> genericBindings{kMemDynamicArray}; // one per generic curve
    dynamic_array<PPtr<Object>> pptrCurveMapping{kMemDynamicArray};

    // Empties both arrays and gives their memory back.
    void Clear()
    {
        genericBindings.clear_dealloc();
        pptrCurveMapping.clear_dealloc();
    }

    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(genericBindings, "genericBindings");
        transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
    }
};

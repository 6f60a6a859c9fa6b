#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Animation/Stored/ReferencingRecordSerializeTraits.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class MonoScript;

// The curves of a clip, each naming what it animates by the transform path relative to the
// animated object ("" for the object itself). The binding hash is the legacy curve binding's
// cache of the curve's identity: 0 until it is computed, copied with the curve, not stored.

// The local rotation (QuaternionCurve) or the local position or scale (Vector3Curve) of a
// transform.
template<class Curve>
struct TransformCurve
{
    EngineString path;
    Curve curve{kMemAnimation};
    uint32_t hash = 0;

    static const char* GetTypeString();
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
        transfer.Align();
    }
};

typedef TransformCurve<AnimationCurveQuat> QuaternionCurve;
typedef TransformCurve<AnimationCurveVec3> Vector3Curve;

template<>
inline const char* QuaternionCurve::GetTypeString()
{
    return "QuaternionCurve";
}

template<>
inline const char* Vector3Curve::GetTypeString()
{
    return "Vector3Curve";
}

// What a property curve animates: a property of a component, by the property's name, the
// component's class and, for a script component, its script. Stored after the curve.
struct PropertyBinding
{
    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    PPtr<MonoScript> script;

    template<class TransferFunction>
    void TransferAfterCurve(TransferFunction& transfer)
    {
        transfer.Transfer(attribute, "attribute");
        transfer.Align();
        transfer.Transfer(path, "path");
        transfer.Align();
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

// A float property.
struct FloatCurve : PropertyBinding
{
    AnimationCurve curve{kMemAnimation};
    uint32_t hash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        TransferAfterCurve(transfer);
    }
};

// A key of an object-reference curve: from its time on the property refers to the object.
struct PPtrKeyframe
{
    float time = 0.0f; // seconds
    PPtr<Object> value;

    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
};

// An object-reference property, keys in time order.
struct PPtrCurve : PropertyBinding
{
    dynamic_array<PPtrKeyframe> curve{kMemAnimation};

    static const char* GetTypeString() { return "PPtrCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        TransferAfterCurve(transfer);
    }
};

// A key takes its time and its reference.
template<>
struct SerializeTraits<PPtrKeyframe> : ReferencingRecordSerializeTraits<PPtrKeyframe, 12> {};

// The lists a clip keeps its curves and events in.
template<class T>
using AnimationVector = std::vector<T, stl_allocator<T, kMemAnimation, 16>>;
typedef AnimationVector<QuaternionCurve> QuaternionCurves;
typedef AnimationVector<Vector3Curve> Vector3Curves;
typedef AnimationVector<FloatCurve> FloatCurves;
typedef AnimationVector<PPtrCurve> PPtrCurves;

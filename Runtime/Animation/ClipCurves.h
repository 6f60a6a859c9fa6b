#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class MonoScript;

// The curves of a clip, each naming what it animates by the transform path relative to the
// animated object ("" for the object itself). The binding hash is the legacy curve binding's
// cache of the curve's identity: 0 until it is computed, copied with the curve, not stored.

// The local rotation of a transform.
struct QuaternionCurve
{
    EngineString path;
    AnimationCurveQuat curve{kMemAnimation};
    uint32_t hash = 0;

    static const char* GetTypeString() { return "QuaternionCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
        transfer.Align();
    }
};

// The local position or the local scale of a transform.
struct Vector3Curve
{
    EngineString path;
    AnimationCurveVec3 curve{kMemAnimation};
    uint32_t hash = 0;

    static const char* GetTypeString() { return "Vector3Curve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
        transfer.Align();
    }
};

// A float property of a component: the property's name, the component's class and, for a
// script component, its script.
struct FloatCurve
{
    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    AnimationCurve curve{kMemAnimation};
    uint32_t hash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Align();
        transfer.Transfer(path, "path");
        transfer.Align();
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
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

// An object-reference property of a component, keys in time order.
struct PPtrCurve
{
    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    dynamic_array<PPtrKeyframe> curve{kMemAnimation};

    static const char* GetTypeString() { return "PPtrCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Align();
        transfer.Transfer(path, "path");
        transfer.Align();
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

// A key takes at least its time and its reference in a stream.
template<>
struct SerializeTraits<PPtrKeyframe>
{
    static const char* GetTypeString() { return PPtrKeyframe::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumSize = 12;

    template<class TransferFunction>
    static void Transfer(PPtrKeyframe& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

// The lists a clip keeps its curves and events in.
template<class T>
using AnimationVector = std::vector<T, stl_allocator<T, kMemAnimation, 16>>;
typedef AnimationVector<QuaternionCurve> QuaternionCurves;
typedef AnimationVector<Vector3Curve> Vector3Curves;
typedef AnimationVector<FloatCurve> FloatCurves;
typedef AnimationVector<PPtrCurve> PPtrCurves;

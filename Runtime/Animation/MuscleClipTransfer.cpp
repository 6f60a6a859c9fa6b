/*
 * Reads a ClipMuscleConstant from a binary stream, writes it to one, or describes its layout as a
 * type tree, all through one set of templates, so the three share one field order. Each
 * TransferMuscleClip overload wraps its transfer and allocator in a BlobFields, and
 * TransferClipMuscleConstant walks the record through it, going down into poses, clip and value
 * arrays. BlobFields picks at compile time whether a step makes a node, writes or reads. The order
 * of the field calls is the stream layout, so moving a call changes the format.
 */
#include "Runtime/Animation/MuscleClipTransfer.h"

#include <cstdint>
#include <type_traits>

#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
using namespace velmoro;

// The fewest stream bytes of one element.
constexpr uint64_t kScalarBytes = 4;
// Two fields of 4 bytes, m_Start and m_Stop. A minimum must not exceed what an element really
// takes, or the check for bytes left would refuse good data.
constexpr uint64_t kValueDeltaBytes = 8;
// Four fields of 4 bytes: m_ID, m_TypeID, m_Type and m_Index.
constexpr uint64_t kValueConstantBytes = 16;
// An xform is three float4, 3 * 4 * 4 = 48 bytes, and the two weights add 8.
constexpr uint64_t kHumanGoalBytes = 56;

// The field kinds of a blob, for one transfer kind: the type tree gives every record, reference
// and array its node; the binary transfers store fields only, and counts before elements.
template<class TransferFunction>
class BlobFields
{
public:
    // Tested with if constexpr, so the branches not taken are not instantiated and a transfer kind
    // needs only the functions its own branch calls.
    static constexpr bool kDescribes = std::is_same_v<TransferFunction, GenerateTypeTree>;

    // Keeps references to both arguments, so it must not outlive them.
    BlobFields(TransferFunction& transfer, memory::Allocator& allocator) : m_Transfer(transfer), m_Allocator(allocator) {}

    void Version(int version) { m_Transfer.SetVersion(version); }
    void Align() { m_Transfer.Align(); }

    template<class T>
    void Scalar(T& value, const char* name)
    {
        m_Transfer.Transfer(value, name);
    }

    // For a binary transfer only the body runs, and its fields follow directly on the bytes before
    // them; name, type and data serve the type tree alone. There the body runs between begin and
    // end, so its fields become children of the record's node.
    template<class Body>
    void Record(const char* name, const char* type, void* data, Body&& body)
    {
        if constexpr (kDescribes)
        {
            m_Transfer.BeginTransfer(name, type, data, kNoTransferFlags);
            body();
            m_Transfer.EndTransfer();
        }
        else
        {
            body();
        }
    }

    void Float4(math::float4& value, const char* name)
    {
        Record(name, "float4", &value, [&] {
            Scalar(value.x, "x");
            Scalar(value.y, "y");
            Scalar(value.z, "z");
            Scalar(value.w, "w");
        });
    }

    void Xform(math::xform& value, const char* name)
    {
        Record(name, "xform", &value, [&] {
            Float4(value.t, "t");
            Float4(value.q, "q");
            Float4(value.s, "s");
        });
    }

    // An offset reference stores its target's fields. A null reference gets a new target from
    // create before a binary transfer; without memory the fields pass through a scratch target.
    template<class T, class Body>
    void Reference(const char* name, const char* type, OffsetPtr<T>& reference, T* (*create)(memory::Allocator&), Body&& body)
    {
        if constexpr (kDescribes)
        {
            // The description uses a default target and not the reference's own, so a null
            // reference gives the same nodes as one that is set.
            T target{};
            m_Transfer.BeginTransfer(name, "OffsetPtr", &reference, kNoTransferFlags);
            Record("data", type, &target, [&] { body(target); });
            m_Transfer.EndTransfer();
        }
        else
        {
            // Writing comes through here too: the stream has no mark for null, so a null reference
            // is filled first and stays filled in the constant afterwards.
            if (reference.IsNull())
                reference.Set(create(m_Allocator));
            // If create returned nothing, the body still runs. A read then takes the same bytes
            // and the later fields stay in step, and a write stores the default values.
            T scratch{};
            body(reference.IsNull() ? scratch : *reference);
        }
    }

    // An array of the blob: the count, then the elements, read into count new elements of the
    // allocator (none for 0). Each element takes at least elementBytes of the stream.
    template<class T, class Element>
    void Array(const char* name, uint32_t& count, OffsetPtr<T>& elements, uint64_t elementBytes, Element&& element)
    {
        if constexpr (kDescribes)
        {
            Sequence<T>(name, "vector", element);
        }
        else if constexpr (TransferFunction::IsWriting())
        {
            // A count without elements is written as 0, so the loop never touches a null pointer
            // and the stored count matches the elements behind it.
            uint32_t stored = elements.IsNull() ? 0 : count;
            m_Transfer.Transfer(stored, "size");
            T* const data = elements.Get();
            for (uint32_t i = 0; i < stored; ++i)
                element(data[i], "data");
        }
        else
        {
            uint32_t stored = 0;
            m_Transfer.Transfer(stored, "size");
            // Emptied before the check, so that an early return leaves count 0 with null elements
            // and no mix of old and new.
            count = 0;
            elements.Set(nullptr);
            // The product is 64 bits wide and cannot wrap: 4294967295 elements of 16 bytes ask for
            // 68719476720. The check comes before the allocation, so a damaged count does not turn
            // into a huge request.
            if (stored == 0 || !m_Transfer.CheckBytesLeft(stored * elementBytes))
                return;
            T* const data = memory::NewArray<T>(m_Allocator, stored, 4);
            T scratch{};
            // Without memory, the elements are read one after another into the scratch and
            // dropped. The stream still ends up at the next field, and the array stays empty.
            for (uint32_t i = 0; i < stored; ++i)
                element(data != nullptr ? data[i] : scratch, "data");
            if (data == nullptr)
                return;
            // Count and pointer are set together, once the elements have been read.
            count = stored;
            elements.Set(data);
        }
    }

    // An array of fixed capacity: the count, then the elements. Writing stores the capacity;
    // reading keeps what fits and passes over the rest.
    template<class T, size_t Capacity, class Element>
    void FixedArray(const char* name, T (&values)[Capacity], uint64_t elementBytes, Element&& element)
    {
        if constexpr (kDescribes)
        {
            Sequence<T>(name, "staticvector", element);
        }
        else if constexpr (TransferFunction::IsWriting())
        {
            // The capacity goes into the stream as an ordinary count, which lets a reader with
            // another capacity find the end of the array.
            uint32_t stored = Capacity;
            m_Transfer.Transfer(stored, "size");
            for (T& value : values)
                element(value, "data");
        }
        else
        {
            uint32_t stored = 0;
            m_Transfer.Transfer(stored, "size");
            // A refused count leaves the values as they were.
            if (!m_Transfer.CheckBytesLeft(stored * elementBytes))
                return;
            // With a capacity of 4 and 6 stored, elements 0 to 3 are kept and 4 and 5 go into the
            // surplus. With 2 stored, values 2 and 3 keep what they held before the read.
            for (uint32_t i = 0; i < stored; ++i)
            {
                T surplus{};
                element(i < Capacity ? values[i] : surplus, "data");
            }
        }
    }

    template<size_t Capacity>
    void FixedFloats(const char* name, float (&values)[Capacity])
    {
        // The capacity is deduced from the array, so changing its size in the record changes the
        // count written here.
        FixedArray(name, values, kScalarBytes, [this](float& value, const char* element) { Scalar(value, element); });
    }

private:
    // The node of a sequence: its "Array" with the size and one element described as "data".
    template<class T, class Element>
    void Sequence(const char* name, const char* type, Element& element)
    {
        // The size and the example are stand-alone locals: one described element speaks for the
        // whole sequence, and the real array is not looked at, even when it is empty or null.
        int32_t size = 0;
        T example{};
        m_Transfer.BeginTransfer(name, type, nullptr, kNoTransferFlags);
        m_Transfer.BeginArrayTransfer("Array", "Array", &size, kNoTransferFlags);
        element(example, "data");
        m_Transfer.EndArrayTransfer();
        m_Transfer.EndTransfer();
    }

    TransferFunction& m_Transfer;
    memory::Allocator& m_Allocator;
};

template<class Fields>
void TransferHumanGoal(Fields& fields, HumanGoal& goal, const char* name)
{
    fields.Record(name, "HumanGoal", &goal, [&] {
        fields.Xform(goal.m_X, "m_X");
        fields.Scalar(goal.m_WeightT, "m_WeightT");
        fields.Scalar(goal.m_WeightR, "m_WeightR");
    });
}

template<class Fields>
void TransferHandPose(Fields& fields, HandPose& pose, const char* name)
{
    fields.Record(name, "HandPose", &pose, [&] {
        fields.Xform(pose.m_GrabX, "m_GrabX");
        fields.FixedFloats("m_DoFArray", pose.m_DoFArray);
        fields.Scalar(pose.m_Override, "m_Override");
        fields.Scalar(pose.m_CloseOpen, "m_CloseOpen");
        fields.Scalar(pose.m_InOut, "m_InOut");
        fields.Scalar(pose.m_Grab, "m_Grab");
    });
}

template<class Fields>
void TransferHumanPose(Fields& fields, HumanPose& pose, const char* name)
{
    fields.Record(name, "HumanPose", &pose, [&] {
        fields.Xform(pose.m_RootX, "m_RootX");
        fields.Float4(pose.m_LookAtPosition, "m_LookAtPosition");
        fields.Float4(pose.m_LookAtWeight, "m_LookAtWeight");
        // The element name comes from FixedArray, which passes "data"; the goal's record takes it
        // as its node name.
        fields.FixedArray("m_GoalArray", pose.m_GoalArray, kHumanGoalBytes,
                          [&](HumanGoal& goal, const char* element) { TransferHumanGoal(fields, goal, element); });
        TransferHandPose(fields, pose.m_LeftHandPose, "m_LeftHandPose");
        TransferHandPose(fields, pose.m_RightHandPose, "m_RightHandPose");
        fields.FixedFloats("m_DoFArray", pose.m_DoFArray);
    });
}

template<class Fields>
void TransferValueArrayConstant(Fields& fields, ValueArrayConstant& constant)
{
    fields.Array("m_ValueArray", constant.m_Count, constant.m_ValueArray, kValueConstantBytes,
                 [&](ValueConstant& value, const char* element) {
                     fields.Record(element, "ValueConstant", &value, [&] {
                         fields.Scalar(value.m_ID, "m_ID");
                         fields.Scalar(value.m_TypeID, "m_TypeID");
                         // The enum travels as a uint32_t copy, so the stream holds 4 bytes
                         // whatever its underlying type. The copy is assigned back in every
                         // transfer kind, which changes nothing when writing.
                         uint32_t type = static_cast<uint32_t>(value.m_Type);
                         fields.Scalar(type, "m_Type");
                         value.m_Type = static_cast<ValueType>(type);
                         fields.Scalar(value.m_Index, "m_Index");
                     });
                 });
}

// Makes the target for a null m_Binding; a read then fills its count and values.
ValueArrayConstant* CreateEmptyValueArrayConstant(memory::Allocator& allocator)
{
    return memory::NewRecord<ValueArrayConstant>(allocator, 4);
}

template<class Fields>
void TransferClip(Fields& fields, Clip& clip)
{
    // The two element functions differ only in type: the streamed clip's data are 32-bit words,
    // the dense and constant clips hold floats.
    const auto word = [&](uint32_t& value, const char* element) { fields.Scalar(value, element); };
    const auto sample = [&](float& value, const char* element) { fields.Scalar(value, element); };
    StreamedClip& streamed = clip.m_StreamedClip;
    fields.Record("m_StreamedClip", "StreamedClip", &streamed, [&] {
        // dataSize counts words and not bytes, since Array multiplies it by kScalarBytes: a size
        // of 10 stands for 40 bytes.
        fields.Array("data", streamed.dataSize, streamed.data, kScalarBytes, word);
        fields.Scalar(streamed.curveCount, "curveCount");
    });
    DenseClip& dense = clip.m_DenseClip;
    fields.Record("m_DenseClip", "DenseClip", &dense, [&] {
        fields.Scalar(dense.m_FrameCount, "m_FrameCount");
        fields.Scalar(dense.m_CurveCount, "m_CurveCount");
        fields.Scalar(dense.m_SampleRate, "m_SampleRate");
        fields.Scalar(dense.m_BeginTime, "m_BeginTime");
        fields.Array("m_SampleArray", dense.m_SampleArraySize, dense.m_SampleArray, kScalarBytes, sample);
    });
    ConstantClip& constant = clip.m_ConstantClip;
    fields.Record("m_ConstantClip", "ConstantClip", &constant,
                  [&] { fields.Array("data", constant.dataSize, constant.data, kScalarBytes, sample); });
    // The binding is stored in place, as the last part of the clip, so its values follow the
    // constant clip's data directly.
    fields.Reference("m_Binding", "ValueArrayConstant", clip.m_Binding, &CreateEmptyValueArrayConstant,
                     [&](ValueArrayConstant& binding) { TransferValueArrayConstant(fields, binding); });
}

template<class Fields>
void TransferClipMuscleConstant(Fields& fields, ClipMuscleConstant& constant)
{
    fields.Record("m_MuscleClip", "ClipMuscleConstant", &constant, [&] {
        // Set inside the record's body, after its node has begun in the type tree.
        fields.Version(2);
        TransferHumanPose(fields, constant.m_DeltaPose, "m_DeltaPose");
        fields.Xform(constant.m_StartX, "m_StartX");
        fields.Xform(constant.m_LeftFootStartX, "m_LeftFootStartX");
        fields.Xform(constant.m_RightFootStartX, "m_RightFootStartX");
        fields.Xform(constant.m_MotionStartX, "m_MotionStartX");
        fields.Xform(constant.m_MotionStopX, "m_MotionStopX");
        fields.Float4(constant.m_AverageSpeed, "m_AverageSpeed");
        // The whole clip lies in the stream between m_AverageSpeed and m_StartTime, however long
        // its arrays are. Anything that stopped halfway through it would shift every field after
        // it.
        fields.Reference("m_Clip", "Clip", constant.m_Clip, &CreateClip, [&](Clip& clip) { TransferClip(fields, clip); });
        fields.Scalar(constant.m_StartTime, "m_StartTime");
        fields.Scalar(constant.m_StopTime, "m_StopTime");
        fields.Scalar(constant.m_OrientationOffsetY, "m_OrientationOffsetY");
        fields.Scalar(constant.m_Level, "m_Level");
        fields.Scalar(constant.m_CycleOffset, "m_CycleOffset");
        fields.Scalar(constant.m_AverageAngularSpeed, "m_AverageAngularSpeed");
        fields.FixedArray("m_IndexArray", constant.m_IndexArray, kScalarBytes,
                          [&](int32_t& index, const char* element) { fields.Scalar(index, element); });
        fields.Array("m_ValueArrayDelta", constant.m_ValueArrayDeltaCount, constant.m_ValueArrayDelta, kValueDeltaBytes,
                     [&](ValueDelta& delta, const char* element) {
                         fields.Record(element, "ValueDelta", &delta, [&] {
                             fields.Scalar(delta.m_Start, "m_Start");
                             fields.Scalar(delta.m_Stop, "m_Stop");
                         });
                     });
        fields.Scalar(constant.m_Mirror, "m_Mirror");
        fields.Scalar(constant.m_LoopTime, "m_LoopTime");
        fields.Scalar(constant.m_LoopBlend, "m_LoopBlend");
        fields.Scalar(constant.m_LoopBlendOrientation, "m_LoopBlendOrientation");
        fields.Scalar(constant.m_LoopBlendPositionY, "m_LoopBlendPositionY");
        fields.Scalar(constant.m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
        fields.Scalar(constant.m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
        fields.Scalar(constant.m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
        fields.Scalar(constant.m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
        fields.Scalar(constant.m_HeightFromFeet, "m_HeightFromFeet");
        // Readers and writers both align here, after the run of flags; leaving it out on one side
        // would displace whatever comes next.
        fields.Align();
    });
}

// The wrapper lives for one call and holds no state between transfers.
template<class TransferFunction>
void TransferWith(ClipMuscleConstant& constant, TransferFunction& transfer, memory::Allocator& allocator)
{
    BlobFields<TransferFunction> fields(transfer, allocator);
    TransferClipMuscleConstant(fields, constant);
}
}

void TransferMuscleClip(ClipMuscleConstant& constant, StreamedBinaryRead& transfer, memory::Allocator& allocator)
{
    TransferWith(constant, transfer, allocator);
}

// The constant is not const and an allocator is needed because writing fills null references.
void TransferMuscleClip(ClipMuscleConstant& constant, StreamedBinaryWrite& transfer, memory::Allocator& allocator)
{
    TransferWith(constant, transfer, allocator);
}

// The describing branches take nothing from the allocator; it is there only because BlobFields
// asks for one.
void TransferMuscleClip(ClipMuscleConstant& constant, GenerateTypeTree& transfer, memory::Allocator& allocator)
{
    TransferWith(constant, transfer, allocator);
}

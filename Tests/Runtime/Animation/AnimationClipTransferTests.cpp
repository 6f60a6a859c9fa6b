/*
 * Checks the stored form of an animation clip: the fields and flags its type tree lists, the bytes
 * it reads and writes, and the muscle clips it refuses. A StoredClip holds the values of a sample
 * clip and turns them into bytes; a test alters some values, reads the bytes into a clip, inspects
 * the parts and often writes the clip back to compare bytes. The muscle clip is the delicate part,
 * since its records and arrays live in an allocator owned by the clip, whose first block is sized
 * from a number in the stream. When that constant is damaged or its bindings do not fit its
 * curves, it is dropped together with the bindings while the rest of the clip stays loaded.
 */
#include <gtest/gtest.h>

#include <limits>

#include <cstring>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "LogCapture.h"
#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
using velmoro::ClipMuscleConstant;

class AnimationClipTransferTest : public AnimationClipTest
{
protected:
    // A clip read from the stored bytes.
    AnimationClip& Load(const StoredClip& stored, const char* name = "Loaded")
    {
        // The name given here lasts only until the read, which replaces it with the stored one,
        // \"Walk\". Log messages about a loaded clip therefore carry that name.
        AnimationClip& clip = NewClip(name);
        ReadClip(clip, stored.Bytes());
        return clip;
    }

    // Whether every record and array of the constant lies in one block of the clip's allocator.
    static bool InOneBlock(const AnimationClip& clip)
    {
        const ClipMuscleConstant* constant = clip.GetMuscleClip();
        // Just the head of the chain is looked at, so a constant spread over two blocks fails the
        // test.
        const velmoro::memory::ChainedBlock* block = clip.GetMuscleClipAllocator().GetHead();
        if (constant == nullptr || block == nullptr)
            return false;
        // Null counts as inside, because an array without entries holds no memory. For the others
        // the first byte is tested, and the end of the block is already outside.
        const auto inside = [block](const void* data) {
            const uint8_t* byte = static_cast<const uint8_t*>(data);
            return data == nullptr || (byte >= block->dataStart && byte < block->dataStart + block->capacity);
        };
        const velmoro::Clip& part = *constant->m_Clip;
        return inside(constant) && inside(&part) && inside(part.m_StreamedClip.data.Get()) &&
               inside(part.m_DenseClip.m_SampleArray.Get()) && inside(part.m_ConstantClip.data.Get()) &&
               inside(part.m_Binding.Get()) && inside(part.m_Binding->m_ValueArray.Get()) &&
               inside(constant->m_ValueArrayDelta.Get());
    }
};

TEST_F(AnimationClipTransferTest, TheTypeTreeListsTheStoredFieldsInOrderWithTheirFlags)
{
    AnimationClip& clip = NewClip();
    TypeTree tree;
    BuildObjectTypeTree(clip, tree);
    EXPECT_EQ(std::string(tree.m_Name.c_str()), "Base");
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "AnimationClip");
    EXPECT_EQ(tree.m_Version, 4);
    // The order matters as much as the names: the stored bytes carry the fields in this order
    // without naming them, so a field that is moved or inserted shifts what follows it.
    const std::vector<std::string> fields = {"m_Name",          "m_AnimationType",      "m_Compressed",
                                             "m_UseHighQualityCurve", "m_RotationCurves", "m_CompressedRotationCurves",
                                             "m_PositionCurves", "m_ScaleCurves",        "m_FloatCurves",
                                             "m_PPtrCurves",     "m_SampleRate",         "m_WrapMode",
                                             "m_Bounds",         "m_MuscleClipSize",     "m_MuscleClip",
                                             "m_ClipBindingConstant", "m_Events"};
    EXPECT_EQ(ChildNames(tree), fields);
    // The six curve lists and the events share the flag 1, and the two bools share 0x10. The loop
    // compares just the lowest five bits; the align flag has its own check after it.
    const struct
    {
        const char* field;
        TransferMetaFlags flags;
    } flags[] = {{"m_AnimationType", 0},    {"m_Compressed", 0x10},  {"m_UseHighQualityCurve", 0x10},
                 {"m_RotationCurves", 1},   {"m_CompressedRotationCurves", 1}, {"m_PositionCurves", 1},
                 {"m_ScaleCurves", 1},      {"m_FloatCurves", 1},    {"m_PPtrCurves", 1},
                 {"m_SampleRate", 0},       {"m_MuscleClipSize", 0}, {"m_MuscleClip", 0},
                 {"m_ClipBindingConstant", 0}, {"m_Events", 1}};
    for (const auto& entry : flags)
        EXPECT_EQ(TypeTree::FindByPath(tree, entry.field)->m_MetaFlags & 0x1F, entry.flags) << entry.field;
    // The two bools take one byte each. Aligning after the second brings the next field, the first
    // curve list, back to a multiple of four.
    EXPECT_TRUE(TypeTree::FindByPath(tree, "m_UseHighQualityCurve")->m_MetaFlags & kMetaFlagAlignBytes);

    // A list is described by a node called Array whose child data stands for one entry, so a path
    // passes through Array.data each time it enters a list.
    EXPECT_TRUE(HasTypes(tree, {{"m_RotationCurves", "vector"},
                                {"m_RotationCurves.Array.data", "QuaternionCurve"},
                                {"m_RotationCurves.Array.data.curve", "AnimationCurve"},
                                {"m_RotationCurves.Array.data.curve.m_Curve.Array.data.value", "Quaternionf"},
                                {"m_RotationCurves.Array.data.path", "string"},
                                {"m_CompressedRotationCurves.Array.data", "CompressedAnimationCurve"},
                                {"m_CompressedRotationCurves.Array.data.m_Times", "PackedBitVector"},
                                {"m_PositionCurves.Array.data.curve.m_Curve.Array.data.inSlope", "Vector3f"},
                                {"m_FloatCurves.Array.data.script", "PPtr<MonoScript>"},
                                {"m_PPtrCurves.Array.data.curve.Array.data", "PPtrKeyframe"},
                                {"m_PPtrCurves.Array.data.curve.Array.data.value", "PPtr<Object>"},
                                {"m_Bounds", "AABB"},
                                {"m_MuscleClipSize", "unsigned int"},
                                {"m_MuscleClip", "ClipMuscleConstant"},
                                {"m_ClipBindingConstant", "AnimationClipBindingConstant"},
                                {"m_ClipBindingConstant.genericBindings.Array.data", "GenericBinding"},
                                {"m_ClipBindingConstant.genericBindings.Array.data.classID", "UInt16"},
                                {"m_ClipBindingConstant.genericBindings.Array.data.customType", "UInt8"},
                                {"m_ClipBindingConstant.pptrCurveMapping.Array.data", "PPtr<Object>"},
                                {"m_Events.Array.data", "AnimationEvent"},
                                {"m_Events.Array.data.objectReferenceParameter", "PPtr<Object>"}}));
    EXPECT_EQ(ChildNames(*TypeTree::FindByPath(tree, "m_FloatCurves.Array.data")),
              (std::vector<std::string>{"curve", "attribute", "path", "classID", "script"}));
    EXPECT_EQ(ChildNames(*TypeTree::FindByPath(tree, "m_Events.Array.data")),
              (std::vector<std::string>{"time", "functionName", "data", "objectReferenceParameter", "floatParameter",
                                        "intParameter", "messageOptions"}));
}

TEST_F(AnimationClipTransferTest, TheMuscleClipTypeTreeHasItsTwentySixFieldsAndTheRecordsBelow)
{
    AnimationClip& clip = NewClip();
    TypeTree tree;
    BuildObjectTypeTree(clip, tree);
    // A reference into the tree above, which must therefore outlive it. The paths used from here
    // on start at the muscle clip.
    const TypeTree& muscle = *TypeTree::FindByPath(tree, "m_MuscleClip");
    EXPECT_EQ(muscle.m_Version, 2);
    // Twenty-six names in stored order. The ten bools stand together at the end, which is why one
    // alignment after the last of them is enough.
    const std::vector<std::string> fields = {
        "m_DeltaPose",           "m_StartX",           "m_LeftFootStartX",     "m_RightFootStartX",
        "m_MotionStartX",        "m_MotionStopX",      "m_AverageSpeed",       "m_Clip",
        "m_StartTime",           "m_StopTime",         "m_OrientationOffsetY", "m_Level",
        "m_CycleOffset",         "m_AverageAngularSpeed", "m_IndexArray",      "m_ValueArrayDelta",
        "m_Mirror",              "m_LoopTime",         "m_LoopBlend",          "m_LoopBlendOrientation",
        "m_LoopBlendPositionY",  "m_LoopBlendPositionXZ", "m_KeepOriginalOrientation", "m_KeepOriginalPositionY",
        "m_KeepOriginalPositionXZ", "m_HeightFromFeet"};
    EXPECT_EQ(ChildNames(muscle), fields);
    // Ten bools take ten bytes, so two bytes of padding follow before the next field.
    EXPECT_TRUE(TypeTree::FindByPath(muscle, "m_HeightFromFeet")->m_MetaFlags & kMetaFlagAlignBytes);
    // The type names tell two kinds of array apart: a staticvector has a fixed capacity inside its
    // record, as m_IndexArray does, while a vector such as m_ValueArrayDelta is stored apart and
    // may be null. An OffsetPtr adds one more level, also called data, around the record it points
    // to.
    EXPECT_TRUE(HasTypes(muscle, {{"m_DeltaPose", "HumanPose"},
                                  {"m_DeltaPose.m_RootX", "xform"},
                                  {"m_DeltaPose.m_RootX.q", "float4"},
                                  {"m_DeltaPose.m_RootX.q.w", "float"},
                                  {"m_DeltaPose.m_GoalArray", "staticvector"},
                                  {"m_DeltaPose.m_GoalArray.Array.data", "HumanGoal"},
                                  {"m_DeltaPose.m_GoalArray.Array.data.m_WeightR", "float"},
                                  {"m_DeltaPose.m_LeftHandPose", "HandPose"},
                                  {"m_DeltaPose.m_LeftHandPose.m_DoFArray", "staticvector"},
                                  {"m_DeltaPose.m_RightHandPose.m_Grab", "float"},
                                  {"m_DeltaPose.m_DoFArray.Array.data", "float"},
                                  {"m_AverageSpeed", "float4"},
                                  {"m_Clip", "OffsetPtr"},
                                  {"m_Clip.data", "Clip"},
                                  {"m_Clip.data.m_StreamedClip", "StreamedClip"},
                                  {"m_Clip.data.m_StreamedClip.data", "vector"},
                                  {"m_Clip.data.m_StreamedClip.data.Array.data", "unsigned int"},
                                  {"m_Clip.data.m_StreamedClip.curveCount", "unsigned int"},
                                  {"m_Clip.data.m_DenseClip.m_FrameCount", "int"},
                                  {"m_Clip.data.m_DenseClip.m_SampleArray.Array.data", "float"},
                                  {"m_Clip.data.m_ConstantClip.data.Array.data", "float"},
                                  {"m_Clip.data.m_Binding", "OffsetPtr"},
                                  {"m_Clip.data.m_Binding.data", "ValueArrayConstant"},
                                  {"m_Clip.data.m_Binding.data.m_ValueArray.Array.data", "ValueConstant"},
                                  {"m_Clip.data.m_Binding.data.m_ValueArray.Array.data.m_Type", "unsigned int"},
                                  {"m_IndexArray", "staticvector"},
                                  {"m_IndexArray.Array.data", "int"},
                                  {"m_ValueArrayDelta", "vector"},
                                  {"m_ValueArrayDelta.Array.data", "ValueDelta"},
                                  {"m_ValueArrayDelta.Array.data.m_Stop", "float"},
                                  {"m_Mirror", "bool"}}));
    EXPECT_EQ(ChildNames(*TypeTree::FindByPath(muscle, "m_Clip.data")),
              (std::vector<std::string>{"m_StreamedClip", "m_DenseClip", "m_ConstantClip", "m_Binding"}));
    EXPECT_EQ(ChildNames(*TypeTree::FindByPath(muscle, "m_DeltaPose")),
              (std::vector<std::string>{"m_RootX", "m_LookAtPosition", "m_LookAtWeight", "m_GoalArray", "m_LeftHandPose",
                                        "m_RightHandPose", "m_DoFArray"}));
    EXPECT_EQ(ChildNames(*TypeTree::FindByPath(muscle, "m_DeltaPose.m_LeftHandPose")),
              (std::vector<std::string>{"m_GrabX", "m_DoFArray", "m_Override", "m_CloseOpen", "m_InOut", "m_Grab"}));
    // Describing the clip leaves it without muscle clip and its allocator without blocks.
    EXPECT_EQ(clip.GetMuscleClipAllocator().GetHead(), nullptr);
}

TEST_F(AnimationClipTransferTest, FormerFieldNamesAreRegistered)
{
    // Data written under the first name still finds its field under the second. The target of the
    // second renaming is not among the clip's fields listed in the type tree above.
    EXPECT_TRUE(IsFieldRenaming("AnimationClip", "m_UseCompression", "m_Compressed"));
    EXPECT_TRUE(IsFieldRenaming("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings"));
}

TEST_F(AnimationClipTransferTest, TheStoredClipReadsIntoEveryPartAndWritesBackByteForByte)
{
    const StoredClip stored;
    const std::vector<uint8_t> bytes = stored.Bytes();
    AnimationClip& clip = NewClip();
    {
        // The capture ends with this block, so it covers the read alone. A clean clip must load
        // without a single message.
        LogCapture log;
        ReadClip(clip, bytes);
        EXPECT_EQ(log.Text(), "");
    }
    EXPECT_EQ(std::string(clip.GetName()), "Walk");
    EXPECT_EQ(clip.GetAnimationType(), 3);
    EXPECT_TRUE(clip.IsAnimatorMotion());
    // Here and below a list's size is asserted before it is indexed, so a short list ends the test
    // instead of being read past its end.
    ASSERT_EQ(clip.GetRotationCurves().size(), 1u);
    EXPECT_EQ(clip.GetRotationCurves()[0].path, "Hips");
    EXPECT_EQ(clip.GetRotationCurves()[0].curve.GetKey(1).value.y, 0.70710677f);
    ASSERT_EQ(clip.GetPositionCurves().size(), 1u);
    EXPECT_EQ(clip.GetPositionCurves()[0].curve.GetKey(1).value.z, 2.0f);
    EXPECT_EQ(clip.GetPositionCurves()[0].curve.GetStoredPostInfinity(), 1);
    ASSERT_EQ(clip.GetScaleCurves().size(), 1u);
    EXPECT_EQ(clip.GetScaleCurves()[0].path, "Hips/Spine");
    ASSERT_EQ(clip.GetFloatCurves().size(), 1u);
    EXPECT_EQ(clip.GetFloatCurves()[0].attribute, "m_Intensity");
    EXPECT_EQ(clip.GetFloatCurves()[0].path, "Lamp");
    EXPECT_EQ(clip.GetFloatCurves()[0].classID, 108);
    ASSERT_EQ(clip.GetPPtrCurves().size(), 1u);
    ASSERT_EQ(clip.GetPPtrCurves()[0].curve.size(), 2u);
    EXPECT_EQ(clip.GetPPtrCurves()[0].curve[1].time, 0.5f);
    EXPECT_EQ(clip.GetPPtrCurves()[0].curve[1].value.GetInstanceID(), 4002);
    EXPECT_EQ(clip.GetSampleRate(), 30.0f);
    EXPECT_EQ(clip.GetWrapMode(), 2);
    EXPECT_EQ(clip.GetBounds().m_Extent, Vector3f(0.5f, 1, 0.5f));
    ASSERT_EQ(clip.GetEvents().size(), 2u);
    EXPECT_EQ(clip.GetEvents()[0].functionName, "Step");
    EXPECT_EQ(clip.GetEvents()[0].data, "left");
    EXPECT_EQ(clip.GetEvents()[0].intParameter, 3);
    EXPECT_EQ(clip.GetEvents()[1].messageOptions, 1);

    const ClipMuscleConstant* muscle = clip.GetMuscleClip();
    ASSERT_NE(muscle, nullptr);
    EXPECT_EQ(clip.GetMuscleClipSize(), 4096u);
    // The values checked here are spread over the constant. The later ones come out right only if
    // the fields stored before them were read at their proper size, so a few checks also vouch for
    // the fields between them.
    EXPECT_EQ(muscle->m_DeltaPose.m_RootX.t.y, 2.0f);
    EXPECT_EQ(muscle->m_DeltaPose.m_GoalArray[3].m_X.t.x, 30.0f);
    EXPECT_EQ(muscle->m_DeltaPose.m_RightHandPose.m_DoFArray[19], 4.19f);
    EXPECT_EQ(muscle->m_DeltaPose.m_DoFArray[51], 1.02f);
    EXPECT_EQ(muscle->m_MotionStopX.t.x, 9.0f);
    EXPECT_EQ(muscle->m_StopTime, 1.5f);
    EXPECT_EQ(muscle->m_AverageAngularSpeed, 0.3f);
    const velmoro::Clip& part = *muscle->m_Clip;
    // The 21 words hold the streamed frames and keys. The clip has four curves in all: two
    // streamed here, one dense and one constant, which is why the value bindings and the deltas
    // below also number four.
    EXPECT_EQ(part.m_StreamedClip.dataSize, 21u);
    EXPECT_EQ(part.m_StreamedClip.curveCount, 2u);
    EXPECT_EQ(part.m_DenseClip.m_FrameCount, 2);
    EXPECT_EQ(part.m_DenseClip.m_SampleArray[1], 0.75f);
    EXPECT_EQ(part.m_ConstantClip.data[0], 9.5f);
    ASSERT_EQ(part.m_Binding->m_Count, 4u);
    EXPECT_EQ(part.m_Binding->m_ValueArray[3].m_ID, 103u);
    EXPECT_EQ(part.m_Binding->m_ValueArray[3].m_Type, velmoro::ValueType::Float);
    EXPECT_EQ(muscle->m_IndexArray[3], 3);
    // The first four entries name the curves 0 to 3; -1 marks an entry without a curve.
    EXPECT_EQ(muscle->m_IndexArray[4], -1);
    EXPECT_EQ(muscle->m_ValueArrayDeltaCount, 4u);
    EXPECT_EQ(muscle->m_ValueArrayDelta[2].m_Stop, 2.5f);
    EXPECT_TRUE(muscle->m_Mirror);
    EXPECT_FALSE(muscle->m_LoopBlend);
    EXPECT_TRUE(muscle->m_HeightFromFeet);
    const AnimationClipBindingConstant& bindings = clip.GetBindingConstant();
    ASSERT_EQ(bindings.genericBindings.size(), 2u);
    EXPECT_EQ(bindings.genericBindings[1].attribute, 0x4444u);
    EXPECT_EQ(bindings.genericBindings[1].classID, 212);
    EXPECT_EQ(bindings.genericBindings[1].isPPtrCurve, 1);
    ASSERT_EQ(bindings.pptrCurveMapping.size(), 1u);
    EXPECT_EQ(bindings.pptrCurveMapping[0].GetInstanceID(), 6000);

    // Comparing the bytes also covers the fields not checked one by one above: a value lost or
    // changed on the way in would show here.
    EXPECT_EQ(WriteClip(clip), bytes);
    // The lists keep exactly what was read.
    EXPECT_EQ(clip.GetRotationCurves().capacity(), 1u);
    EXPECT_EQ(clip.GetEvents().capacity(), 2u);
}

TEST_F(AnimationClipTransferTest, TheReferenceWalkVisitsEveryReferenceInStoredOrder)
{
    // Stands in for the code that hands out new ids. It notes each id in the order of the visit
    // and returns the id plus one, so a result that was written back can be told from one that was
    // ignored.
    struct Recorder : GenerateIDFunctor
    {
        int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
        {
            found.push_back(instanceID);
            return instanceID + 1;
        }
        std::vector<int32_t> found;
    } recorder;
    AnimationClip& clip = Load(StoredClip());
    RemapPPtrTransfer transfer(kNoTransferOptions, true);
    transfer.SetGenerateIDFunctor(&recorder);
    clip.TransferRemapPPtr(transfer);
    // The float curve's script, the object keys and the object curve's script, the bindings'
    // scripts, the object table, the events' objects.
    EXPECT_EQ(recorder.found, (std::vector<int32_t>{0, 4000, 4002, 0, 0, 0, 6000, 0, 0}));
    // The second object key went in as 4002 and must come out as 4003.
    EXPECT_EQ(clip.GetPPtrCurves()[0].curve[1].value.GetInstanceID(), 4003);
    EXPECT_EQ(clip.GetBindingConstant().pptrCurveMapping[0].GetInstanceID(), 6001);
    // A null reference is visited as well: its id 0 comes back as 1.
    EXPECT_EQ(clip.GetEvents()[1].objectReferenceParameter.GetInstanceID(), 1);
}

TEST_F(AnimationClipTransferTest, AGenericBindingTakesTwentyBytes)
{
    AnimationClipBindingConstant constant;
    constant.genericBindings.push_back(GenericBinding{1, 2, PPtr<Object>(3), 4, 5, 1});
    const std::vector<uint8_t> bytes = WriteToBytes(constant);
    // The binding count, one binding, the empty object table.
    ASSERT_EQ(bytes.size(), 4u + 20 + 4);
    // The binding starts after the four bytes of the count, and its first two values take four
    // bytes each, so the script lies at 12. It takes eight bytes with the lowest first, though its
    // id is only 3.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 20), (std::vector<uint8_t>{3, 0, 0, 0, 0, 0, 0, 0}));
    // The class id takes two bytes and the two small fields one each, which completes the binding:
    // 4 + 4 + 8 + 2 + 1 + 1 = 20. The last four bytes are the count of the empty object table.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 20, bytes.begin() + 28), (std::vector<uint8_t>{4, 0, 5, 1, 0, 0, 0, 0}));
}

TEST_F(AnimationClipTransferTest, AClipWithoutMuscleClipStaysWithoutOneThroughSaveAndRead)
{
    AnimationClip& clip = NewClip();
    EXPECT_EQ(clip.GetMuscleClip(), nullptr);
    const std::vector<uint8_t> bytes = WriteClip(clip);
    // Writing has to put a full set of default values into the stream, but it must not leave a
    // constant behind in the clip being saved.
    EXPECT_EQ(clip.GetMuscleClip(), nullptr);
    EXPECT_EQ(clip.GetMuscleClipSize(), 0u);
    AnimationClip& read = NewClip("Read");
    ReadClip(read, bytes);
    EXPECT_EQ(read.GetMuscleClip(), nullptr);
    // The two clips were created under different names, yet the bytes agree, because the read took
    // over the stored name.
    EXPECT_EQ(WriteClip(read), bytes);
}

TEST_F(AnimationClipTransferTest, ANewConstantHasTheDefaultsItIsWrittenWith)
{
    // What a clip without muscle clip writes: the defaults, the index array at full capacity.
    AnimationClip& clip = NewClip();
    const std::vector<uint8_t> bytes = WriteClip(clip);
    AnimationClip& read = NewClip("Read");
    ReadClip(read, bytes);
    std::vector<uint8_t> present = bytes;
    // Mark the muscle clip present: its size follows the name, the type and flags, six empty
    // curve lists, the rate, the wrap mode and the bounds.
    const size_t sizeOffset = 8 + 4 + 4 + 6 * 4 + 4 + 4 + 24;
    // The offset comes to 72: 8 for the name, 4 for the type, 4 for the padded flags, 24 for the
    // lists, 4 for the rate, 4 for the wrap mode and 24 for the bounds. Asserting zero there first
    // stops the test if the layout shifts, before a byte of another field is changed.
    ASSERT_EQ(std::memcmp(bytes.data() + sizeOffset, "\0\0\0\0", 4), 0);
    // The lowest byte comes first, so this makes the size 1. A size other than zero is what marks
    // the constant as present; it need not be large enough, since the allocator adds blocks as
    // needed.
    present[sizeOffset] = 1;
    AnimationClip& marked = NewClip("Marked");
    ReadClip(marked, present);
    const ClipMuscleConstant* muscle = marked.GetMuscleClip();
    ASSERT_NE(muscle, nullptr);
    EXPECT_EQ(muscle->m_StopTime, 1.0f);
    EXPECT_EQ(muscle->m_StartTime, 0.0f);
    EXPECT_TRUE(muscle->m_KeepOriginalPositionY);
    EXPECT_FALSE(muscle->m_Mirror || muscle->m_LoopTime || muscle->m_LoopBlend || muscle->m_LoopBlendOrientation ||
                 muscle->m_LoopBlendPositionY || muscle->m_LoopBlendPositionXZ || muscle->m_KeepOriginalOrientation ||
                 muscle->m_KeepOriginalPositionXZ || muscle->m_HeightFromFeet);
    // No entry names a curve, as the clip has none.
    for (int32_t index : muscle->m_IndexArray)
        EXPECT_EQ(index, -1);
    // Identity rotation and a scale of one: a new transform changes nothing, which an all-zero one
    // would not achieve.
    EXPECT_EQ(muscle->m_StartX.q, velmoro::math::quatIdentity());
    EXPECT_EQ(muscle->m_MotionStopX.s, velmoro::math::float4(1, 1, 1, 1));
    // Parts without curves hold no memory.
    const velmoro::Clip& part = *muscle->m_Clip;
    EXPECT_EQ(part.m_StreamedClip.dataSize, 0u);
    EXPECT_TRUE(part.m_StreamedClip.data.IsNull());
    EXPECT_TRUE(part.m_DenseClip.m_SampleArray.IsNull());
    EXPECT_TRUE(part.m_ConstantClip.data.IsNull());
    // The binding record exists even when it describes nothing; its array is what stays null. Code
    // may follow m_Binding and then has to look at the count.
    ASSERT_FALSE(part.m_Binding.IsNull());
    EXPECT_EQ(part.m_Binding->m_Count, 0u);
    EXPECT_TRUE(part.m_Binding->m_ValueArray.IsNull());
    EXPECT_TRUE(muscle->m_ValueArrayDelta.IsNull());
}

TEST_F(AnimationClipTransferTest, AGoalCountOfTwoFillsTwoGoalsAndLeavesTheOthersAtTheirDefaults)
{
    StoredClip stored;
    // The stream now carries two goals where the constant has room for more.
    stored.goalCount = 2;
    const ClipMuscleConstant* muscle = Load(stored).GetMuscleClip();
    ASSERT_NE(muscle, nullptr);
    // In the sample each goal's x is ten times its index: 10 here, and 30 for goal 3 in the full
    // clip.
    EXPECT_EQ(muscle->m_DeltaPose.m_GoalArray[1].m_X.t.x, 10.0f);
    EXPECT_EQ(muscle->m_DeltaPose.m_GoalArray[1].m_WeightT, 0.5f);
    for (int goal : {2, 3})
    {
        // The goals past the stored two must hold their defaults, not leftover memory and not
        // bytes that belong to the next field.
        EXPECT_EQ(muscle->m_DeltaPose.m_GoalArray[goal].m_X.t, velmoro::math::float4()) << goal;
        EXPECT_EQ(muscle->m_DeltaPose.m_GoalArray[goal].m_WeightT, 0.0f) << goal;
    }
    // The fields after the goals are read where they lie.
    EXPECT_EQ(muscle->m_DeltaPose.m_DoFArray[51], 1.02f);
    EXPECT_EQ(muscle->m_StopTime, 1.5f);
}

TEST_F(AnimationClipTransferTest, IndexEntriesMissingFromTheStreamStayUnset)
{
    StoredClip stored;
    // Only the entries 0 and 1 are stored, naming the curves 0 and 1. The others have to read as
    // -1, since a zero there would name the first curve.
    stored.indexCount = 2;
    const ClipMuscleConstant* muscle = Load(stored).GetMuscleClip();
    ASSERT_NE(muscle, nullptr);
    EXPECT_EQ(muscle->m_IndexArray[1], 1);
    EXPECT_EQ(muscle->m_IndexArray[2], -1);
    EXPECT_EQ(muscle->m_IndexArray[133], -1);
    // The deltas are stored after the short index array, so a right value here shows that the read
    // went on at the right place.
    EXPECT_EQ(muscle->m_ValueArrayDelta[3].m_Start, 3.0f);
}

TEST_F(AnimationClipTransferTest, EntriesPastAFixedCapacityAreReadAndDropped)
{
    StoredClip stored;
    // More entries than the array can hold. The surplus must still be taken from the stream, or
    // the fields behind it would be read from the wrong bytes.
    stored.indexCount = 140;
    AnimationClip& clip = Load(stored);
    const ClipMuscleConstant* muscle = clip.GetMuscleClip();
    ASSERT_NE(muscle, nullptr);
    EXPECT_EQ(muscle->m_IndexArray[133], -1);
    // The fields after the surplus are read where they lie; written back, the array has its
    // capacity.
    EXPECT_EQ(muscle->m_ValueArrayDelta[3].m_Stop, 3.5f);
    EXPECT_TRUE(muscle->m_HeightFromFeet);
    EXPECT_EQ(clip.GetEvents().size(), 2u);
    // The result is compared with the unaltered sample, not with the bytes that were read: the
    // surplus is gone and the count is back at the array's capacity.
    EXPECT_EQ(WriteClip(clip), StoredClip().Bytes());
}

TEST_F(AnimationClipTransferTest, WrittenAndReadBackTheConstantLiesInTheOneBlockItsSizeReserves)
{
    // The size the constant takes here, measured on a first read into one large block.
    StoredClip stored;
    // 65536 bytes, far more than the sample constant needs, so that it fits one block and can be
    // measured there.
    stored.muscleClipSize = 1 << 16;
    AnimationClip& measured = Load(stored, "Measured");
    // The measurement below subtracts two addresses of one block and means nothing if the constant
    // is spread over several.
    ASSERT_TRUE(InOneBlock(measured));
    const velmoro::memory::ChainedAllocator& allocator = measured.GetMuscleClipAllocator();
    // What has been handed out from the block so far, with 16 bytes to spare.
    const uint32_t used = uint32_t(allocator.GetCursor() - allocator.GetHead()->dataStart) + 16;

    stored.muscleClipSize = used;
    AnimationClip& first = Load(stored, "First");
    AnimationClip& copy = NewClip("Copy");
    // Copy is read from what First writes, not from the sample's bytes, so the size has to survive
    // a save as well.
    ReadClip(copy, WriteClip(first));
    EXPECT_EQ(copy.GetMuscleClipSize(), used);
    EXPECT_TRUE(InOneBlock(copy));
    // The block is exactly as large as the stored size says, neither rounded up nor enlarged, and
    // no second one follows.
    EXPECT_EQ(copy.GetMuscleClipAllocator().GetHead()->capacity, used);
    EXPECT_EQ(copy.GetMuscleClipAllocator().GetHead()->next, nullptr);
    EXPECT_EQ(copy.GetMuscleClip()->m_ValueArrayDelta[3].m_Stop, 3.5f);
    EXPECT_EQ(WriteClip(copy), stored.Bytes());

    // A size too small for the constant only reserves the first block; the rest spills over.
    stored.muscleClipSize = 64;
    AnimationClip& small = Load(stored, "Small");
    ASSERT_NE(small.GetMuscleClip(), nullptr);
    EXPECT_NE(small.GetMuscleClipAllocator().GetHead()->next, nullptr);
    // The size goes back out as it came in, 64, and not as the memory the constant really took.
    EXPECT_EQ(WriteClip(small), stored.Bytes());
}

TEST_F(AnimationClipTransferTest, ASizeBeyondTheStreamReservesNoMoreThanTheStreamCanHold)
{
    StoredClip stored;
    // Nearly four gigabytes. Reserving that much because the stream says so could fail or exhaust
    // memory before the first field is read.
    stored.muscleClipSize = 0xFFFFFFF0u;
    AnimationClip& clip = Load(stored);
    ASSERT_NE(clip.GetMuscleClip(), nullptr);
    // The number itself is kept, so the clip still writes back the same bytes; just the
    // reservation is held down.
    EXPECT_EQ(clip.GetMuscleClipSize(), 0xFFFFFFF0u);
    // The first block may exceed the length of the stream by less than 4096 bytes.
    EXPECT_LT(clip.GetMuscleClipAllocator().GetHead()->capacity, stored.Bytes().size() + 4096);
    EXPECT_EQ(WriteClip(clip), stored.Bytes());
}

// A muscle clip that playback cannot rely on is refused with an error naming the clip; the
// rest of the clip loads.
struct DamagedMuscleClipCase
{
    // Also becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* what;
    // Changes the values before they are turned into bytes, so the stream stays well formed and
    // just the muscle clip's content is wrong.
    void (*damage)(StoredClip& stored);
    // A piece of the expected message that tells which check refused the clip. Several rows may
    // share one.
    const char* fault;
};

class DamagedMuscleClipTest : public AnimationClipTransferTest, public testing::WithParamInterface<DamagedMuscleClipCase>
{
};

// Copies the bits rather than converting the value: the stream keeps frame times and whole numbers
// in the same 32-bit words. Word(-1.0f) is 0xBF800000, where a conversion would not give the
// stored form.
uint32_t Word(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    return word;
}

// Word 12 of the 21 is a frame's time and word 13 its key count: five keys do not fit the seven
// words that remain. Word 7 is a key's curve index, and with two streamed curves 2 is one too
// high. SlotBeyondTheCurves also sets word 7 to 0, so that lowering the streamed count to 1 does
// not trip that check first; three curves remain while the index array still names curve 3. A
// frame time that is not a number must fail the order check too, although comparisons with it are
// false.
const DamagedMuscleClipCase kDamagedMuscleClips[] = {
    {"KeysPastTheStream", [](StoredClip& s) { s.streamWords.resize(s.streamWords.size() - 1); }, "runs past"},
    {"FrameHeaderPastTheStream", [](StoredClip& s) { s.streamWords.push_back(Word(1e31f)); }, "runs past"},
    {"KeyCountPastTheStream", [](StoredClip& s) { s.streamWords[13] = 5; }, "runs past"},
    {"CurveIndexOfAnotherPart", [](StoredClip& s) { s.streamWords[7] = 2; }, "beyond the streamed curve count"},
    {"DecreasingFrameTimes", [](StoredClip& s) { s.streamWords[12] = Word(-1.0f); }, "decrease"},
    {"FrameTimeNotANumber", [](StoredClip& s) { s.streamWords[12] = 0x7FC00000u; }, "decrease"},
    {"StreamedCurvesWithoutFrames", [](StoredClip& s) { s.streamWords.clear(); }, "no frame"},
    {"DenseSamplesShort", [](StoredClip& s) { s.denseSamples.pop_back(); }, "frames times curves"},
    {"DenseCurvesWithoutFrames", [](StoredClip& s) { s.denseFrameCount = 0; s.denseSamples.clear(); }, "frames times curves"},
    {"NegativeDenseFrames", [](StoredClip& s) { s.denseFrameCount = -2; }, "frames times curves"},
    {"SlotBeyondTheCurves", [](StoredClip& s) { s.streamedCurveCount = 1; s.streamWords[7] = 0; }, "curve slot"},
    {"DeltasShort", [](StoredClip& s) { s.deltaCount = 3; }, "do not cover"},
    {"StartTimeNotANumber", [](StoredClip& s) { s.startTime = std::numeric_limits<float>::quiet_NaN(); }, "not a finite number"},
    {"StopTimeInfinite", [](StoredClip& s) { s.stopTime = std::numeric_limits<float>::infinity(); }, "not a finite number"},
};

TEST_P(DamagedMuscleClipTest, IsRefusedWithAnErrorNamingTheClip)
{
    StoredClip stored;
    // Each case starts from the intact sample, so the one change is the sole cause of the refusal.
    GetParam().damage(stored);
    LogCapture log;
    AnimationClip& clip = Load(stored, "Damaged");
    EXPECT_TRUE(log.Contains("AnimationClip 'Walk': the muscle clip is damaged")) << log.Text();
    // The text shows which check spoke. For the dense part, two frames of one curve need two
    // samples, and zero frames are refused with that same message even though zero samples would
    // match the product.
    EXPECT_TRUE(log.Contains(GetParam().fault)) << log.Text();
    // One message per clip, even where one change could upset several checks.
    EXPECT_EQ(log.Count("AnimationClip '"), 1) << log.Text();
    EXPECT_EQ(clip.GetMuscleClip(), nullptr);
    EXPECT_EQ(clip.GetMuscleClipSize(), 0u);
    // The refused constant had already been read into the clip's allocator, so its blocks must be
    // given back as well.
    EXPECT_EQ(clip.GetMuscleClipAllocator().GetHead(), nullptr);
    EXPECT_TRUE(clip.GetBindingConstant().genericBindings.empty());
    // The events are stored after the muscle clip and the rotation curves before it. Both survive,
    // so the refusal neither ends the read nor loses its place.
    EXPECT_EQ(clip.GetEvents().size(), 2u);
    EXPECT_EQ(clip.GetRotationCurves().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedMuscleClipTest, testing::ValuesIn(kDamagedMuscleClips),
                         [](const testing::TestParamInfo<DamagedMuscleClipCase>& info) { return info.param.what; });

// The animator reads a binding's one, three or four values from consecutive curves through
// 16-bit maps: bindings that hold more values than the clip has curves, or more than 32767,
// would be read past the clip's curves.
struct BindingCountCase
{
    const char* name;
    std::vector<StoredClip::Binding> extra; // after the two one-value bindings of the stored clip
    // True when the muscle clip and the bindings are both expected to be gone; the two are dropped
    // or kept together.
    bool refused;
};

// Takes one value. Repeated in the tables below, it raises the number of bound values one at a
// time.
const StoredClip::Binding kFloatBinding = {0x5555, 0x6666, 0, 108, 0, 0};
// Takes three values, one for each component.
const StoredClip::Binding kPositionBinding = {0x5555, 1, 0, 4, 0, 0};
// Takes four values, one for each component of the quaternion.
const StoredClip::Binding kRotationBinding = {0x5555, 2, 0, 4, 0, 0};

// The clip has four curves, and its own two bindings use two of them. Two floats more make four,
// which just fits, and a third makes five. A float and a position make 2 + 1 + 3 = 6, and a
// rotation makes 2 + 4 = 6, so both run past the end.
const BindingCountCase kBindingCounts[] = {
    {"AsManyValuesAsCurves", {kFloatBinding, kFloatBinding}, false},
    {"OneFloatTooMany", {kFloatBinding, kFloatBinding, kFloatBinding}, true},
    {"APositionPastTheEnd", {kFloatBinding, kPositionBinding}, true},
    {"ARotationPastTheEnd", {kRotationBinding}, true},
};

class ClipBindingCountTest : public AnimationClipTransferTest, public testing::WithParamInterface<BindingCountCase>
{
};

TEST_P(ClipBindingCountTest, BindingsThatHoldMoreValuesThanTheCurvesDropTheMuscleClipAndTheBindings)
{
    StoredClip stored;
    // Added behind the stored bindings, so the surplus values are the ones that would fall past
    // the last curve.
    stored.genericBindings.insert(stored.genericBindings.end(), GetParam().extra.begin(), GetParam().extra.end());
    LogCapture log;
    AnimationClip& clip = Load(stored, "Counted");
    // Comparing with the flag tests both directions: a clip that fits must keep its muscle clip,
    // its bindings and a log without this message.
    EXPECT_EQ(clip.GetMuscleClip() == nullptr, GetParam().refused);
    EXPECT_EQ(clip.GetBindingConstant().genericBindings.empty(), GetParam().refused);
    EXPECT_EQ(log.Contains("AnimationClip 'Walk': its bindings hold "), GetParam().refused) << log.Text();
    EXPECT_EQ(clip.GetEvents().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipBindingCountTest, testing::ValuesIn(kBindingCounts),
                         [](const testing::TestParamInfo<BindingCountCase>& info) { return std::string(info.param.name); });

TEST_F(AnimationClipTransferTest, MoreThan32767BoundValuesAreRefusedEvenWithTheCurvesForThem)
{
    // The two sides of the limit: 32767 values must load and 32768 must not.
    for (const uint32_t values : {32767u, 32768u})
    {
        StoredClip stored;
        // The two streamed curves stay, so the dense part supplies the rest: 2 + 32765 = 32767
        // curves in the first round.
        stored.denseCurveCount = values - 2;
        stored.denseFrameCount = 1;
        stored.denseSamples.assign(values - 2, 0.5f);
        // The sample's constant curve would make one curve more than there are values, so it is
        // taken out.
        stored.constantValues.clear();
        // One delta for each curve; with fewer, the clip would be refused for its deltas before
        // the limit came into play.
        stored.deltaCount = values;
        // Replaces the stored bindings with one-value ones, so values and curves agree in both
        // rounds and the limit alone decides.
        stored.genericBindings.assign(values, kFloatBinding);
        LogCapture log;
        AnimationClip& clip = Load(stored, "Large");
        EXPECT_EQ(clip.GetMuscleClip() == nullptr, values > 32767) << values;
        EXPECT_EQ(clip.GetBindingConstant().genericBindings.empty(), values > 32767) << values;
        EXPECT_EQ(log.Contains("at most 32767 can be bound"), values > 32767) << log.Text();
    }
}

TEST_F(AnimationClipTransferTest, ATruncatedClipKeepsNoMuscleClip)
{
    std::vector<uint8_t> bytes = StoredClip().Bytes();
    // The 60 bytes cut off belong to the events, which are stored last. The muscle clip itself was
    // complete, and it is given up all the same because the read as a whole failed.
    bytes.resize(bytes.size() - 60);
    AnimationClip& clip = NewClip();
    LogCapture log;
    ReadClip(clip, bytes);
    // Which message appears is left open here; the failed read must not pass in silence.
    EXPECT_NE(log.Text(), "");
    EXPECT_EQ(clip.GetMuscleClip(), nullptr);
}
}

/*
 * Builds avatars from script data, reading the managed bone arrays as raw memory. The runtime is
 * asked once per array for the field offsets, which are checked against the element size; after
 * that the elements are decoded without further checks. The decoded bones fill a HumanDescription,
 * which BuildAvatarForScript turns into a new avatar. If a layout does not fit, the mismatch is
 * logged and the build goes on with empty bone lists.
 */
#include "Bindings/Animation/AvatarCalls.h"

#include <cstring>

#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Avatar/AvatarBuilder.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Utilities/Log.h"

namespace
{
Avatar* BuildAvatarForScript(Tamso::GameObject& gameObject, const HumanDescription& description, AvatarBuilder::AvatarType type,
                             uint32_t flags)
{
    Avatar* const avatar = static_cast<Avatar*>(Object::Produce(ClassID(Avatar), 0, kMemBaseObject, kCreateObjectDefault));
    if (avatar == nullptr)
        return nullptr;
    // The defaults must be in place before the builder fills the avatar, and the wake-up has to
    // follow the build so that it sees the finished data.
    avatar->Reset();
    const EngineString message = AvatarBuilder::BuildAvatar(*avatar, gameObject, description, type, flags);
    // A message does not stop the call: the avatar is still awoken and returned, so a caller
    // cannot take a non-null result as success.
    if (!message.empty())
        ErrorString(message.c_str());
    avatar->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return avatar;
}

// The fields of one managed value struct, in declaration order, checked against the element size.
template<int Count>
struct ManagedFields
{
    // The offsets may be used only once valid is true; after an early return they can be partly
    // filled or out of range.
    ScriptingValueField field[Count];
    bool valid = false;

    ManagedFields(ScriptingClassPtr klass, int elementSize, const int (&fieldSizes)[Count])
    {
        // A struct with a different number of fields is refused, since the fields are matched by
        // position and not by name.
        if (GetScriptingValueFields(klass, field, Count) != Count)
            return;
        for (int i = 0; i < Count; ++i)
        {
            // The end of the field counts, not just its start: a 12-byte vector at offset 16 needs
            // an element of at least 28 bytes.
            if (field[i].offset < 0 || field[i].offset + fieldSizes[i] > elementSize)
                return;
        }
        valid = true;
    }
};

const char* Bytes(ScriptingArrayPtr array, int index, int elementSize)
{
    return static_cast<const char*>(GetScriptingArrayElementAddress(array, index, elementSize));
}

// The element holds a reference to the string, not its text, so the reference is copied out first.
// Passing the length on keeps text after an embedded null character.
EngineString ReadString(const char* address)
{
    ScriptingStringPtr text;
    std::memcpy(&text, address, sizeof(text));
    const std::string converted = ScriptingStringToStdString(text);
    return EngineString(converted.data(), converted.size());
}

// Copying the bytes instead of casting the pointer avoids alignment and aliasing trouble. T must
// be trivially copyable.
template<class T>
T ReadValue(const char* address)
{
    T value;
    std::memcpy(&value, address, sizeof(T));
    return value;
}

Vector3f ReadVector3(const char* address)
{
    return Vector3f(ReadValue<float>(address), ReadValue<float>(address + 4), ReadValue<float>(address + 8));
}

// A managed reference is as wide as a pointer, so this follows the platform: 8 bytes on 64-bit, 4
// on 32-bit.
constexpr int kReferenceSize = static_cast<int>(sizeof(void*));
constexpr int kVector3Size = 12;

bool ReadHumanBones(ScriptingArrayPtr array, HumanDescription& description)
{
    const int count = GetScriptingArraySize(array);
    // No elements means nothing to decode, so the layout is not checked and the list stays empty.
    if (count == 0)
        return true;
    const int elementSize = GetScriptingArrayElementSize(array);
    // The third field is the nested limit struct. Its size of 0 checks only that it starts inside
    // the element; its own fields are checked separately below.
    const ManagedFields<3> bone(GetScriptingArrayElementClass(array), elementSize, {kReferenceSize, kReferenceSize, 0});
    if (!bone.valid)
        return false;
    // The limit's offsets count from its own start, so it gets the bytes left in the element. With
    // the limit at 16 in a 64-byte element that is 48, and a last field at 40 with 4 bytes ends at
    // 44, which fits.
    const int limitSize = elementSize - bone.field[2].offset;
    const ManagedFields<5> limit(bone.field[2].klass, limitSize, {kVector3Size, kVector3Size, kVector3Size, 4, 4});
    if (!limit.valid)
        return false;
    description.human.resize(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        const char* const element = Bytes(array, i, elementSize);
        const char* const limitBytes = element + bone.field[2].offset;
        HumanBoneDescription& out = description.human[size_t(i)];
        out.transformName = ReadString(element + bone.field[0].offset);
        out.humanName = ReadString(element + bone.field[1].offset);
        out.limit.min = ReadVector3(limitBytes + limit.field[0].offset);
        out.limit.max = ReadVector3(limitBytes + limit.field[1].offset);
        out.limit.center = ReadVector3(limitBytes + limit.field[2].offset);
        out.limit.axisLength = ReadValue<float>(limitBytes + limit.field[3].offset);
        // The managed value says to use the defaults while the native flag says they were changed,
        // so the sense is reversed: 1 gives false, 0 gives true.
        out.limit.modified = ReadValue<int32_t>(limitBytes + limit.field[4].offset) != 1;
    }
    return true;
}

bool ReadSkeletonBones(ScriptingArrayPtr array, HumanDescription& description)
{
    const int count = GetScriptingArraySize(array);
    if (count == 0)
        return true;
    const int elementSize = GetScriptingArrayElementSize(array);
    // The 16 is the rotation, four floats of 4 bytes each.
    const ManagedFields<5> bone(GetScriptingArrayElementClass(array), elementSize, {kReferenceSize, kVector3Size, 16, kVector3Size, 4});
    if (!bone.valid)
        return false;
    description.skeleton.resize(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        const char* const element = Bytes(array, i, elementSize);
        SkeletonBoneDescription& out = description.skeleton[size_t(i)];
        out.name = ReadString(element + bone.field[0].offset);
        out.position = ReadVector3(element + bone.field[1].offset);
        const char* const rotation = element + bone.field[2].offset;
        out.rotation = Quaternionf(ReadValue<float>(rotation), ReadValue<float>(rotation + 4), ReadValue<float>(rotation + 8),
                                   ReadValue<float>(rotation + 12));
        out.scale = ReadVector3(element + bone.field[3].offset);
        // Both sides mean the same here, so unlike the limit's flag this one is not reversed.
        out.transformModified = ReadValue<int32_t>(element + bone.field[4].offset) != 0;
    }
    return true;
}
}

Avatar* BuildGenericAvatarForScript(const ScriptingObjectArg<Tamso::GameObject>& gameObject, std::string_view rootMotionTransformName)
{
    Tamso::GameObject& resolved = gameObject.GetOrThrow();
    HumanDescription description;
    // The length is passed along because a string_view need not end in a null character.
    description.rootMotionTransformName = EngineString(rootMotionTransformName.data(), rootMotionTransformName.size());
    return BuildAvatarForScript(resolved, description, AvatarBuilder::kGeneric, 0);
}

Avatar* BuildHumanAvatarForScript(const ScriptingObjectArg<Tamso::GameObject>& gameObject, ScriptingArrayPtr humanBones,
                                  ScriptingArrayPtr skeletonBones, float armTwist, float foreArmTwist, float upperLegTwist,
                                  float legTwist, float armStretch, float legStretch, float feetSpacing)
{
    Tamso::GameObject& resolved = gameObject.GetOrThrow();
    HumanDescription description;
    // The skeleton is not read when the human bones fail. When the skeleton fails, the human bones
    // are already filled in, which is why both lists are cleared below.
    if (!ReadHumanBones(humanBones, description) || !ReadSkeletonBones(skeletonBones, description))
    {
        ErrorString("AvatarBuilder: the human description's bone arrays do not have the expected fields");
        description.human.clear();
        description.skeleton.clear();
    }
    // These settings do not depend on the arrays, so they reach the builder even when the bone
    // lists were cleared.
    description.armTwist = armTwist;
    description.foreArmTwist = foreArmTwist;
    description.upperLegTwist = upperLegTwist;
    description.legTwist = legTwist;
    description.armStretch = armStretch;
    description.legStretch = legStretch;
    description.feetSpacing = feetSpacing;
    return BuildAvatarForScript(resolved, description, AvatarBuilder::kHumanoid, AvatarBuilder::kSkeletonListOnly);
}

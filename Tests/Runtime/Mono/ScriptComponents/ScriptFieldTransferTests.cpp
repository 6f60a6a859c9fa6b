/*
 * Checks how the fields of managed script instances are turned into type-tree nodes, written to
 * bytes, read back and remapped, and does the same for GUI style records. A typical test adds a
 * script whose fields have known defaults, changes some through the Mono field helpers, writes a
 * byte vector and reads it into a second instance. Exact sizes and offsets are asserted because
 * the stored form has no room for drift: one field of the wrong width shifts everything after it.
 * Comparing the number of bytes read with the number written catches such a shift.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/FieldTransfer/GUIStyleRecords.h"
#include "Runtime/Mono/FieldTransfer/ScriptInstanceTransfer.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/SerializedStateCopy.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "ScriptComponentFixture.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// The bytes of the script fields alone.
std::vector<uint8_t> WriteScriptFields(MonoBehaviour& behaviour)
{
    return WriteBytesWith([&behaviour](StreamedBinaryWrite& transfer) {
        TransferScriptInstance(transfer, behaviour.GetInstance(), behaviour.GetClass());
    });
}

// Reads into the existing instance and returns the number of bytes consumed, which callers compare
// with the size of the source.
size_t ReadScriptFields(MonoBehaviour& behaviour, const std::vector<uint8_t>& source)
{
    return ReadBytesWith(source, [&behaviour](StreamedBinaryRead& transfer) {
        TransferScriptInstance(transfer, behaviour.GetInstance(), behaviour.GetClass());
    });
}

// Starts at the instance's own class and goes on to its parents, so a field declared in a base
// class, such as "baseValue", is found too.
MonoClassField* Field(MonoBehaviour& behaviour, const char* name)
{
    return mono_class_get_field_from_name(mono_object_get_class(AsMono(behaviour.GetInstance())), name);
}

// Mono copies the raw field into the value, so T must have exactly the width of the managed field:
// int32_t for an int, uint8_t for a bool, a MonoObject pointer for a reference. A narrower T would
// let the copy write past the local.
template<class T>
T Get(MonoObject* object, const char* name)
{
    T value{};
    mono_field_get_value(object, mono_class_get_field_from_name(mono_object_get_class(object), name), &value);
    return value;
}

template<class T>
T Get(MonoBehaviour& behaviour, const char* name)
{
    return Get<T>(AsMono(behaviour.GetInstance()), name);
}

// For value types Mono expects the address of the value. References go through SetObject instead.
template<class T>
void Set(MonoBehaviour& behaviour, const char* name, T value)
{
    mono_field_set_value(AsMono(behaviour.GetInstance()), Field(behaviour, name), &value);
}

// Mono takes a reference as the object pointer itself. Passing its address, as Set does, would
// store a pointer to a local in the field.
void SetObject(MonoBehaviour& behaviour, const char* name, MonoObject* value)
{
    mono_field_set_value(AsMono(behaviour.GetInstance()), Field(behaviour, name), value);
}

std::string GetString(MonoBehaviour& behaviour, const char* name)
{
    return ScriptingStringToStdString(AsScripting(Get<MonoString*>(behaviour, name)));
}

// Reads the private fields of the managed List. The storage array can be longer than the count, so
// tests check the two separately.
MonoArray* ListItems(MonoObject* list, int& count)
{
    count = Get<int32_t>(list, "_size");
    return Get<MonoArray*>(list, "_items");
}

// Replaces the IDs found in the mapping and returns the others unchanged. It also keeps the flags
// of each call, so a test can see what the transfer passed along.
class MapIDs : public GenerateIDFunctor
{
public:
    std::map<int, int> mapping;
    std::vector<TransferMetaFlags> flags;
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        flags.push_back(metaFlags);
        const auto found = mapping.find(instanceID);
        return found != mapping.end() ? found->second : instanceID;
    }
};
}

class ScriptFieldTransfer : public ScriptComponentTest
{
protected:
    // Dereferences the result directly, so the class name must be one that AddScript accepts.
    MonoBehaviour& Add(const char* className) { return *AddScript(MakeGameObject("Holder"), className); }

    TextAsset& MakeAsset()
    {
        return *static_cast<TextAsset*>(Object::Produce(ClassID(TextAsset), 0, kMemBaseObject, kCreateObjectDefault));
    }
};

struct FieldNodeCase
{
    const char* name;
    const char* type;
    TransferMetaFlags metaFlags;
};

namespace
{
// The nodes of a script's own fields: those after the behaviour's name.
std::vector<const TypeTree*> ScriptFieldNodes(const TypeTree& tree)
{
    std::vector<const TypeTree*> fields;
    bool afterName = false;
    for (const TypeTree& child : tree.m_Children)
    {
        if (afterName)
            fields.push_back(&child);
        // Updated after the push, so the "m_Name" node itself is left out and collecting starts
        // with the next child.
        afterName = afterName || std::string(child.m_Name.c_str()) == "m_Name";
    }
    return fields;
}
}

TEST_F(ScriptFieldTransfer, FieldRulesGiveOneNodePerSerializedField)
{
    MonoBehaviour& behaviour = Add("FieldRulesScript");
    // Listens before the tree is built, because the message about the skipped enum is logged
    // during generation.
    LoggedEntries log;
    TypeTree tree;
    BuildObjectTypeTree(behaviour, tree);

    // The table is exhaustive: a field that is left out, such as "skippedEnum", would show as a
    // wrong node count. A bool, a byte and a byte enum all become "UInt8", but the bool alone
    // carries 0x100 on top of 0x800.
    const FieldNodeCase expected[] = {
        {"flag", "UInt8", 0x900}, {"small", "UInt8", 0x800}, {"number", "int", 0x800},
        {"ratio", "float", 0x800}, {"precise", "double", 0x800}, {"text", "string", 0x800},
        {"byteEnum", "UInt8", 0x800}, {"intEnum", "int", 0x800}, {"shown", "int", 0x800},
        {"asset", "PPtr<$TextAsset>", 0x800}, {"anchor", "PPtr<$Transform>", 0x800}, {"nested", "Nested", 0x800},
        {"missingText", "string", 0x800},
    };
    const std::vector<const TypeTree*> fields = ScriptFieldNodes(tree);
    ASSERT_EQ(fields.size(), std::size(expected));
    for (size_t i = 0; i < fields.size(); ++i)
    {
        EXPECT_STREQ(fields[i]->m_Name.c_str(), expected[i].name);
        EXPECT_STREQ(fields[i]->m_Type.c_str(), expected[i].type) << expected[i].name;
        // Compares the low twelve bits exactly, so an unexpected flag among them fails, while
        // higher bits are ignored.
        EXPECT_EQ(fields[i]->m_MetaFlags & 0xfff, expected[i].metaFlags) << expected[i].name;
    }
    EXPECT_TRUE(log.Contains("Unsupported enum type 'TamsoTests.ShortEnum' used for field 'skippedEnum' in class 'FieldRulesScript'"));
    // The generation filled the null nested field; its own-type field is no node.
    EXPECT_NE(Get<MonoObject*>(behaviour, "nested"), nullptr);
    // Index 11 is "nested" in the table above.
    ASSERT_EQ(fields[11]->m_Children.size(), 2u);
}

TEST_F(ScriptFieldTransfer, FieldRulesTakeTheirBytes)
{
    MonoBehaviour& behaviour = Add("FieldRulesScript");
    const std::vector<uint8_t> bytes = WriteScriptFields(behaviour);
    // bool 4, byte 4, int 4, float 4, double 8, "abc" 8, two enums 8, shown 4, two PPtrs 16,
    // nested 4 + 8, null string 4.
    EXPECT_EQ(bytes.size(), 76u);
    // The bool takes byte 0 and is padded up to byte 3, so "small" with its value 7 starts at
    // offset 4.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[4], 7);
}

// The engine's value types keep the stored form of their native counterparts.
TEST_F(ScriptFieldTransfer, EngineStructFieldsTakeTheNodesAndBytesOfTheirNativeTypes)
{
    MonoBehaviour& behaviour = Add("EngineStructsScript");
    TypeTree tree;
    BuildObjectTypeTree(behaviour, tree);
    const FieldNodeCase expected[] = {
        {"position", "Vector3f", 0x200800}, {"offset", "Vector2f", 0x200800}, {"tangent", "Vector4f", 0x800},
        {"area", "Rectf", 0x800},          {"rotation", "Quaternionf", 0x800}, {"matrix", "Matrix4x4f", 0x800},
        {"bounds", "AABB", 0x800},         {"tint", "ColorRGBA", 0x800},      {"packed", "ColorRGBA", 0x800},
        {"mask", "BitField", 0x800},
    };
    const std::vector<const TypeTree*> fields = ScriptFieldNodes(tree);
    ASSERT_EQ(fields.size(), std::size(expected));
    for (size_t i = 0; i < fields.size(); ++i)
    {
        EXPECT_STREQ(fields[i]->m_Name.c_str(), expected[i].name);
        EXPECT_STREQ(fields[i]->m_Type.c_str(), expected[i].type) << expected[i].name;
        // Requires the listed bits and tolerates others, unlike the exact comparison in the field
        // rules test.
        EXPECT_EQ(fields[i]->m_MetaFlags & expected[i].metaFlags, expected[i].metaFlags) << expected[i].name;
    }
    // "tint" and "packed" share the type name "ColorRGBA" but store 16 and 4 bytes. The version
    // tells the packed form apart.
    EXPECT_EQ(fields[8]->m_Version, 2) << "packed";
    EXPECT_EQ(fields[9]->m_Version, 2) << "mask";

    const std::vector<uint8_t> bytes = WriteScriptFields(behaviour);
    // Vector3 12, Vector2 8, Vector4 16, Rect 16, Quaternion 16, Matrix4x4 64, Bounds 24,
    // Color 16, Color32 4, LayerMask 4.
    ASSERT_EQ(bytes.size(), 180u);
    float floats[4];
    std::memcpy(floats, bytes.data(), 3 * sizeof(float));
    EXPECT_EQ(floats[0], 1.0f);
    EXPECT_EQ(floats[2], 3.0f);
    // Offset 36 is 12 + 8 + 16, the end of "tangent", so these four floats are "area".
    std::memcpy(floats, bytes.data() + 36, 4 * sizeof(float));
    EXPECT_EQ(floats[0], 5.0f);
    EXPECT_EQ(floats[3], 8.0f);
    // Offset 172 is 36 + 16 + 16 + 64 + 24 + 16, the end of "tint". The four bytes of "packed" run
    // from 172 to 175, and the mask fills the last four.
    EXPECT_EQ(bytes[172], 1);
    EXPECT_EQ(bytes[175], 4);

    MonoBehaviour& target = Add("EngineStructsScript");
    // Clears the script's default first. Without this the comparison below would hold even if the
    // read had skipped the field.
    Set<uint32_t>(target, "packed", 0);
    EXPECT_EQ(ReadScriptFields(target, bytes), bytes.size());
    EXPECT_EQ(Get<uint32_t>(target, "packed"), Get<uint32_t>(behaviour, "packed"));
}

// Writes and reads the whole component here, not just the script fields, so the data ahead of them
// has to line up as well.
TEST_F(ScriptFieldTransfer, ComponentRoundTripsThroughAnInMemoryStream)
{
    TextAsset& asset = MakeAsset();
    MonoBehaviour& source = Add("FieldRulesScript");
    // The floats used here, such as 0.125, are exact in binary, so they can be compared for
    // equality after the round trip.
    Set<int32_t>(source, "number", -17);
    Set<float>(source, "ratio", 0.125f);
    Set<int32_t>(source, "shown", 33);
    // The default is true, as the byte test shows, so a zero in the target must have come from the
    // stream.
    Set<uint8_t>(source, "flag", 0);
    // The accented letter takes more than one byte in UTF-8, so the stored length has to count
    // bytes and not characters.
    SetObject(source, "text", reinterpret_cast<MonoObject*>(AsMono(CreateScriptingString("héllo"))));
    SetObject(source, "asset", AsMono(GetOrCreateScriptingWrapper(&asset)));
    const std::vector<uint8_t> bytes = WriteToBytes(source);

    MonoBehaviour& target = Add("FieldRulesScript");
    EXPECT_EQ(ReadFromBytes(target, bytes), bytes.size());
    EXPECT_EQ(Get<int32_t>(target, "number"), -17);
    EXPECT_EQ(Get<float>(target, "ratio"), 0.125f);
    EXPECT_EQ(Get<int32_t>(target, "shown"), 33);
    EXPECT_EQ(Get<uint8_t>(target, "flag"), 0);
    EXPECT_EQ(GetString(target, "text"), "héllo");
    // Compares wrapper identity: the stored reference has to lead back to the same managed object
    // that already stands for the asset.
    EXPECT_EQ(Get<MonoObject*>(target, "asset"), AsMono(GetOrCreateScriptingWrapper(&asset)));
    // A null string reads back empty, not null.
    EXPECT_NE(Get<MonoString*>(target, "missingText"), nullptr);
    EXPECT_EQ(GetString(target, "missingText"), "");
}

// Script components share one class ID: their state is copied only between instances whose
// scripts declare the same fields.
TEST_F(ScriptFieldTransfer, SerializedStateIsCopiedOnlyBetweenScriptsWithTheSameFields)
{
    MonoBehaviour& source = Add("FieldRulesScript");
    Set<int32_t>(source, "number", -17);
    MonoBehaviour& sameScript = Add("FieldRulesScript");
    MonoBehaviour& otherScript = Add("PrivateFieldsScript");
    // A known value, so the check at the end can tell whether the refused copy touched the target.
    Set<int32_t>(otherScript, "baseValue", 5);

    LoggedEntries log;
    CopySerializedState(source, sameScript);
    EXPECT_EQ(Get<int32_t>(sameScript, "number"), -17);
    // Has to come before the second copy, since the log keeps collecting and would then hold the
    // message.
    EXPECT_FALSE(log.Contains("Source and Destination Types do not match"));

    CopySerializedState(source, otherScript);
    EXPECT_TRUE(log.Contains("Source and Destination Types do not match"));
    // The refusal leaves the target as it was, without a partial copy.
    EXPECT_EQ(Get<int32_t>(otherScript, "baseValue"), 5);
}

TEST_F(ScriptFieldTransfer, PrivateFieldsFollowTheirOwnClassAttribute)
{
    MonoBehaviour& behaviour = Add("PrivateFieldsScript");
    const std::vector<uint8_t> bytes = WriteScriptFields(behaviour);
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(bytes[0], 1);  // the base class first
    EXPECT_EQ(bytes[4], 2);
}

// Each of the first seven levels stores two ints. At depth eight the class field ends its class,
// so the "after" that follows it is dropped too: 7 * 2 + 1 = 15 ints, or 60 bytes.
TEST_F(ScriptFieldTransfer, TheFirstClassFieldAtDepthEightEndsItsClass)
{
    MonoBehaviour& behaviour = Add("DeepScript");
    // Levels 1 to 7 store value and after, level 8 only its value.
    EXPECT_EQ(WriteScriptFields(behaviour).size(), 15u * 4u);
}

struct ArrayBytesCase
{
    const char* script;
    size_t bytes;
};

// Runs one size check per script in the table below, on the defaults that each script sets for
// itself.
class ScriptArrayBytes : public ScriptFieldTransfer, public testing::WithParamInterface<ArrayBytesCase>
{
};

TEST_P(ScriptArrayBytes, TakeCountElementsAndAlignment)
{
    MonoBehaviour& behaviour = Add(GetParam().script);
    EXPECT_EQ(WriteScriptFields(behaviour).size(), GetParam().bytes);
}

// The sums show the layout: a count of 4 bytes, the elements, then padding to a multiple of four.
// Five bools give 4 + 5 + 3 = 12. A null array or list still stores a count of zero, hence 4 + 4
// for two of them, whereas skipped fields store nothing, not even a count.
INSTANTIATE_TEST_SUITE_P(Arrays, ScriptArrayBytes, testing::Values(
    ArrayBytesCase{"BoolArrayScript", 4 + 5 + 3},
    ArrayBytesCase{"FloatListScript", 4 + 3 * 4},
    ArrayBytesCase{"NullArrayScript", 4 + 4},
    ArrayBytesCase{"StringArrayScript", 4 + 8 + 4},
    ArrayBytesCase{"SkippedArraysScript", 0},
    ArrayBytesCase{"ItemListScript", 4 + 4 + 8}));

TEST_F(ScriptFieldTransfer, ArraysReadBackFreshAndExactlySized)
{
    MonoBehaviour& list = Add("FloatListScript");
    const std::vector<uint8_t> listBytes = WriteScriptFields(list);
    MonoBehaviour& listTarget = Add("FloatListScript");
    EXPECT_EQ(ReadScriptFields(listTarget, listBytes), listBytes.size());
    int count = 0;
    MonoArray* items = ListItems(Get<MonoObject*>(listTarget, "values"), count);
    EXPECT_EQ(count, 3);
    // The storage is exactly as long as the count, with none of the spare room a managed list gets
    // when it grows by adding.
    ASSERT_EQ(mono_array_length(items), 3u);
    EXPECT_EQ(mono_array_get(items, float, 2), 3.5f);

    MonoBehaviour& nulls = Add("NullArrayScript");
    const std::vector<uint8_t> nullBytes = WriteScriptFields(nulls);
    EXPECT_NE(Get<MonoObject*>(nulls, "list"), nullptr);  // a list field is never left null
    // The null array was written as a count of zero, and such a count reads back as an empty
    // array. Null and empty are therefore the same after a round trip.
    ReadScriptFields(nulls, nullBytes);
    MonoArray* numbers = Get<MonoArray*>(nulls, "numbers");
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(mono_array_length(numbers), 0u);

    MonoBehaviour& strings = Add("StringArrayScript");
    // Reads the instance's own bytes back into it. The second word is stored as a length of zero
    // and comes back as an empty string.
    ReadScriptFields(strings, WriteScriptFields(strings));
    MonoArray* words = Get<MonoArray*>(strings, "words");
    ASSERT_EQ(mono_array_length(words), 2u);
    EXPECT_EQ(ScriptingStringToStdString(AsScripting(mono_array_get(words, MonoString*, 1))), "");
}

TEST_F(ScriptFieldTransfer, ClassListsShrinkToTheStoredCountAndFillNullElements)
{
    MonoBehaviour& source = Add("ItemListScript");
    // Fills the list with two items of weights 10 and 11, which the reading tests look for.
    CallScript(source, "FillTwo");
    const std::vector<uint8_t> bytes = WriteScriptFields(source);
    // Writing stored new instances in the null elements.
    MonoArray* holes = Get<MonoArray*>(source, "holes");
    EXPECT_NE(mono_array_get(holes, MonoObject*, 0), nullptr);

    MonoBehaviour& target = Add("ItemListScript");
    // Starts with more items than the stream holds. Reading cuts the count from three to two and
    // the storage to exactly two, so no stale third item stays behind.
    CallScript(target, "FillThree");
    EXPECT_EQ(ReadScriptFields(target, bytes), bytes.size());
    int count = 0;
    MonoArray* items = ListItems(Get<MonoObject*>(target, "items"), count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(mono_array_length(items), 2u);
    EXPECT_EQ(Get<int32_t>(mono_array_get(items, MonoObject*, 1), "weight"), 11);
}

// A list whose storage is long enough keeps it, and takes every stored element: reading only
// its old count would leave the rest of the stream misread.
TEST_F(ScriptFieldTransfer, AClassListWithRoomForMoreElementsReadsEveryStoredOne)
{
    MonoBehaviour& source = Add("ItemListScript");
    CallScript(source, "FillTwo");
    const std::vector<uint8_t> bytes = WriteScriptFields(source);

    MonoBehaviour& target = Add("ItemListScript");
    // The order of the two fills matters: FillThree grows the storage, then FillOne lowers the
    // count to one and leaves the storage long. That gives a list with a count of 1 and room for
    // the two stored elements.
    CallScript(target, "FillThree");
    CallScript(target, "FillOne");
    int count = 0;
    MonoArray* const storage = ListItems(Get<MonoObject*>(target, "items"), count);
    ASSERT_EQ(count, 1);
    ASSERT_GE(mono_array_length(storage), 2u);

    EXPECT_EQ(ReadScriptFields(target, bytes), bytes.size());
    MonoArray* items = ListItems(Get<MonoObject*>(target, "items"), count);
    // The same array object is still in use, so the read filled the existing storage and raised
    // the count from one to two.
    EXPECT_EQ(items, storage);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Get<int32_t>(mono_array_get(items, MonoObject*, 0), "weight"), 10);
    EXPECT_EQ(Get<int32_t>(mono_array_get(items, MonoObject*, 1), "weight"), 11);
}

TEST_F(ScriptFieldTransfer, CorruptElementCountReadsAsEmpty)
{
    MonoBehaviour& behaviour = Add("BoolArrayScript");
    std::vector<uint8_t> bytes;
    // The stream consists of this count alone, with no elements behind it. The read has to reject
    // the count rather than allocate for it, and leaves an empty array instead of null.
    AppendInt(bytes, 0x7fffffff);
    ReadScriptFields(behaviour, bytes);
    MonoArray* flags = Get<MonoArray*>(behaviour, "flags");
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(mono_array_length(flags), 0u);
}

TEST_F(ScriptFieldTransfer, RemapReplacesReferencesAndFillsNullArrays)
{
    TextAsset& first = MakeAsset();
    TextAsset& second = MakeAsset();
    TextAsset& replacement = MakeAsset();
    MonoBehaviour& behaviour = Add("ReferenceScript");
    SetObject(behaviour, "first", AsMono(GetOrCreateScriptingWrapper(&first)));
    SetObject(behaviour, "second", AsMono(GetOrCreateScriptingWrapper(&second)));
    // The script reference is an object reference as well, so it passes through the remap too. Its
    // ID is not in the mapping and has to come out unchanged.
    const int scriptID = behaviour.GetScript().GetInstanceID();

    MapIDs functor;
    // Only the first asset is mapped, so "second" shows that an unmapped reference keeps its
    // target.
    functor.mapping[first.GetInstanceID()] = replacement.GetInstanceID();
    RemapPPtrTransfer transfer(kNoTransferOptions, true);
    transfer.SetGenerateIDFunctor(&functor);
    behaviour.TransferRemapPPtr(transfer);

    EXPECT_EQ(Get<MonoObject*>(behaviour, "first"), AsMono(GetOrCreateScriptingWrapper(&replacement)));
    EXPECT_EQ(Get<MonoObject*>(behaviour, "second"), AsMono(GetOrCreateScriptingWrapper(&second)));
    EXPECT_EQ(behaviour.GetScript().GetInstanceID(), scriptID);
    MonoArray* many = Get<MonoArray*>(behaviour, "many");
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(mono_array_length(many), 0u);
    // 0x800 is the bit that the type-tree tests find on script field nodes. Seeing it here shows
    // that the functor receives the flags of the field that holds the reference.
    bool sawFieldFlag = false;
    for (TransferMetaFlags flags : functor.flags)
        sawFieldFlag = sawFieldFlag || (flags & 0x800) != 0;
    EXPECT_TRUE(sawFieldFlag);
}

// Takes one scriptable object through all four transfers in turn: type tree, write, read and
// remap. These objects have no game object, so MakeScriptableObject replaces Add.
TEST_F(ScriptFieldTransfer, ScriptableObjectsTransferTheirFieldsInEveryKind)
{
    TextAsset& asset = MakeAsset();
    TextAsset& replacement = MakeAsset();
    MonoBehaviour& source = MakeScriptableObject("FieldAsset");
    Set<int32_t>(source, "count", -4);
    SetObject(source, "title", reinterpret_cast<MonoObject*>(AsMono(CreateScriptingString("stored"))));
    SetObject(source, "source", AsMono(GetOrCreateScriptingWrapper(&asset)));
    // Puts two ints into "values", the second of them 8, which the read below checks.
    CallScript(source, "Fill");

    TypeTree tree;
    BuildObjectTypeTree(source, tree);
    std::vector<std::string> fieldTypes;
    for (const TypeTree* field : ScriptFieldNodes(tree))
    {
        fieldTypes.emplace_back(std::string(field->m_Name.c_str()) + ":" + field->m_Type.c_str());
        // An int list's elements are ints: "Array" holds "size", then "data".
        if (std::string(field->m_Name.c_str()) == "values")
        {
            // The front child is the "Array" node and its last child is "data", whose type is that
            // of the elements.
            EXPECT_STREQ(field->m_Children.front().m_Children.back().m_Type.c_str(), "int");
        }
    }
    EXPECT_EQ(fieldTypes, (std::vector<std::string>{"count:int", "title:string", "values:vector", "source:PPtr<$TextAsset>"}));

    const std::vector<uint8_t> bytes = WriteToBytes(source);
    MonoBehaviour& target = MakeScriptableObject("FieldAsset");
    EXPECT_EQ(ReadFromBytes(target, bytes), bytes.size());
    EXPECT_EQ(Get<int32_t>(target, "count"), -4);
    EXPECT_EQ(GetString(target, "title"), "stored");
    int count = 0;
    MonoArray* values = ListItems(Get<MonoObject*>(target, "values"), count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(mono_array_get(values, int32_t, 1), 8);
    EXPECT_EQ(Get<MonoObject*>(target, "source"), AsMono(GetOrCreateScriptingWrapper(&asset)));

    MapIDs functor;
    functor.mapping[asset.GetInstanceID()] = replacement.GetInstanceID();
    RemapPPtrTransfer transfer(kNoTransferOptions, true);
    transfer.SetGenerateIDFunctor(&functor);
    // Remaps the instance that was just read, so the reference being replaced is one that came
    // from the stream.
    target.TransferRemapPPtr(transfer);
    EXPECT_EQ(Get<MonoObject*>(target, "source"), AsMono(GetOrCreateScriptingWrapper(&replacement)));
}

// Fixes the size of the record with nothing but the length in front for the name. The next test
// builds on this number.
TEST(GUIStyleRecord, DefaultStyleWithEmptyNameTakes312Bytes)
{
    GUIStyle style;
    EXPECT_EQ(WriteToBytes(style).size(), 312u);
}

TEST(GUIStyleRecord, NameIsPaddedBeforeTheFirstState)
{
    GUIStyle style;
    style.name = "Box";
    style.states[GUIStyle::kNormal].textColor = ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f);
    const std::vector<uint8_t> bytes = WriteToBytes(style);
    // "Box" adds three characters and one byte of padding to the 312 bytes of an unnamed style,
    // which gives 316.
    ASSERT_EQ(bytes.size(), 316u);
    // The length is a little-endian int, so its low byte comes first. The text takes bytes 4 to 6,
    // byte 7 is padding, and the first state starts at offset 8.
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 7), "Box");
    EXPECT_EQ(bytes[7], 0);

    GUIStyle read;
    // Set before the read to show that the record does not include this field: all the bytes are
    // consumed and the offset keeps its value.
    read.clipOffset = Vector2f(3.0f, 4.0f);
    EXPECT_EQ(ReadFromBytes(read, bytes), bytes.size());
    EXPECT_EQ(read.name, "Box");
    EXPECT_EQ(read.states[GUIStyle::kNormal].textColor.g, 0.25f);
    EXPECT_EQ(read.clipOffset.x, 3.0f);
}

TEST(GUIStyleRecord, RemapChangesOnlyTheReferencesThatAreSet)
{
    GUIStyle style;
    // A style holds its references as plain instance IDs, so the test can use made-up numbers
    // without creating any objects.
    style.states[GUIStyle::kNormal].background = 10;
    style.font = 20;
    struct Shift : GenerateIDFunctor
    {
        // Passes zero through, because zero stands for an unset reference. The shift turns 10 into
        // 110 and 20 into 120.
        int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override { return instanceID != 0 ? instanceID + 100 : 0; }
    } functor;
    RemapPPtrTransfer transfer(kNoTransferOptions, true);
    transfer.SetGenerateIDFunctor(&functor);
    style.Transfer(transfer);
    EXPECT_EQ(style.states[GUIStyle::kNormal].background, 110);
    EXPECT_EQ(style.font, 120);
    // Starts after kNormal, the one state that was given a background. The others have to stay at
    // zero.
    for (int i = GUIStyle::kHover; i < GUIStyle::kStateCount; ++i)
        EXPECT_EQ(style.states[i].background, 0);
}

/*
 * Generates type trees from small structures and checks the nodes that result. Build opens a root
 * node and runs the structure's Transfer with a GenerateTypeTree, which records a node for each
 * field instead of moving data. Indices follow the order in which nodes are opened, while byte
 * offsets come from the field's address relative to the object, so the two are independent. Later
 * tests cover path lookup, container shapes, flags and the comparison of two trees.
 */
#include <gtest/gtest.h>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TypeTrees/GenerateTypeTree.h"
#include "Runtime/Utilities/EngineString.h"

namespace
{
struct IntBoolFloat
{
    int32_t count = 0;
    bool enabled = false;
    float weight = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(count, "m_Count");
        transfer.Transfer(enabled, "m_Enabled");
        // Marks the field transferred just before it, m_Enabled, and not the one that follows.
        transfer.Align();
        transfer.Transfer(weight, "m_Weight");
    }
};

struct Positioned
{
    int32_t count = 0;
    Vector3f m_LocalPosition;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(count, "m_Count");
        transfer.Transfer(m_LocalPosition, "m_LocalPosition");
    }
};

struct Variable
{
    int32_t before = 0;
    EngineString name;
    std::vector<int16_t> values;
    std::map<int32_t, float> table;
    std::vector<uint8_t> bytes;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(before, "m_Before");
        transfer.Transfer(name, "m_Name");
        // The flag given here is looked for again on the vector's elements, to show that it is
        // passed down.
        transfer.Transfer(values, "m_Values", 0x10);
        transfer.Transfer(table, "m_Table");
        // Describing the type needs only the shape, so a size of 0 and an empty array will do.
        int32_t size = 0;
        transfer.TransferTypelessDataSize(size, "m_Bytes");
        transfer.TransferTypelessDataBytes(size, bytes.data());
    }
};

template<class T>
void Build(T& object, TypeTree& tree, TransferOptions options = kNoTransferOptions)
{
    GenerateTypeTree builder(tree, options, &object, sizeof(T));
    // An object's Transfer describes only its fields, so the root is opened and closed by hand
    // around it. The object's address and size let the builder tell members from temporaries.
    builder.BeginTransfer("Base", "TestClass", &object, kNoTransferFlags);
    object.Transfer(builder);
    builder.EndTransfer();
}

const TypeTree& Child(const TypeTree& node, size_t index)
{
    auto it = node.m_Children.begin();
    // The children are reached through an iterator, so index must be below their number.
    std::advance(it, index);
    return *it;
}
}

TEST(TypeTree, FixedFieldsGetSizesIndicesOffsetsAndAlignmentFlags)
{
    IntBoolFloat object;
    TypeTree tree;
    Build(object, tree);

    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "TestClass");
    EXPECT_EQ(tree.m_ByteSize, 9); // padding is not counted
    EXPECT_EQ(tree.m_Index, 0);
    EXPECT_EQ(tree.m_ByteOffset, 0);
    // Alignment of a child shows on its parent as a separate flag; the parent does not itself
    // become aligned.
    EXPECT_EQ(tree.m_MetaFlags, kMetaFlagAnyChildAligns);
    ASSERT_EQ(tree.m_Children.size(), 3u);

    struct Expected
    {
        const char* name;
        const char* type;
        int byteSize, index, byteOffset;
        TransferMetaFlags flags;
    };
    // Indices start at 1 because the root has 0. Offsets are positions in memory: the bool takes
    // byte 4, three bytes of padding follow, and the float starts at 8.
    const Expected expected[] = {
        {"m_Count", "int", 4, 1, 0, 0},
        {"m_Enabled", "bool", 1, 2, 4, kMetaFlagAlignBytes},
        {"m_Weight", "float", 4, 3, 8, 0},
    };
    for (size_t i = 0; i < 3; ++i)
    {
        const TypeTree& node = Child(tree, i);
        EXPECT_EQ(node.m_Name, expected[i].name);
        EXPECT_EQ(node.m_Type, expected[i].type);
        EXPECT_EQ(node.m_ByteSize, expected[i].byteSize) << expected[i].name;
        EXPECT_EQ(node.m_Index, expected[i].index) << expected[i].name;
        EXPECT_EQ(node.m_ByteOffset, expected[i].byteOffset) << expected[i].name;
        EXPECT_EQ(node.m_MetaFlags, expected[i].flags) << expected[i].name;
        EXPECT_EQ(node.m_Father, &tree);
    }
}

TEST(TypeTree, FindByPathWalksFieldNames)
{
    Positioned object;
    TypeTree tree;
    Build(object, tree);
    EXPECT_EQ(Child(tree, 1).m_Type, "Vector3f");
    EXPECT_EQ(Child(tree, 1).m_ByteSize, 12);
    // Numbering is depth first: Base 0, m_Count 1, m_LocalPosition 2, then x 3, y 4 and z 5.
    EXPECT_EQ(Child(Child(tree, 1), 2).m_Index, 5);
    const TypeTree* x = TypeTree::FindByPath(tree, "m_LocalPosition.x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->m_Type, "float");
    EXPECT_EQ(x->m_DataPointer, &object.m_LocalPosition.x);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_LocalPosition.q"), nullptr);
    // Paths start below the root, so the root's own name is not found. A trailing dot asks for a
    // child with an empty name and fails as well.
    EXPECT_EQ(TypeTree::FindByPath(tree, "Base"), nullptr);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_LocalPosition."), nullptr);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Count"), &Child(tree, 0));
}

TEST(TypeTree, ContainersHaveArrayShapesAndMakeAncestorsVariable)
{
    Variable object;
    TypeTree tree;
    Build(object, tree);
    // One field of variable size is enough to make the size of every node above it -1.
    EXPECT_EQ(tree.m_ByteSize, -1);
    ASSERT_EQ(tree.m_Children.size(), 5u);

    const TypeTree& name = Child(tree, 1);
    EXPECT_EQ(name.m_Type, "string");
    EXPECT_EQ(name.m_ByteSize, -1);
    // A string is a wrapper around an Array node. The alignment sits on the array, and the string
    // only records that something below it aligns.
    EXPECT_EQ(name.m_MetaFlags, kMetaFlagAnyChildAligns);
    const TypeTree& nameArray = Child(name, 0);
    EXPECT_EQ(nameArray.m_Type, "Array");
    EXPECT_EQ(nameArray.m_IsArray, 1);
    EXPECT_EQ(nameArray.m_MetaFlags, kMetaFlagHidden | kMetaFlagAlignBytes);
    EXPECT_EQ(Child(nameArray, 0).m_Name, "size");
    EXPECT_EQ(Child(nameArray, 0).m_ByteSize, 4);
    EXPECT_EQ(Child(nameArray, 1).m_Type, "char");
    EXPECT_EQ(Child(nameArray, 1).m_ByteOffset, -1); // a temporary outside the object
    EXPECT_NE(Child(nameArray, 1).m_DataPointer, nullptr);

    const TypeTree& values = Child(tree, 2);
    EXPECT_EQ(values.m_Type, "vector");
    EXPECT_EQ(Child(Child(values, 0), 1).m_Type, "SInt16");
    EXPECT_EQ(Child(Child(values, 0), 1).m_MetaFlags, 0x10u); // flags are inherited

    // The path names the container's inner levels too: the map, its Array, and the element node
    // called data.
    const TypeTree* pair = TypeTree::FindByPath(tree, "m_Table.Array.data");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->m_Type, "pair");
    EXPECT_EQ(Child(*pair, 0).m_Name, "first");
    EXPECT_EQ(Child(*pair, 1).m_Type, "float");

    // Typeless data has no wrapper: the node is itself the array, with the size and the byte
    // element as its children.
    const TypeTree& bytes = Child(tree, 4);
    EXPECT_EQ(bytes.m_Type, "TypelessData");
    EXPECT_EQ(bytes.m_IsArray, 1);
    EXPECT_EQ(bytes.m_MetaFlags, kMetaFlagAlignBytes);
    EXPECT_EQ(Child(bytes, 1).m_Type, "UInt8");
    EXPECT_EQ(Child(bytes, 1).m_ByteSize, 1);
}

TEST(TypeTree, AlignRightAfterOpeningSetsNoFlag)
{
    TypeTree tree;
    GenerateTypeTree builder(tree, kNoTransferOptions, nullptr, 0);
    builder.BeginTransfer("Base", "Empty", nullptr, kNoTransferFlags);
    // There is no earlier child to mark at this point, and the flag must not land on the parent
    // instead.
    builder.Align();
    builder.EndTransfer();
    EXPECT_EQ(tree.m_MetaFlags, 0u);
    // Without an object there is nothing to measure from, so the offset is -1.
    EXPECT_EQ(tree.m_ByteOffset, -1);
}

TEST(TypeTree, FlaggedFieldsGetNoIndexOnlyWhenAsked)
{
    struct Flagged
    {
        int32_t a = 0, b = 0;
    } object;
    // A flagged field that is ignored also uses up no number: b then gets 1, where it would
    // otherwise get 2.
    for (const TransferOptions options : {kNoTransferOptions, kTransferIgnoreFlaggedIndices})
    {
        TypeTree tree;
        GenerateTypeTree builder(tree, options, &object, sizeof(object));
        builder.BeginTransfer("Base", "Flagged", &object, kNoTransferFlags);
        builder.Transfer(object.a, "a", kMetaFlagIgnoreIndex);
        builder.Transfer(object.b, "b");
        builder.EndTransfer();
        const bool ignored = options == kTransferIgnoreFlaggedIndices;
        EXPECT_EQ(Child(tree, 0).m_Index, ignored ? -1 : 1);
        EXPECT_EQ(Child(tree, 1).m_Index, ignored ? 1 : 2);
    }
}

TEST(TypeTree, EqualityIgnoresIndicesAndFlagsOtherThanAlignment)
{
    Positioned object;
    TypeTree a;
    TypeTree b;
    Build(object, a);
    Build(object, b);
    EXPECT_TRUE(TypeTree::Equals(a, b));

    // Index, offset and unrelated flag bits can differ between trees that describe the same data,
    // so the comparison passes over them.
    b.m_Children.front().m_Index = 40;
    b.m_Children.front().m_MetaFlags |= 0x100;
    b.m_ByteOffset = 3;
    EXPECT_TRUE(TypeTree::Equals(a, b));

    b.m_Children.front().m_MetaFlags |= kMetaFlagAlignBytes;
    EXPECT_FALSE(TypeTree::Equals(a, b));
    // Takes the alignment difference back, so that only the version can cause the next mismatch.
    b.m_Children.front().m_MetaFlags &= ~kMetaFlagAlignBytes;
    b.m_Children.back().m_Version = 2;
    EXPECT_FALSE(TypeTree::Equals(a, b));

    Variable other;
    TypeTree c;
    Build(other, c);
    EXPECT_FALSE(TypeTree::Equals(a, c));
}

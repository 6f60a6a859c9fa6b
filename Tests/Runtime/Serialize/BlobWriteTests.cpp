/*
 * Checks the bytes that BlobWrite produces for structures linked by OffsetPtr, and that those
 * bytes can be used in place. The structures describe themselves through Transfer, WriteBlob turns
 * one into a blob, and the tests then look at it in two ways. Int and AllZero inspect raw offsets
 * and padding, while PlacedBlob copies the blob to an aligned address and follows its pointers.
 * Expected numbers come from the layout: a pointer field takes eight bytes, and its first four
 * hold the distance from the field itself to the target.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Serialize/Transfer/BlobWrite.h"

namespace
{
struct Triple
{
    int32_t v[3];
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(v[0], "v[0]");
        transfer.Transfer(v[1], "v[1]");
        transfer.Transfer(v[2], "v[2]");
    }
};

struct Root
{
    int32_t value = 0;
    OffsetPtr<Triple> triple;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(triple, "triple");
    }
};

struct ArrayRoot
{
    // Decides how many elements are written, whatever data points at; with 0 even a non-null data
    // leaves its field zero.
    uint32_t count = 0;
    OffsetPtr<int32_t> data;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(count, "count");
        transfer.TransferArray(data, count, "data");
    }
};

// The 16-byte alignment forces a gap in front of it when the blob so far does not end on a
// multiple of 16.
struct alignas(16) Wide
{
    float f[4];
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        for (float& value : f)
            transfer.Transfer(value, "f");
    }
};

struct MixedRoot
{
    int32_t value = 0;
    OffsetPtr<Triple> none;
    OffsetPtr<Wide> wide;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(none, "none");
        transfer.Transfer(wide, "wide");
    }
};

// Points to its own type, so writing one node goes on along the whole chain until a null next.
struct Node
{
    int32_t value = 0;
    OffsetPtr<Node> next;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(next, "next");
    }
};

// Tail padding and small fields: the blob follows the memory layout.
struct Inner
{
    int32_t a = 0;
    uint8_t b = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
    }
};

// On the usual layout inner takes bytes 0 to 7 with three of padding at its end, c is at 8, d at
// 10 and e at 12, which makes 16 bytes with another gap at 9.
struct Outer
{
    Inner inner;
    uint8_t c = 0;
    int16_t d = 0;
    float e = 0;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(inner, "inner");
        transfer.Transfer(c, "c");
        transfer.Transfer(d, "d");
        transfer.Transfer(e, "e");
    }
};

// Transfers more than it holds.
struct Overlong
{
    int32_t a = 1;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // This field already fills the four bytes of the structure, so the next transfer has no
        // room left and must be turned down.
        transfer.Transfer(a, "a");
        transfer.Transfer(a, "again");
    }
};

template<class T>
BlobWrite::Blob WriteBlob(T& root)
{
    BlobWrite::Blob blob(kMemDynamicArray);
    BlobWrite writer(blob, -2);
    writer.Transfer(root, "Base");
    return blob;
}

// Copies the bytes out instead of casting, so the offset needs no alignment; offset + 4 must not
// exceed the blob's size.
int32_t Int(const BlobWrite::Blob& blob, size_t offset)
{
    int32_t value;
    std::memcpy(&value, blob.data() + offset, 4);
    return value;
}

// Covers the half-open range from first up to but not including last, so an empty range counts as
// zero.
bool AllZero(const BlobWrite::Blob& blob, size_t first, size_t last)
{
    for (size_t i = first; i < last; ++i)
    {
        if (blob[i] != 0)
            return false;
    }
    return true;
}

// The blob's bytes at a fresh 16-byte aligned address, read in place as T.
template<class T>
class PlacedBlob
{
public:
    // Rounds up to whole blocks and has at least one even for an empty blob: 24 bytes give 24 / 16
    // + 1 = 2 blocks, 48 give 4. The blob may be moved because its pointers are relative.
    explicit PlacedBlob(const BlobWrite::Blob& blob) : m_Bytes(blob.size() / 16 + 1)
    {
        std::memcpy(m_Bytes.data(), blob.data(), blob.size());
    }
    // The reference points into m_Bytes, so it must not outlive this object.
    const T& Root() const { return *reinterpret_cast<const T*>(m_Bytes.data()); }

private:
    struct alignas(16) Block
    {
        uint8_t bytes[16];
    };
    std::vector<Block> m_Bytes;
};
}

TEST(BlobWrite, StructureWithAPointerToThreeInts)
{
    Triple triple{{10, 20, 30}};
    Root root;
    root.value = 7;
    root.triple.Set(&triple);
    const BlobWrite::Blob blob = WriteBlob(root);
    // Root takes 12 bytes, 4 for value and 8 for the pointer field, and Triple adds 12 more. The
    // capacity check after it demands that no spare memory stays allocated.
    ASSERT_EQ(blob.size(), 24u);
    EXPECT_EQ(blob.capacity(), 24u);
    EXPECT_EQ(Int(blob, 0), 7);
    EXPECT_EQ(Int(blob, 4), 8);   // 12 - 4
    EXPECT_EQ(Int(blob, 8), 0);   // the resolved-address slot
    EXPECT_EQ(Int(blob, 12), 10);
    EXPECT_EQ(Int(blob, 20), 30);

    const PlacedBlob<Root> placed(blob);
    EXPECT_EQ(placed.Root().value, 7);
    EXPECT_EQ(placed.Root().triple->v[1], 20);
}

TEST(BlobWrite, NullPointersAndEmptyArraysAppendNothing)
{
    Root root;
    root.value = 3;
    const BlobWrite::Blob nullBlob = WriteBlob(root);
    ASSERT_EQ(nullBlob.size(), 12u);
    EXPECT_TRUE(AllZero(nullBlob, 4, 12));

    int32_t values[2] = {5, 6};
    ArrayRoot empty;
    // The pointer is set but count stays 0, so this tells an empty array from a null pointer.
    empty.data.Set(values);
    const BlobWrite::Blob emptyBlob = WriteBlob(empty);
    ASSERT_EQ(emptyBlob.size(), 12u);
    EXPECT_TRUE(AllZero(emptyBlob, 0, 12));
}

TEST(BlobWrite, ArraysBecomeBlocksAfterTheirOwner)
{
    int32_t values[3] = {4, 5, 6};
    ArrayRoot array;
    array.count = 3;
    array.data.Set(values);
    const BlobWrite::Blob blob = WriteBlob(array);
    ASSERT_EQ(blob.size(), 24u);
    EXPECT_EQ(Int(blob, 0), 3);
    // The field at 4 points to the block at 12, right after the 12-byte owner, hence 8.
    EXPECT_EQ(Int(blob, 4), 8);
    const PlacedBlob<ArrayRoot> placed(blob);
    EXPECT_EQ(placed.Root().data[0], 4);
    EXPECT_EQ(placed.Root().data[2], 6);
}

TEST(BlobWrite, TargetsLandAtTheirAlignment)
{
    Wide wide{{1, 2, 3, 4}};
    MixedRoot root;
    root.wide.Set(&wide);
    const BlobWrite::Blob blob = WriteBlob(root);
    // MixedRoot ends at 20, the next multiple of 16 is 32, and Wide fills 32 to 48. The null
    // pointer before it adds nothing.
    ASSERT_EQ(blob.size(), 48u);
    EXPECT_EQ(Int(blob, 4), 0);
    EXPECT_EQ(Int(blob, 12), 32 - 12);
    EXPECT_TRUE(AllZero(blob, 20, 32));
    const PlacedBlob<MixedRoot> placed(blob);
    // Holds only because PlacedBlob itself starts on a 16-byte boundary; at other addresses the
    // offset 32 would not be enough.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(placed.Root().wide.Get()) % 16, 0u);
    EXPECT_EQ(placed.Root().wide->f[3], 4.0f);
}

TEST(BlobWrite, ChainsFollowEachOtherWithPositiveOffsets)
{
    Node nodes[3];
    for (int i = 0; i < 3; ++i)
        nodes[i].value = 100 + i;
    // The last link points back in memory; in the blob every target lies after its pointer.
    nodes[0].next.Set(&nodes[2]);
    // The chain runs 0, 2, 1, so the nodes land at 0, 12 and 24. Each pointer field lies 4 bytes
    // into its node, which gives 12 - 4 = 8 and 24 - 16 = 8.
    nodes[2].next.Set(&nodes[1]);
    const BlobWrite::Blob blob = WriteBlob(nodes[0]);
    ASSERT_EQ(blob.size(), 36u);
    EXPECT_EQ(Int(blob, 4), 8);
    EXPECT_EQ(Int(blob, 16), 8);
    const PlacedBlob<Node> placed(blob);
    const Node& first = placed.Root();
    EXPECT_EQ(first.value, 100);
    EXPECT_EQ(first.next->value, 102);
    EXPECT_EQ(first.next->next->value, 101);
    EXPECT_TRUE(first.next->next->next.IsNull());
}

TEST(BlobWrite, FieldsKeepTheMemoryLayout)
{
    Outer outer;
    outer.inner.a = 0x01020304;
    outer.inner.b = 0x55;
    outer.c = 0x66;
    outer.d = -2;
    outer.e = 1.5f;
    const BlobWrite::Blob blob = WriteBlob(outer);
    ASSERT_EQ(blob.size(), sizeof(Outer));
    Outer copy;
    std::memcpy(&copy, blob.data(), sizeof(copy));
    EXPECT_EQ(copy.inner.a, outer.inner.a);
    EXPECT_EQ(copy.inner.b, outer.inner.b);
    EXPECT_EQ(copy.c, outer.c);
    EXPECT_EQ(copy.d, outer.d);
    EXPECT_EQ(copy.e, outer.e);
    // Padding inside Inner, between b at 4 and c at 8; it must be zero and not leftover memory.
    EXPECT_TRUE(AllZero(blob, 5, 8));
}

TEST(BlobWrite, FieldsBeyondTheStructureAreRefused)
{
    LogCapture capture;
    Overlong overlong;
    const BlobWrite::Blob blob = WriteBlob(overlong);
    // The refused field adds no bytes, and the one before it keeps its value.
    EXPECT_EQ(blob.size(), 4u);
    EXPECT_EQ(Int(blob, 0), 1);
    EXPECT_TRUE(capture.Contains("transfers more bytes than it has"));
}

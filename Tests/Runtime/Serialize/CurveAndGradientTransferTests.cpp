/*
 * Checks the serialized form of gradients and animation curves: exact bytes, type tree nodes,
 * repair of bad input and keys that stay in a resource image. Field wraps a value as a single
 * member so that the shared round-trip helpers can write and read it, and BuildTree describes the
 * same member as a type tree. Expected streams are put together by hand and compared with the
 * written ones or fed to the reader. Evaluating the result then shows that the object works after
 * the transfer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "LogCapture.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// One field "m_Value" referring to the value under test.
template<class T>
struct Field
{
    // A reference, so reading through the wrapper changes the caller's object directly.
    T& value;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.Transfer(value, "m_Value"); }
};

template<class T>
std::vector<uint8_t> Write(T& value)
{
    Field<T> field{value};
    return WriteToBytes(field);
}

template<class T>
size_t Read(T& value, const std::vector<uint8_t>& bytes)
{
    Field<T> field{value};
    return ReadFromBytes(field, bytes);
}

template<class T>
void BuildTree(T& value, TypeTree& tree)
{
    // The tree itself becomes the root node, and the value is its first child, which is why the
    // tests begin with Child(tree, 0).
    GenerateTypeTree builder(tree, kNoTransferOptions, &value, sizeof(T));
    builder.BeginTransfer("Base", "Holder", &value, kNoTransferFlags);
    builder.Transfer(value, "m_Value");
    builder.EndTransfer();
}

const TypeTree& Child(const TypeTree& node, size_t index)
{
    // Steps through the children with an iterator; the index must be smaller than their number.
    auto it = node.m_Children.begin();
    std::advance(it, index);
    return *it;
}

uint16_t U16(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint16_t value;
    std::memcpy(&value, bytes.data() + offset, 2);
    return value;
}

float F32(const std::vector<uint8_t>& bytes, size_t offset)
{
    float value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void AppendFloat(std::vector<uint8_t>& bytes, float value)
{
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + 4);
}

// A gradient's bytes with the given key counts: colour keys red, then blue; alpha 200 then 100.
std::vector<uint8_t> GradientBytes(uint8_t colorCount, uint8_t alphaCount)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 8; ++i)
        bytes.insert(bytes.end(), {uint8_t(i == 0 ? 255 : 0), 0, uint8_t(i == 0 ? 0 : 255), uint8_t(i == 0 ? 200 : 100)});
    for (int i = 0; i < 16; ++i)
    {
        // Zero for the first colour time and the first alpha time (i = 0 and 8), and the largest
        // value for the rest. It is stored low byte first.
        const uint16_t time = static_cast<uint16_t>(i % 8 == 0 ? 0 : 65535);
        bytes.insert(bytes.end(), {uint8_t(time), uint8_t(time >> 8)});
    }
    bytes.insert(bytes.end(), {colorCount, alphaCount, 0, 0});
    return bytes;
}

// A curve read with the streamed resource image active.
struct CurveFromImage
{
    ResourceImage* image;
    AnimationCurve curve;
    // Needs a transfer with a cached reader, so this structure can only be read. The image has to
    // be set and made active before the curve is transferred.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ResourceImageGroup group;
        group.images[kResourceImageStreamed] = image;
        transfer.GetCachedReader().SetResourceImageGroup(group);
        transfer.GetCachedReader().SetActiveResourceImage(kResourceImageStreamed);
        transfer.Transfer(curve, "m_Curve");
    }
};

Gradient MakeGradient()
{
    const Gradient::ColorKey colors[] = {{ColorRGBAf(1, 0, 0, 1), 0.0f}, {ColorRGBAf(0, 1, 0, 1), 0.5f},
                                         {ColorRGBAf(0, 0, 1, 1), 1.0f}};
    const Gradient::AlphaKey alphas[] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    Gradient gradient;
    gradient.SetKeys(colors, 3, alphas, 2);
    return gradient;
}
}

TEST(GradientTransfer, SixtySixBytesAndPadding)
{
    Gradient gradient = MakeGradient();
    const std::vector<uint8_t> bytes = Write(gradient);
    // 8 * 4 bytes of keys, 8 * 2 of colour times, 8 * 2 of alpha times and 2 counts make 66,
    // rounded up to 68.
    ASSERT_EQ(bytes.size(), 68u);
    EXPECT_EQ(bytes[0], 255);   // key0 r
    EXPECT_EQ(bytes[3], 255);   // key0 a
    EXPECT_EQ(bytes[5], 255);   // key1 g
    // Colour and alpha keys share a slot by index and not by time: key1 holds green from 0.5
    // together with the alpha from 1.0.
    EXPECT_EQ(bytes[7], 0);     // key1 a: the second alpha key
    EXPECT_EQ(bytes[10], 255);  // key2 b
    // Times are scaled to 65535, and 0.5 gives 32767.5, which is rounded up.
    EXPECT_EQ(U16(bytes, 32 + 2), 32768);     // ctime1
    EXPECT_EQ(U16(bytes, 32 + 4), 65535);     // ctime2
    EXPECT_EQ(U16(bytes, 48 + 2), 65535);     // atime1
    EXPECT_EQ(bytes[64], 3);
    EXPECT_EQ(bytes[65], 2);
    EXPECT_EQ(bytes[66], 0);
    EXPECT_EQ(bytes[67], 0);

    Gradient read;
    EXPECT_EQ(Read(read, bytes), bytes.size());
    for (float t : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f})
        EXPECT_EQ(read.Evaluate(t), gradient.Evaluate(t)) << t;
}

TEST(GradientTransfer, ReadingRepairsKeyCounts)
{
    const struct
    {
        uint8_t colorCount, alphaCount;
        int expectedColor, expectedAlpha;
        // Counts below two are raised without a message; only counts above eight are cut down with
        // one.
        bool error;
    } cases[] = {{2, 1, 2, 2, false}, {0, 0, 2, 2, false}, {9, 2, 8, 2, true}, {255, 200, 8, 8, true}};
    for (const auto& c : cases)
    {
        LogCapture capture;
        Gradient gradient;
        Read(gradient, GradientBytes(c.colorCount, c.alphaCount));
        EXPECT_EQ(gradient.GetNumColorKeys(), c.expectedColor) << int(c.colorCount);
        EXPECT_EQ(gradient.GetNumAlphaKeys(), c.expectedAlpha) << int(c.alphaCount);
        EXPECT_EQ(capture.Contains("at most 8 of each are kept"), c.error) << int(c.colorCount);
        // Evaluation and baking stay within the eight keys.
        gradient.Evaluate(0.5f);
        OptimizedGradient baked;
        gradient.Bake(baked);
        // Eight colour and eight alpha keys can give at most 16 different times.
        EXPECT_LE(baked.count, 16);
    }

    Gradient oneAlpha;
    Read(oneAlpha, GradientBytes(2, 1));
    EXPECT_EQ(oneAlpha.GetAlphaTime(0), 0);
    EXPECT_EQ(oneAlpha.GetAlphaTime(1), 65535);
    EXPECT_EQ(oneAlpha.Evaluate(0.0f).a, 200);
    // The second slot in the bytes holds alpha 100, but the count says it is unused. The single
    // key is therefore repeated at the end, and the stale value must not appear.
    EXPECT_EQ(oneAlpha.Evaluate(1.0f).a, 200);
    EXPECT_EQ(oneAlpha.Evaluate(1.0f).b, 255);
}

TEST(GradientTransfer, TypeTreeNodes)
{
    Gradient gradient;
    TypeTree tree;
    BuildTree(gradient, tree);
    const TypeTree& node = Child(tree, 0);
    EXPECT_EQ(node.m_Type, "GradientNEW");
    EXPECT_EQ(node.m_Version, 1);
    // Eight keys, eight colour times, eight alpha times and two counts; so ctime0 is at 8 and
    // atime7 at 23.
    ASSERT_EQ(node.m_Children.size(), 26u);
    const struct
    {
        size_t index;
        const char* name;
        const char* type;
        int byteSize;
    } expected[] = {{0, "key0", "ColorRGBA", 4}, {7, "key7", "ColorRGBA", 4}, {8, "ctime0", "UInt16", 2},
                    {23, "atime7", "UInt16", 2}, {24, "m_NumColorKeys", "UInt8", 1}, {25, "m_NumAlphaKeys", "UInt8", 1}};
    for (const auto& e : expected)
    {
        const TypeTree& child = Child(node, e.index);
        EXPECT_EQ(child.m_Name, e.name);
        EXPECT_EQ(child.m_Type, e.type);
        EXPECT_EQ(child.m_ByteSize, e.byteSize) << e.name;
        EXPECT_TRUE(child.m_MetaFlags & 0x1) << e.name;
    }
    // The last count asks for alignment, which accounts for the two padding bytes after byte 66.
    EXPECT_TRUE(Child(node, 25).m_MetaFlags & kMetaFlagAlignBytes);
}

TEST(CurveTransfer, KeysThenWrapModes)
{
    AnimationCurve curve;
    Keyframe first(0.0f, 1.0f);
    first.outSlope = 2.0f;
    Keyframe second(1.0f, 3.0f);
    second.inSlope = 4.0f;
    curve.AddKey(first);
    curve.AddKey(second);
    curve.SetPreInfinity(kWrapLoop);
    curve.SetPostInfinity(kWrapPingPong);
    const std::vector<uint8_t> bytes = Write(curve);
    // The key count, two keys of four floats each and the two wrap modes: 44 bytes.
    ASSERT_EQ(bytes.size(), 4u + 2 * 16 + 8);
    std::vector<uint8_t> expected;
    AppendInt(expected, 2);
    // Each key is time, value, inSlope, outSlope. The slopes that were not set above come out as
    // 0.
    for (float f : {0.0f, 1.0f, 0.0f, 2.0f, 1.0f, 3.0f, 4.0f, 0.0f})
        AppendFloat(expected, f);
    // The stream uses its own constants for the wrap modes, so they are translated when written
    // and turned back when read.
    AppendInt(expected, kCurveWrapRepeat);
    AppendInt(expected, kCurveWrapPingPong);
    EXPECT_EQ(bytes, expected);

    AnimationCurve read;
    Read(read, bytes);
    ASSERT_EQ(read.GetKeyCount(), 2);
    EXPECT_EQ(read.GetPreInfinity(), kWrapLoop);
    EXPECT_EQ(read.GetPostInfinity(), kWrapPingPong);
    // The first and last times lie outside the keys at 0 and 1, so they depend on the wrap modes
    // that were read.
    for (float t : {-0.5f, 0.3f, 1.7f})
        EXPECT_EQ(read.Evaluate(t), curve.Evaluate(t)) << t;
}

TEST(CurveTransfer, VectorAndRotationKeysRoundTrip)
{
    AnimationCurveVec3 positions;
    KeyframeTpl<Vector3f> position(0.5f, Vector3f(1, 2, 3));
    position.outSlope = Vector3f(4, 5, 6);
    positions.AddKey(position);
    const std::vector<uint8_t> positionBytes = Write(positions);
    ASSERT_EQ(positionBytes.size(), 4u + 40 + 8);
    // Skips the count, the time, the value, the in slope and two floats of the out slope to reach
    // its z at byte 40.
    EXPECT_EQ(F32(positionBytes, 4 + 4 + 12 + 12 + 8), 6.0f);
    AnimationCurveVec3 readPositions;
    Read(readPositions, positionBytes);
    EXPECT_EQ(readPositions.EvaluateClamped(0.5f), Vector3f(1, 2, 3));

    AnimationCurveQuat rotations;
    rotations.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    rotations.AddKey(KeyframeTpl<Quaternionf>(2.0f, Quaternionf(0, 1, 0, 0)));
    const std::vector<uint8_t> rotationBytes = Write(rotations);
    // A rotation key is one float of time and three quaternions, 4 + 3 * 16 = 52 bytes.
    ASSERT_EQ(rotationBytes.size(), 4u + 2 * 52 + 8);
    AnimationCurveQuat readRotations;
    Read(readRotations, rotationBytes);
    EXPECT_EQ(readRotations.EvaluateClamped(1.0f), rotations.EvaluateClamped(1.0f));
}

TEST(CurveTransfer, ReadingReplacesKeysAndClearsCaches)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 0.0f));
    curve.AddKey(Keyframe(1.0f, 0.0f));
    // These two calls fill the caches before the read. If reading left them in place, the later
    // calls at the same time could still return 0 instead of 6.
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(curve.EvaluateClamped(0.5f), 0.0f);

    AnimationCurve other;
    other.AddKey(Keyframe(0.0f, 6.0f));
    other.AddKey(Keyframe(1.0f, 6.0f));
    Read(curve, Write(other));
    EXPECT_EQ(curve.Evaluate(0.5f), 6.0f);
    EXPECT_EQ(curve.EvaluateClamped(0.5f), 6.0f);
}

TEST(CurveTransfer, CorruptKeyCountGivesAnEmptyCurve)
{
    std::vector<uint8_t> bytes;
    // With 16 bytes for each key this asks for exactly 4 GiB, a size that would wrap to 0 in 32
    // bits, while only four bytes follow.
    AppendInt(bytes, 0x10000000);
    AppendInt(bytes, 0);
    LogCapture capture;
    AnimationCurve curve;
    // Gives the curve a key beforehand, to show that the failed read removes it and does not leave
    // old data behind.
    curve.AddKey(Keyframe(0.0f, 3.0f));
    Read(curve, bytes);
    EXPECT_TRUE(capture.Contains("corrupted"));
    EXPECT_EQ(curve.GetKeyCount(), 0);
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(curve.EvaluateClamped(0.0f), 0.0f);
}

TEST(CurveTransfer, TypeTreeNodes)
{
    AnimationCurveVec3 curve;
    TypeTree tree;
    BuildTree(curve, tree);
    const TypeTree& node = Child(tree, 0);
    EXPECT_EQ(node.m_Type, "AnimationCurve");
    EXPECT_EQ(node.m_Version, 2);
    ASSERT_EQ(node.m_Children.size(), 3u);
    EXPECT_EQ(Child(node, 0).m_Name, "m_Curve");
    EXPECT_EQ(Child(node, 0).m_Type, "vector");
    EXPECT_TRUE(Child(node, 0).m_MetaFlags & 0x1);
    // The element node of the key array sits below the vector's Array node. Its 40 bytes are a
    // float and three vectors of 12.
    const TypeTree* key = TypeTree::FindByPath(node, "m_Curve.Array.data");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->m_Type, "Keyframe");
    EXPECT_EQ(key->m_ByteSize, 40);
    const char* const names[] = {"time", "value", "inSlope", "outSlope"};
    const char* const types[] = {"float", "Vector3f", "Vector3f", "Vector3f"};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Child(*key, i).m_Name, names[i]);
        EXPECT_EQ(Child(*key, i).m_Type, types[i]);
    }
    EXPECT_EQ(Child(node, 1).m_Name, "m_PreInfinity");
    EXPECT_EQ(Child(node, 2).m_Name, "m_PostInfinity");
    EXPECT_EQ(Child(node, 2).m_Type, "int");
}

TEST(CurveTransfer, KeysInAResourceImageStayThere)
{
    TemporaryFolder folder;
    const std::string path = folder / "curve.resS";
    // Sixteen bytes in front, so that the keys do not start at 0 and the stored offset has to be
    // used. Two keys of 16 bytes follow: value 1 at time 0 and value 5 at time 2.
    std::vector<uint8_t> image(16, 0);
    for (float f : {0.0f, 1.0f, 0.0f, 0.0f, 2.0f, 5.0f, 0.0f, 0.0f})
        AppendFloat(image, f);
    ASSERT_TRUE(WriteBytesToFile(image.data(), image.size(), path));
    ResourceImage resource(path.c_str(), false);

    // Declared after the resource and so destroyed before it, which matters because the curve's
    // keys will point into the image.
    CurveFromImage holder{&resource, AnimationCurve()};
    std::vector<uint8_t> bytes;
    AppendInt(bytes, 2);   // key count
    // Takes the place of the keys: with an active image the stream holds the count and an offset,
    // and the wrap modes come straight after.
    AppendInt(bytes, 16);  // offset of the keys in the image
    AppendInt(bytes, kCurveWrapClamp);
    AppendInt(bytes, kCurveWrapClamp);
    EXPECT_EQ(ReadFromBytes(holder, bytes), bytes.size());
    ASSERT_EQ(holder.curve.GetKeyCount(), 2);
    // The same address proves that the keys are used in place and were not copied.
    EXPECT_EQ(static_cast<const void*>(&holder.curve.GetKey(0)), static_cast<const void*>(resource.GetData() + 16));
    EXPECT_EQ(holder.curve.Evaluate(2.0f), 5.0f);

    // A change copies the keys out and leaves the image as it was.
    holder.curve.AddKey(Keyframe(0.5f, 9.0f));
    EXPECT_NE(static_cast<const void*>(&holder.curve.GetKey(0)), static_cast<const void*>(resource.GetData() + 16));
    // Byte 20 is the value of the first key, 16 + 4 for its time, and it must still be 1 after the
    // change.
    EXPECT_EQ(F32(std::vector<uint8_t>(resource.GetData(), resource.GetData() + resource.GetSize()), 20), 1.0f);
    EXPECT_EQ(holder.curve.GetKeyCount(), 3);
}

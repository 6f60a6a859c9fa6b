/*
 * Checks how arrays are read when their elements lie in a separate resource image and the main
 * stream holds just a count and an offset. The Transfer methods give the reader a group of images
 * and activate one before a field, which sends that field to the image. The fixture writes the
 * image file and loads it, and the tests build the main stream by hand to match.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
// Each array may take its elements from the active resource image.
struct ImageArrays
{
    ResourceImageGroup images;
    int active = -1;
    dynamic_array<float> weights{kMemTempAlloc};
    std::vector<uint8_t> bytes;
    // Starts with an element so that a read which leaves the vector empty can be told from one
    // that never touched it.
    std::vector<int32_t> values{7};
    int32_t after = 0;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.GetCachedReader().SetResourceImageGroup(images);
        // An activation lasts for one field, so it is repeated before each array. With active at
        // -1 the arrays are read inline.
        if (active >= 0)
            transfer.GetCachedReader().SetActiveResourceImage(static_cast<ResourceImageIndex>(active));
        transfer.Transfer(weights, "m_Weights");
        if (active >= 0)
            transfer.GetCachedReader().SetActiveResourceImage(static_cast<ResourceImageIndex>(active));
        transfer.Transfer(bytes, "m_Bytes");
        if (active >= 0)
            transfer.GetCachedReader().SetActiveResourceImage(static_cast<ResourceImageIndex>(active));
        transfer.Transfer(values, "m_Values");
        transfer.Transfer(after, "m_After");
    }
};

// Only the first array is taken from the image.
struct FirstFieldFromImage
{
    ImageArrays* arrays;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.GetCachedReader().SetResourceImageGroup(arrays->images);
        transfer.GetCachedReader().SetActiveResourceImage(kResourceImageStreamed);
        transfer.Transfer(arrays->weights, "m_Weights");
        transfer.Transfer(arrays->bytes, "m_Bytes");
        // The inline byte array holds one byte and three of padding, which must be skipped before
        // the next count.
        transfer.Align();
        transfer.Transfer(arrays->values, "m_Values");
        transfer.Transfer(arrays->after, "m_After");
    }
};

std::vector<uint8_t> CountAndOffset(std::initializer_list<std::pair<int32_t, int32_t>> fields, int32_t after)
{
    std::vector<uint8_t> bytes;
    for (const auto& [count, offset] : fields)
    {
        AppendInt(bytes, count);
        AppendInt(bytes, offset);
    }
    AppendInt(bytes, after);
    return bytes;
}

// A 32-byte image file: three floats, then four bytes at 16.
class ResourceImageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Path = m_Folder / "level0.resG";
        uint8_t data[32] = {};
        const float weights[3] = {0.5f, 1.5f, 2.5f};
        std::memcpy(data, weights, sizeof(weights));
        for (int i = 0; i < 4; ++i)
            data[16 + i] = static_cast<uint8_t>(0xA0 + i);
        ASSERT_TRUE(WriteBytesToFile(data, sizeof(data), m_Path));
        // Loaded into memory because of the false argument, although it is placed in the slot for
        // streamed images below.
        m_Image = std::make_unique<ResourceImage>(m_Path.c_str(), false);
        m_Arrays.images.images[kResourceImageStreamed] = m_Image.get();
    }
    TemporaryFolder m_Folder;
    std::string m_Path;
    std::unique_ptr<ResourceImage> m_Image;
    // Declared after the image, so it is destroyed first: the weights may point into the image's
    // memory.
    ImageArrays m_Arrays;
};
}

TEST_F(ResourceImageTest, ImagesInMemoryHoldTheWholeFileStreamedOnesTheirPath)
{
    EXPECT_EQ(m_Image->GetSize(), 32u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m_Image->GetData()) % 16, 0u);
    EXPECT_EQ(m_Image->GetData()[17], 0xA1);
    EXPECT_TRUE(m_Image->GetPath().empty());

    const ResourceImage streamed(m_Path.c_str(), true);
    EXPECT_EQ(streamed.GetData(), nullptr);
    EXPECT_EQ(streamed.GetPath(), m_Path.c_str());
}

TEST_F(ResourceImageTest, ArraysReferToOrCopyTheImageBytes)
{
    m_Arrays.active = kResourceImageStreamed;
    // Three pairs and the final value make seven ints, or 28 bytes. The weights point straight at
    // the image, while the byte vector gets a copy. The int32_t vector ends up empty in spite of
    // its count of 2.
    EXPECT_EQ(ReadFromBytes(m_Arrays, CountAndOffset({{3, 0}, {4, 16}, {2, 0}}, 99)), 28u);
    ASSERT_EQ(m_Arrays.weights.size(), 3u);
    EXPECT_FALSE(m_Arrays.weights.owns_data());
    EXPECT_EQ(static_cast<const void*>(m_Arrays.weights.data()), static_cast<const void*>(m_Image->GetData()));
    EXPECT_EQ(m_Arrays.weights[2], 2.5f);
    EXPECT_EQ(m_Arrays.bytes, (std::vector<uint8_t>{0xA0, 0xA1, 0xA2, 0xA3}));
    EXPECT_TRUE(m_Arrays.values.empty());
    EXPECT_EQ(m_Arrays.after, 99);
}

TEST_F(ResourceImageTest, TheImageIsActiveForOneFieldOnly)
{
    std::vector<uint8_t> bytes;
    AppendInt(bytes, 3); // weights: count and offset in the image
    AppendInt(bytes, 0);
    AppendInt(bytes, 1); // bytes inline
    bytes.insert(bytes.end(), {0x55, 0, 0, 0});
    AppendInt(bytes, 1); // values inline
    AppendInt(bytes, 42);
    AppendInt(bytes, 5);
    FirstFieldFromImage first{&m_Arrays};
    // Consuming all 28 bytes shows that the later fields were read inline.
    EXPECT_EQ(ReadFromBytes(first, bytes), bytes.size());
    EXPECT_EQ(m_Arrays.weights.size(), 3u);
    EXPECT_EQ(m_Arrays.bytes, (std::vector<uint8_t>{0x55}));
    EXPECT_EQ(m_Arrays.values, (std::vector<int32_t>{42}));
    EXPECT_EQ(m_Arrays.after, 5);
}

TEST_F(ResourceImageTest, RangesOutsideTheImageGiveEmptyArrays)
{
    LogCapture capture;
    m_Arrays.active = kResourceImageStreamed;
    // Four floats at offset 24 would end at byte 40 of a 32-byte image, and the second range lies
    // far beyond it. Both pairs are still consumed, so the value after them is read correctly.
    ReadFromBytes(m_Arrays, CountAndOffset({{4, 24}, {0x7FFFFFFF, 0xFFFFFFF}, {0, 0}}, 1));
    EXPECT_TRUE(m_Arrays.weights.empty());
    EXPECT_TRUE(m_Arrays.bytes.empty());
    EXPECT_TRUE(capture.Contains("The file 'MemoryStream' is corrupted!"));
    EXPECT_EQ(m_Arrays.after, 1);
}

TEST(ResourceImage, DataWithoutAnActiveImageIsReported)
{
    LogCapture capture;
    dynamic_array<uint8_t> bytes(4, uint8_t(0), kMemTempAlloc);
    MemoryCacheReader cacher(bytes);
    CachedReader reader;
    reader.InitRead(cacher, 0, 4);
    EXPECT_EQ(reader.GetResourceImageData(0, 1), nullptr);
    EXPECT_TRUE(capture.Contains("Resource image for 'MemoryStream' couldn't be loaded!"));

    // A streamed image holds no data, so the reader reports where the bytes are: offset, size and
    // path.
    ResourceImage streamed("level0.resS", true);
    ResourceImageGroup group;
    group.images[kResourceImageStreamed] = &streamed;
    reader.SetResourceImageGroup(group);
    reader.SetActiveResourceImage(kResourceImageStreamed);
    ResourceImageInfo info;
    reader.GetResourceImageInfo(128, 64, info);
    EXPECT_EQ(info.offset, 128u);
    EXPECT_EQ(info.size, 64u);
    EXPECT_EQ(info.path, "level0.resS");
    reader.End();
}

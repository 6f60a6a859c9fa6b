/*
 * Runs the kit from end to end: a package is pushed to the linker, its outputs are shuffled and
 * selected, the link result opens a handle, and a run delivers textures through callbacks. The
 * fixture owns the contexts and handles and hands the renderer a Seen object as user data, where
 * the callbacks leave what they saw. Tests call Push, Shuffle, Open and Compute in that order,
 * with input values and limits set between Open and Compute. Injected faults are global state, so
 * they are cleared both before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "KitTestPackage.h"
#include "Platform/ProceduralKit/KitFaults.h"
#include "Platform/ProceduralKit/KitImage.h"
#include "Platform/ProceduralKit/KitLinker.h"
#include "Platform/ProceduralKit/KitRenderer.h"
#include "Runtime/Graphics/Texture/PVRTCDecoder.h"

using namespace ProceduralKit;

namespace
{
struct UIDChange
{
    UIDChangeKind kind;
    uint32_t oldUID, newUID;
};
// The UID callback has no user pointer, so its reports go to a global, which the fixture's
// constructor empties for each test.
std::vector<UIDChange> s_UIDChanges;

// What the callbacks saw, through the context's user data.
struct Seen
{
    // Keyed by output UID. The fixture's destructor frees these buffers, so a test should compute
    // an output once: a second record would replace the first and its buffer pointer.
    std::map<uint32_t, TextureRecord> grabbed;
    int allocations = 0;
    int frees = 0;
    int pressure = 0;
    std::vector<uint32_t> imageRequests;
    // The kit is given a pointer into this vector, so it must stay untouched until the kit has
    // read the image.
    std::vector<uint8_t> imagePixels;
};

void* OnMalloc(void* user, uint32_t size, uint32_t)
{
    ++static_cast<Seen*>(user)->allocations;
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 20 becomes 32. Memory from it can go back through std::free.
    return std::aligned_alloc(16, (size + 15) / 16 * 16);
}
void OnFree(void* user, void* pointer)
{
    ++static_cast<Seen*>(user)->frees;
    std::free(pointer);
}
// The kit reports an index, while grabbing goes by UID, so the output is described first. A failed
// assertion leaves only this callback, and the missing record then shows up in the test.
void OnOutputComputed(void* user, Handle* handle, uint32_t index)
{
    OutputDescription description;
    ASSERT_EQ(kKitOK, DescribeOutput(handle, index, &description));
    TextureRecord record;
    ASSERT_EQ(kKitOK, GrabOutput(handle, 2, description.uid, 1, &record));
    static_cast<Seen*>(user)->grabbed[description.uid] = record;
}
void OnPressure(void* user, Handle*)
{
    ++static_cast<Seen*>(user)->pressure;
}
// The kit fills in the size and format of the image it wants; the callback supplies a buffer to
// match and notes the input's index.
void OnInputImage(void* user, Handle*, uint32_t, uint32_t index, uint32_t, ImageInputRecord* record)
{
    Seen& seen = *static_cast<Seen*>(user);
    seen.imageRequests.push_back(index);
    seen.imagePixels.assign(InputImageBytes(record->width, record->height, PixelFormat(record->pixelFormat)), 0);
    // Every 16-bit channel little-endian: red full, green half, blue zero.
    for (size_t p = 0; p + 5 < seen.imagePixels.size(); p += 6)
    {
        seen.imagePixels[p] = seen.imagePixels[p + 1] = 0xFF;
        seen.imagePixels[p + 3] = 0x80;
    }
    record->texture.buffer = seen.imagePixels.data();
}

class KitRenderTest : public testing::Test
{
protected:
    KitRenderTest()
    {
        ClearKitFaults();
        s_UIDChanges.clear();
        EXPECT_EQ(kKitOK, CreateRendererContext(&context, &seen, kRendererVersion, 0));
        // The casts drop the signatures, so the compiler can't check that a function fits its
        // callback kind; each one has to be matched by hand.
        SetRendererCallback(context, kCallbackMalloc, reinterpret_cast<AnyCallback>(&OnMalloc));
        SetRendererCallback(context, kCallbackFree, reinterpret_cast<AnyCallback>(&OnFree));
        SetRendererCallback(context, kCallbackOutputComputed, reinterpret_cast<AnyCallback>(&OnOutputComputed));
        SetRendererCallback(context, kCallbackMemoryPressure, reinterpret_cast<AnyCallback>(&OnPressure));
        SetRendererCallback(context, kCallbackInputImage, reinterpret_cast<AnyCallback>(&OnInputImage));
        EXPECT_EQ(kKitOK, CreateLinkerContext(&linkerContext, kLinkerVersion, kLinkerTarget));
        // The lambda captures nothing, which lets it convert to a plain function pointer.
        SetLinkerCallback(linkerContext, kCallbackUIDChanged,
                          [](UIDChangeKind kind, uint32_t o, uint32_t n) { s_UIDChanges.push_back({kind, o, n}); });
        EXPECT_EQ(kKitOK, CreateLinkerHandle(&linker, linkerContext));
    }
    ~KitRenderTest() override
    {
        // The body runs before the members are destroyed, so the callbacks can still reach seen
        // while the kit frees its memory. The handle is released before the linker that produced
        // its blob and before its renderer context.
        for (auto& [uid, record] : seen.grabbed)
            std::free(record.buffer);
        if (handle != nullptr)
            ReleaseHandle(handle);
        ReleaseLinkerHandle(linker);
        ReleaseLinkerContext(linkerContext);
        ReleaseRendererContext(context);
        ClearKitFaults();
    }

    // An ASSERT in a helper returns from the helper only; the test itself carries on after the
    // failure is recorded.
    void Push(const Package& package)
    {
        const std::vector<uint8_t> bytes = WritePackage(package);
        ASSERT_EQ(kKitOK, LinkerPushAssemblyMemory(linker, bytes.data(), bytes.size()));
    }
    // A shuffle of one source into red, green, blue and alpha, selected.
    uint32_t Shuffle(uint32_t source, PixelFormat format, ShuffleRecord record = {})
    {
        // A first channel without a source marks a record the caller left empty, and each channel
        // then copies its own counterpart at full range. A caller's own record must therefore set
        // channel 0, or it is overwritten.
        if (record.channels[0].sourceUID == 0)
            for (uint32_t c = 0; c < 4; ++c)
                record.channels[c] = {source, c, 0.0f, 1.0f};
        uint32_t uid = 0;
        EXPECT_EQ(kKitOK, LinkerShuffleOutputs(linker, &uid, format, 0, 2, &record));
        EXPECT_EQ(kKitOK, LinkerSelectOutputs(linker, kSelectSelect, source));
        return uid;
    }
    void Open()
    {
        const void* blob = nullptr;
        size_t size = 0;
        ASSERT_EQ(kKitOK, LinkerLink(linker, &blob, &size));
        ASSERT_EQ(kKitOK, HandleInit(&handle, context, blob, size, nullptr));
    }
    void Compute(std::vector<uint32_t> uids)
    {
        ASSERT_EQ(kKitOK, PushOutputs(handle, kPushUIDList, uids.data(), uint32_t(uids.size()), 0));
        // Qualified because inside a fixture the bare name would find testing::Test's own Run
        // member.
        ASSERT_EQ(kKitOK, ProceduralKit::Run(handle, 0));
        ASSERT_EQ(kKitOK, EndBatch(handle));
    }
    // Uses at, so asking for an output that was never grabbed throws instead of adding an empty
    // record.
    const uint8_t* Pixels(uint32_t uid) { return static_cast<const uint8_t*>(seen.grabbed.at(uid).buffer); }

    Seen seen;
    RendererContext* context = nullptr;
    LinkerContext* linkerContext = nullptr;
    LinkerHandle* linker = nullptr;
    Handle* handle = nullptr;
};

TEST_F(KitRenderTest, AShuffledOutputIsComputedWithItsFullMipChain)
{
    // Sizes are powers of two: 3 and 2 give 8 x 4.
    Push(TestPackage(3, 2));
    const uint32_t uid = Shuffle(10, kPixelRGBA8);
    Open();
    Compute({uid});
    ASSERT_EQ(1u, seen.grabbed.count(uid));
    const TextureRecord& record = seen.grabbed[uid];
    EXPECT_EQ(8, record.width);
    EXPECT_EQ(4, record.height);
    EXPECT_EQ(kPixelRGBA8, record.pixelFormat);
    // A count of 0 stands here for the full chain of 8x4, 4x2, 2x1 and 1x1, as the pixel check of
    // the last level shows.
    EXPECT_EQ(0, record.mipCount);
    EXPECT_EQ(4, FullMipCount(8, 4));
    const uint8_t* pixels = Pixels(uid);
    // The last level (1 x 1) starts after 8x4 + 4x2 + 2x1 pixels.
    for (int pixel : {0, 31, 32 + 8 + 2})
        EXPECT_EQ(std::vector<uint8_t>({255, 0, 0, 255}), std::vector<uint8_t>(pixels + pixel * 4, pixels + pixel * 4 + 4));
}

// The kit computes 8-bit RGBA and 4-bit PVRTC outputs only: a shuffle into DXT5 (17) or ETC1 (11)
// is refused as an invalid argument, leaving the handle as it was for the outputs that follow.
TEST_F(KitRenderTest, AShuffleIntoAFormatTheKitCannotComputeIsRefused)
{
    Push(TestPackage(3, 2));
    for (const PixelFormat refused : {kPixelDXT5, kPixelETC1})
    {
        // Filled in by hand, because the Shuffle helper expects the call to succeed.
        ShuffleRecord record;
        for (uint32_t c = 0; c < 4; ++c)
            record.channels[c] = {10, c, 0.0f, 1.0f};
        uint32_t uid = 0;
        EXPECT_EQ(kKitInvalidArgument, LinkerShuffleOutputs(linker, &uid, refused, 0, 2, &record)) << refused;
        EXPECT_EQ(0u, uid) << refused;
    }
    const uint32_t uid = Shuffle(10, kPixelRGBA8);
    Open();
    Compute({uid});
    EXPECT_EQ(1u, seen.grabbed.count(uid)) << "a later shuffle of a computable format still computes";
}

TEST_F(KitRenderTest, PushedValuesTintAndLevelsInvert)
{
    Push(TestPackage(2, 2));
    ShuffleRecord inverted;
    for (uint32_t c = 0; c < 4; ++c)
        inverted.channels[c] = {11, c, 0.0f, 1.0f};
    // Swapping the range's ends to 1 and 0 inverts green; the range takes effect with useLevels
    // set.
    inverted.channels[1] = {11, 1, 1.0f, 0.0f};
    inverted.useLevels = 1;
    const uint32_t gradient = Shuffle(11, kPixelRGBA8, inverted);
    const uint32_t red = Shuffle(10, kPixelRGBA8);
    Open();
    InputDescription tint;
    ASSERT_EQ(kKitOK, DescribeInput(handle, 2, &tint));
    EXPECT_EQ(3u, tint.uid);
    // Only red is halved: 0.5 * 255 = 127.5, which rounds to 128.
    const float half[4] = {0.5f, 1.0f, 1.0f, 1.0f};
    ASSERT_EQ(kKitOK, PushInputValue(handle, 0, 2, kInputFloat4, half));
    Compute({gradient, red});
    EXPECT_EQ(128, Pixels(red)[0]);
    // The gradient runs from black at the left to white at the right; green is inverted.
    EXPECT_EQ(0, Pixels(gradient)[0]);
    EXPECT_EQ(255, Pixels(gradient)[1]);
    // In a row of four pixels, byte 12 is red of the last one and byte 13 its green.
    EXPECT_EQ(255, Pixels(gradient)[12]);
    EXPECT_EQ(0, Pixels(gradient)[13]);
}

TEST_F(KitRenderTest, ACompressedOutputDecodesBackToItsColour)
{
    Push(TestPackage(3, 3));
    const uint32_t uid = Shuffle(10, kPixelPVRTC4);
    Open();
    Compute({uid});
    EXPECT_EQ(kPixelPVRTC4, seen.grabbed[uid].pixelFormat);
    std::vector<uint8_t> rgba(8 * 8 * 4);
    // One flat colour survives the lossy compression exactly, so the decoded pixels can be
    // compared for equality.
    DecodePVRTC(Pixels(uid), 8, 8, false, rgba.data());
    for (int pixel : {0, 27, 63})
        EXPECT_EQ(std::vector<uint8_t>({255, 0, 0, 255}), std::vector<uint8_t>(&rgba[pixel * 4], &rgba[pixel * 4 + 4]));
}

TEST_F(KitRenderTest, CollidingUIDsOfASecondPackageAreRenumberedAndReported)
{
    Push(TestPackage());
    Push(TestPackage());
    // The second package repeats three inputs and two outputs. Inputs are reported first, so entry
    // 3 is output 10.
    ASSERT_EQ(5u, s_UIDChanges.size());
    EXPECT_EQ(kUIDChangeInput, s_UIDChanges[0].kind);
    EXPECT_EQ(1u, s_UIDChanges[0].oldUID);
    EXPECT_EQ(kUIDChangeOutput, s_UIDChanges[3].kind);
    EXPECT_EQ(10u, s_UIDChanges[3].oldUID);
    EXPECT_NE(10u, s_UIDChanges[3].newUID);
}

TEST_F(KitRenderTest, ConstantInputsAreNotDescribedAndDescriptionsEndAtTheLastIndex)
{
    Push(TestPackage());
    const int32_t seed[4] = {5, 0, 0, 0};
    // The seed has to be fixed before Open links the package. It then drops out of the list: index
    // 0 is UID 1, index 1 is UID 3, and index 2 is past the end.
    ASSERT_EQ(kKitOK, LinkerSetConstantInput(linker, 2, seed));
    EXPECT_EQ(kKitOutOfRange, LinkerSetConstantInput(linker, 99, seed));
    Shuffle(10, kPixelRGBA8);
    Open();
    InputDescription description;
    EXPECT_EQ(kKitOK, DescribeInput(handle, 1, &description));
    EXPECT_EQ(3u, description.uid);
    EXPECT_EQ(kKitOutOfRange, DescribeInput(handle, 2, &description));
}

TEST_F(KitRenderTest, AnImageInputIsAskedOfTheCallerInItsFormat)
{
    Package package = TestPackage(1, 1);
    package.graphs[0].inputs.push_back({4, kInputImage, "picture", {float(kPixelRGB16), 0, 0, 0}});
    PackageOutput image;
    image.uid = 12;
    image.kind = kGeneratorImageInput;
    // The output names its image by UID 4, but the callback receives the input's index, 3. The
    // wanted pixel format travels as the first default value.
    image.imageInputUID = 4;
    package.graphs[0].outputs.push_back(image);
    Push(package);
    const uint32_t uid = Shuffle(12, kPixelRGBA8);
    Open();
    Compute({uid});
    EXPECT_EQ(std::vector<uint32_t>({3}), seen.imageRequests);
    // Green 0x8000 scales to 128, and alpha, which an RGB image lacks, comes out full.
    EXPECT_EQ(std::vector<uint8_t>({255, 128, 0, 255}), std::vector<uint8_t>(Pixels(uid), Pixels(uid) + 4));
}

TEST_F(KitRenderTest, ABudgetSmallerThanTheRunReportsMemoryPressureOnce)
{
    Push(TestPackage(4, 4));
    const uint32_t a = Shuffle(10, kPixelRGBA8);
    const uint32_t b = Shuffle(11, kPixelRGBA8);
    Open();
    HardwareRecord limits;
    // A single 16 x 16 RGBA level takes 1024 bytes, so 64 is far too little. The run still
    // succeeds, and two outputs cause one report between them.
    limits.memoryBudget = 64;
    ASSERT_EQ(kKitOK, SetHardwareLimits(handle, 0, &limits, nullptr, 0));
    Compute({a, b});
    EXPECT_EQ(1, seen.pressure);
}

TEST_F(KitRenderTest, InjectedFaultsFailTheirOperation)
{
    Push(TestPackage());
    Shuffle(10, kPixelRGBA8);
    Open();
    SetKitFault(kOpRun, true);
    EXPECT_EQ(kKitInjectedFault, ProceduralKit::Run(handle, 0));
    SetKitFault(kOpRun, false);
    // The same handle runs normally once the fault is off, so the failed run did not spoil it.
    EXPECT_EQ(kKitOK, ProceduralKit::Run(handle, 0));
    // This fault is still set when the test ends; the fixture's destructor clears it.
    SetKitFault(kOpCreateLinkerContext, true);
    LinkerContext* other = nullptr;
    EXPECT_EQ(kKitInjectedFault, CreateLinkerContext(&other, kLinkerVersion, kLinkerTarget));
    EXPECT_EQ(nullptr, other);
}

TEST_F(KitRenderTest, ADamagedBlobIsRefused)
{
    const uint32_t words[4] = {0x424C4254, 1, 99, 0};
    Handle* refused = nullptr;
    // A refused blob creates no handle: the pointer stays null and there is nothing to release.
    EXPECT_EQ(kKitDamagedData, HandleInit(&refused, context, words, sizeof(words), nullptr));
    EXPECT_EQ(nullptr, refused);
}
}

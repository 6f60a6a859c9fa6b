#pragma once

#include <cstdint>

// The records and codes the procedural-texture kit exchanges with its caller. Every kit call
// returns kKitOK (0) on success.
namespace ProceduralKit
{
enum KitResult
{
    kKitOK = 0,
    kKitError = 1,
    kKitInvalidArgument = 2,
    kKitOutOfRange = 3,
    kKitDamagedData = 4,
    kKitOutOfMemory = 5,
    kKitInjectedFault = 6
};

inline constexpr uint32_t kRendererVersion = 0x10002;
inline constexpr uint32_t kLinkerVersion = 0x10001;
inline constexpr uint32_t kLinkerTarget = 19;

// Renderer callback slots.
enum RendererCallback
{
    kCallbackOutputComputed = 2,
    kCallbackMemoryPressure = 3,
    kCallbackMalloc = 5,
    kCallbackFree = 6,
    kCallbackInputImage = 9,
    kCallbackImageReleased = 10
};

// Linker callback slot.
enum LinkerCallback
{
    kCallbackUIDChanged = 4
};

// Kinds of a UID change the linker reports.
enum UIDChangeKind
{
    kUIDChangeOutput = 0,
    kUIDChangeInput = 1
};

// Input types: float with 1-4 components, int, image, int with 2-4 components.
enum InputType
{
    kInputFloat1 = 0,
    kInputFloat2 = 1,
    kInputFloat3 = 2,
    kInputFloat4 = 3,
    kInputInt1 = 4,
    kInputImage = 5,
    kInputInt2 = 8,
    kInputInt3 = 9,
    kInputInt4 = 10
};

// Pixel formats of outputs and image inputs.
enum PixelFormat
{
    kPixelRGBA8 = 0,
    kPixelDXT1 = 1,
    kPixelPVRTC4 = 7,
    kPixelRGB8 = 8,
    kPixelDXT3 = 9,
    kPixelETC1 = 11,
    kPixelL8 = 12,
    kPixelRGBA16 = 16,
    kPixelDXT5 = 17,
    kPixelRGB16 = 24
};

// Flags of the push calls.
enum PushFlags
{
    kPushUIDList = 2,
    kPushHint = 0x800
};

// Selection modes of the linker.
enum SelectMode
{
    kSelectSelect = 1,
    kSelectClear = 2
};

// One image in kit memory. The buffer pointer takes the machine's pointer size (the record is
// 12 bytes on a 32-bit build); the fields after it are as stored.
struct TextureRecord
{
    void* buffer = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelFormat = 0;
    uint8_t channelOrder = 0;
    uint8_t mipCount = 0;  // levels in the buffer, the first included; 0 = the full chain
    uint8_t reserved = 0;
};

// What the kit asks of the caller for an image input: the caller points texture.buffer at the
// pixels in the requested width, height and format.
struct ImageInputRecord
{
    TextureRecord texture;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t pixelFormat = 0;
    uint8_t mipCount = 0;
    uint8_t reserved[2] = {0, 0};
};

enum ProcessorFlag : uint8_t
{
    kProcessorUnusable = 1,
    kProcessorUsable = 9
};

// Limits of a handle: 88 bytes, one flag per processor and the memory budget in bytes.
struct HardwareRecord
{
    uint32_t reserved0 = 0;
    uint8_t processors[32] = {};
    uint8_t reserved1[32] = {};
    uint32_t memoryBudget = 0;
    uint8_t reserved2[16] = {};
};
static_assert(sizeof(HardwareRecord) == 88, "the hardware record is 88 bytes");

// One destination channel of a shuffled output.
struct ShuffleChannel
{
    uint32_t sourceUID = 0;
    uint32_t sourceChannel = 0;
    float levelLow = 0.0f;
    float levelHigh = 1.0f;
};

// How a shuffled output takes its four channels (red, green, blue, alpha in that order) from
// outputs of the package; with useLevels each channel value v becomes low + v * (high - low).
struct ShuffleRecord
{
    ShuffleChannel channels[4];
    uint32_t useLevels = 0;
};
static_assert(sizeof(ShuffleRecord) == 68, "the shuffle record is 68 bytes");

struct InputDescription
{
    uint32_t uid = 0;
    InputType type = kInputFloat1;
};

struct OutputDescription
{
    uint32_t uid = 0;
    PixelFormat format = kPixelRGBA8;
};

// Callbacks. The renderer's receive the user data given at context creation.
typedef void* (*MallocCallback)(void* userData, uint32_t size, uint32_t alignment);
typedef void (*FreeCallback)(void* userData, void* pointer);
typedef void (*OutputComputedCallback)(void* userData, struct Handle* handle, uint32_t outputIndex);
typedef void (*MemoryPressureCallback)(void* userData, struct Handle* handle);
typedef void (*InputImageCallback)(void* userData, struct Handle* handle, uint32_t reserved, uint32_t inputIndex,
                                   uint32_t reserved2, ImageInputRecord* record);
typedef void (*ImageReleasedCallback)(void* userData, struct Handle* handle, uint32_t inputIndex);
typedef void (*UIDChangedCallback)(UIDChangeKind kind, uint32_t oldUID, uint32_t newUID);
}

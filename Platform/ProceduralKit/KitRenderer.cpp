/*
 * Computes the outputs of a blob as textures on the calling thread and hands them over in buffers
 * from the caller's allocator. HandleInit reads the blob and fills the input values with their
 * defaults, PushInputValue changes them and PushOutputs queues outputs by UID. Run computes what
 * is queued and reports through callbacks, GrabOutput passes a finished buffer to the caller, and
 * EndBatch frees the ones nobody took. Values, queue and results live in the handle, which keeps a
 * plain pointer to its context, so the context has to outlive its handles.
 */
#include "Platform/ProceduralKit/KitRenderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "Platform/ProceduralKit/KitBlob.h"
#include "Platform/ProceduralKit/KitFaults.h"
#include "Platform/ProceduralKit/KitImage.h"

namespace ProceduralKit
{
// The slots start null and SetRendererCallback fills them one at a time. Each is tested before it
// is called, so a caller may leave some out: without onMalloc no output gets a buffer, and without
// onFree no buffer is freed from here.
struct RendererContext
{
    void* userData = nullptr;
    MallocCallback onMalloc = nullptr;
    FreeCallback onFree = nullptr;
    OutputComputedCallback onOutputComputed = nullptr;
    MemoryPressureCallback onMemoryPressure = nullptr;
    InputImageCallback onInputImage = nullptr;
    ImageReleasedCallback onImageReleased = nullptr;
};

struct Handle
{
    RendererContext* context = nullptr;
    Blob blob;
    std::vector<std::array<float, 4>> values;  // one per blob input
    // UIDs waiting for the next Run. PushOutputs lets in only UIDs the blob has, and each of them
    // once.
    std::vector<uint32_t> queued;
    std::map<uint32_t, TextureRecord> computed;  // by output UID, until grabbed
    // The limits last given. Run copies them to active when it starts, so a change made by a
    // callback during a run counts from the following run.
    HardwareRecord pending;
    HardwareRecord active;
};

namespace
{
// Gives 0 for a type that is neither float nor int, so loops over the components do nothing for
// it.
int ComponentCount(InputType type)
{
    switch (type)
    {
        case kInputFloat1:
        case kInputInt1: return 1;
        case kInputFloat2:
        case kInputInt2: return 2;
        case kInputFloat3:
        case kInputInt3: return 3;
        case kInputFloat4:
        case kInputInt4: return 4;
        default: return 0;
    }
}

bool IsIntType(InputType type)
{
    // The range test relies on kInputInt2 to kInputInt4 standing together in the enum; a type
    // declared between them would count as an integer. kInputInt1 is tested apart from that range.
    return type == kInputInt1 || (type >= kInputInt2 && type <= kInputInt4);
}

// The value of an input by identifier, among the settable inputs and the fixed ones.
bool FindValue(const Handle& handle, const char* identifier, float value[4])
{
    // Settable inputs are searched first, so they win over a constant with the same identifier.
    // When neither has it, value is left untouched and the caller must not read it.
    for (size_t i = 0; i < handle.blob.inputs.size(); ++i)
        if (handle.blob.inputs[i].identifier == identifier)
        {
            std::copy(handle.values[i].begin(), handle.values[i].end(), value);
            return true;
        }
    for (const BlobConstant& constant : handle.blob.constants)
        if (constant.input.identifier == identifier)
        {
            for (int c = 0; c < 4; ++c)
                value[c] = static_cast<float>(constant.values[c]);
            return true;
        }
    return false;
}

int InputIndexOfUID(const Handle& handle, uint32_t uid)
{
    for (size_t i = 0; i < handle.blob.inputs.size(); ++i)
        if (handle.blob.inputs[i].uid == uid)
            return static_cast<int>(i);
    return -1;
}

void FreeComputed(Handle& handle)
{
    // Grabbed records have already left the map, so a buffer that belongs to the caller is not
    // freed here.
    for (auto& [uid, record] : handle.computed)
        if (record.buffer != nullptr && handle.context->onFree != nullptr)
            handle.context->onFree(handle.context->userData, record.buffer);
    handle.computed.clear();
}

// The image of an image input, asked of the caller in the input's format at the output size.
FloatImage FetchInputImage(Handle& handle, uint32_t inputUID, int width, int height)
{
    FloatImage image;
    const int index = InputIndexOfUID(handle, inputUID);
    RendererContext& context = *handle.context;
    // An unknown input or a missing callback gives an empty image.
    if (index < 0 || context.onInputImage == nullptr)
        return image;
    ImageInputRecord record;
    record.width = static_cast<uint32_t>(width);
    record.height = static_cast<uint32_t>(height);
    // For an image input the first default holds the pixel format, not a number to compute with.
    record.pixelFormat = static_cast<uint8_t>(handle.blob.inputs[index].defaults[0]);
    record.mipCount = 1;
    context.onInputImage(context.userData, &handle, 0, static_cast<uint32_t>(index), 0, &record);
    // The format is taken from the record after the callback, so one written there by the caller
    // is honoured. Width and height stay those that were asked for.
    ReadInputImage(static_cast<const uint8_t*>(record.texture.buffer), width, height,
                   static_cast<PixelFormat>(record.pixelFormat), image);
    // Only now may the caller let go of its pixels: ReadInputImage has finished with the buffer.
    if (context.onImageReleased != nullptr)
        context.onImageReleased(context.userData, &handle, static_cast<uint32_t>(index));
    return image;
}

const FloatImage& RenderSource(Handle& handle, uint32_t uid, int width, int height,
                               std::map<uint32_t, FloatImage>& rendered, const FloatImage& empty)
{
    // Channels of one output often share a source. Keeping the result by UID renders it once and,
    // for an image input, asks the caller for the picture once per output. References into a
    // std::map survive later insertions, so the returned image stays valid as more sources are
    // added.
    if (auto found = rendered.find(uid); found != rendered.end())
        return found->second;
    const auto source = std::find_if(handle.blob.sources.begin(), handle.blob.sources.end(),
                                     [uid](const PackageOutput& output) { return output.uid == uid; });
    if (source == handle.blob.sources.end())
        return empty;
    GeneratorContext generator;
    float value[4];
    if (FindValue(handle, "$randomseed", value))
        generator.randomSeed = static_cast<int>(value[0]);
    if (FindValue(handle, "$time", value))
        generator.time = value[0];
    // A tint UID of 0 means the source has no tint input.
    const int tintIndex = source->tintInputUID != 0 ? InputIndexOfUID(handle, source->tintInputUID) : -1;
    if (tintIndex >= 0)
    {
        const PackageInput& tint = handle.blob.inputs[tintIndex];
        // Integer inputs give 0 components, which leaves the generator's default tint in place.
        const int components = IsIntType(tint.type) ? 0 : ComponentCount(tint.type);
        for (int c = 0; c < components; ++c)
            generator.tint[c] = handle.values[tintIndex][c];
        // A single float is a grey level: 0.5 becomes 0.5, 0.5, 0.5, and the fourth component
        // keeps its default.
        if (components == 1)
            generator.tint[1] = generator.tint[2] = generator.tint[0];
    }
    FloatImage image;
    if (source->kind == kGeneratorImageInput)
        image = FetchInputImage(handle, source->imageInputUID, width, height);
    generator.image = &image;
    RenderGenerator(*source, generator, width, height, rendered[uid]);
    return rendered[uid];
}

void OutputSize(const Handle& handle, int& width, int& height)
{
    float value[4];
    // Sizes are powers of two given by their exponent. Without an $outputsize input the output is
    // 256 x 256.
    int logWidth = 8, logHeight = 8;
    if (FindValue(handle, "$outputsize", value))
    {
        // The clamp keeps each side between 1 and 4096, which also fits the 16-bit fields of
        // TextureRecord. A value of 10, 9 gives 1024 x 512; an exponent of 13 is cut to 12 and
        // gives 4096.
        logWidth = std::clamp(static_cast<int>(value[0]), 0, 12);
        logHeight = std::clamp(static_cast<int>(value[1]), 0, 12);
    }
    width = 1 << logWidth;
    height = 1 << logHeight;
}

// Builds the image channel by channel from its sources, encodes it and stores it under the
// output's UID. Returns the encoded size in bytes, which Run adds up against the memory budget, or
// 0 when no buffer was obtained; the stored records are then unchanged.
size_t ComputeOutput(Handle& handle, const BlobOutput& output)
{
    int width, height;
    OutputSize(handle, width, height);
    std::map<uint32_t, FloatImage> rendered;
    const FloatImage empty;
    FloatImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0.0f);
    for (int c = 0; c < 4; ++c)
    {
        const ShuffleChannel& channel = output.shuffle.channels[c];
        const FloatImage& source = RenderSource(handle, channel.sourceUID, width, height, rendered, empty);
        // A channel without a source image keeps the 0.0 it was filled with above.
        if (source.rgba.empty())
            continue;
        for (size_t p = 0; p < static_cast<size_t>(width) * height; ++p)
        {
            float v = source.rgba[p * 4 + channel.sourceChannel];
            // Maps 0..1 onto levelLow..levelHigh. With levels 0.5 and 1.0, a source value of 0.5
            // becomes 0.5 + 0.5 * 0.5 = 0.75. A low level above the high one inverts the channel.
            if (output.shuffle.useLevels)
                v = channel.levelLow + v * (channel.levelHigh - channel.levelLow);
            image.rgba[p * 4 + c] = v;
        }
    }
    const std::vector<uint8_t> bytes = EncodeMipChain(image, output.format);
    RendererContext& context = *handle.context;
    void* buffer = context.onMalloc != nullptr
                       ? context.onMalloc(context.userData, static_cast<uint32_t>(bytes.size()), 16)
                       : nullptr;
    if (buffer == nullptr)
        return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    TextureRecord& record = handle.computed[output.uid];
    // An output computed again before it was grabbed still owns its earlier buffer, which has to
    // be freed before the pointer is overwritten.
    if (record.buffer != nullptr && context.onFree != nullptr)
        context.onFree(context.userData, record.buffer);
    record.buffer = buffer;
    record.width = static_cast<uint16_t>(width);
    record.height = static_cast<uint16_t>(height);
    record.pixelFormat = static_cast<uint8_t>(output.format);
    record.channelOrder = 0;
    record.mipCount = 0;
    return bytes.size();
}
} // namespace

int CreateRendererContext(RendererContext** context, void* userData, uint32_t version, uint32_t)
{
    KIT_CHECK(kOpCreateRendererContext);
    // The version must match exactly; on a mismatch the caller's pointer is not written.
    if (context == nullptr || version != kRendererVersion)
        return kKitInvalidArgument;
    *context = new RendererContext;
    (*context)->userData = userData;
    return SucceedKitCall(kOpCreateRendererContext);
}

int SetRendererCallback(RendererContext* context, RendererCallback index, AnyCallback function)
{
    KIT_CHECK(kOpSetRendererCallback);
    if (context == nullptr)
        return kKitInvalidArgument;
    // Each slot casts the function back to its own type. The caller must have started from a
    // function of that very type, as calling through another one is undefined. A null function
    // empties the slot.
    switch (index)
    {
        case kCallbackMalloc: context->onMalloc = reinterpret_cast<MallocCallback>(function); break;
        case kCallbackFree: context->onFree = reinterpret_cast<FreeCallback>(function); break;
        case kCallbackOutputComputed:
            context->onOutputComputed = reinterpret_cast<OutputComputedCallback>(function);
            break;
        case kCallbackMemoryPressure:
            context->onMemoryPressure = reinterpret_cast<MemoryPressureCallback>(function);
            break;
        case kCallbackInputImage: context->onInputImage = reinterpret_cast<InputImageCallback>(function); break;
        case kCallbackImageReleased:
            context->onImageReleased = reinterpret_cast<ImageReleasedCallback>(function);
            break;
        default: return kKitOutOfRange;
    }
    return SucceedKitCall(kOpSetRendererCallback);
}

// Does not look for handles that still use the context; release them first, because ReleaseHandle
// reads the context to free buffers. Null is accepted.
int ReleaseRendererContext(RendererContext* context)
{
    delete context;
    return kKitOK;
}

int HandleInit(Handle** handle, RendererContext* context, const void* blob, size_t byteSize, const void*)
{
    KIT_CHECK(kOpHandleInit);
    if (handle == nullptr || context == nullptr || blob == nullptr ||
        reinterpret_cast<uintptr_t>(blob) % 4 != 0)
        return kKitInvalidArgument;
    Handle* const made = new Handle;
    // The caller's pointer is set only after the blob has been read in full, so a damaged blob
    // leaves it as it was.
    if (!ReadBlob(static_cast<const uint8_t*>(blob), byteSize, made->blob))
    {
        delete made;
        return kKitDamagedData;
    }
    made->context = context;
    // Filled in the order of the blob's inputs: values[i] belongs to inputs[i], and the functions
    // above count on both having the same length.
    for (const PackageInput& input : made->blob.inputs)
        made->values.push_back({input.defaults[0], input.defaults[1], input.defaults[2], input.defaults[3]});
    *handle = made;
    return SucceedKitCall(kOpHandleInit);
}

int ReleaseHandle(Handle* handle)
{
    if (handle == nullptr)
        return kKitInvalidArgument;
    // Has to come before the delete, since the map holds plain pointers that its destructor would
    // not free.
    FreeComputed(*handle);
    delete handle;
    return kKitOK;
}

// The index counts the blob's settable inputs and is the same one that PushInputValue takes and
// the image callbacks receive. Constants cannot be reached through it.
int DescribeInput(Handle* handle, uint32_t index, InputDescription* description)
{
    KIT_CHECK(kOpDescribeInput);
    if (handle == nullptr || description == nullptr)
        return kKitInvalidArgument;
    if (index >= handle->blob.inputs.size())
        return kKitOutOfRange;
    description->uid = handle->blob.inputs[index].uid;
    description->type = handle->blob.inputs[index].type;
    return SucceedKitCall(kOpDescribeInput);
}

// The index is the one the output callback receives, while PushOutputs and GrabOutput want the UID
// returned here.
int DescribeOutput(Handle* handle, uint32_t index, OutputDescription* description)
{
    KIT_CHECK(kOpDescribeOutput);
    if (handle == nullptr || description == nullptr)
        return kKitInvalidArgument;
    if (index >= handle->blob.outputs.size())
        return kKitOutOfRange;
    description->uid = handle->blob.outputs[index].uid;
    description->format = handle->blob.outputs[index].format;
    return SucceedKitCall(kOpDescribeOutput);
}

int SetHardwareLimits(Handle* handle, uint32_t, const HardwareRecord* record, const void*, uint32_t)
{
    KIT_CHECK(kOpSetHardwareLimits);
    if (handle == nullptr || record == nullptr)
        return kKitInvalidArgument;
    handle->pending = *record;
    return SucceedKitCall(kOpSetHardwareLimits);
}

int GetHardwareLimits(Handle* handle, HardwareRecord* record)
{
    if (handle == nullptr || record == nullptr)
        return kKitInvalidArgument;
    *record = handle->pending;
    return kKitOK;
}

int PushInputValue(Handle* handle, uint32_t flags, uint32_t index, InputType type, const void* value)
{
    KIT_CHECK(kOpPushInputValue);
    if (handle == nullptr)
        return kKitInvalidArgument;
    if (index >= handle->blob.inputs.size())
        return kKitOutOfRange;
    if (handle->blob.inputs[index].type != type)
        return kKitInvalidArgument;
    // A hint is answered before the null test because it may come without a value. Index and type
    // are still checked, and nothing is stored.
    if (flags & kPushHint)
        return SucceedKitCall(kOpPushInputValue);
    if (value == nullptr)
        return kKitInvalidArgument;
    std::array<float, 4>& stored = handle->values[index];
    // Pixels are not kept here; FetchInputImage asks for them during the run. Storing nothing also
    // preserves the pixel format held in the input's values.
    if (type == kInputImage)
        return SucceedKitCall(kOpPushInputValue);
    const int components = ComponentCount(type);
    for (int c = 0; c < components; ++c)
        stored[c] = IsIntType(type) ? static_cast<float>(static_cast<const int32_t*>(value)[c])
                                    : static_cast<const float*>(value)[c];
    return SucceedKitCall(kOpPushInputValue);
}

int PushOutputs(Handle* handle, uint32_t flags, const uint32_t* uids, uint32_t count, uint32_t)
{
    KIT_CHECK(kOpPushOutputs);
    if (handle == nullptr || !(flags & kPushUIDList) || (uids == nullptr && count != 0))
        return kKitInvalidArgument;
    // All UIDs are checked before the first is queued, so a call with one unknown UID queues none.
    for (uint32_t i = 0; i < count; ++i)
        if (std::none_of(handle->blob.outputs.begin(), handle->blob.outputs.end(),
                         [&](const BlobOutput& output) { return output.uid == uids[i]; }))
            return kKitOutOfRange;
    if (flags & kPushHint)
        return SucceedKitCall(kOpPushOutputs);
    // Duplicates are dropped, within the list as well as against earlier calls: with 5 queued,
    // pushing 5, 7, 7 leaves 5, 7.
    for (uint32_t i = 0; i < count; ++i)
        if (std::find(handle->queued.begin(), handle->queued.end(), uids[i]) == handle->queued.end())
            handle->queued.push_back(uids[i]);
    return SucceedKitCall(kOpPushOutputs);
}

int Run(Handle* handle, uint32_t)
{
    KIT_CHECK(kOpRun);
    if (handle == nullptr)
        return kKitInvalidArgument;
    handle->active = handle->pending;
    bool pressureReported = false;
    size_t produced = 0;
    // The queue is taken out before any callback fires, so outputs pushed from a callback wait for
    // the next run instead of changing this one. The clear is needed because a moved-from vector
    // has no specified content.
    const std::vector<uint32_t> queued = std::move(handle->queued);
    handle->queued.clear();
    // Outputs are computed in the blob's order, whatever the order in which they were pushed.
    for (size_t i = 0; i < handle->blob.outputs.size(); ++i)
    {
        const BlobOutput& output = handle->blob.outputs[i];
        if (std::find(queued.begin(), queued.end(), output.uid) == queued.end())
            continue;
        produced += ComputeOutput(*handle, output);
        RendererContext& context = *handle->context;
        // Reported at most once per run, and the run goes on afterwards. The sum covers the whole
        // run, grabbed buffers included; a budget of 0 turns the report off. With a budget of 1000
        // and two outputs of 600 bytes, it fires after the second, at 1200.
        if (!pressureReported && handle->active.memoryBudget != 0 && produced > handle->active.memoryBudget &&
            context.onMemoryPressure != nullptr)
        {
            pressureReported = true;
            context.onMemoryPressure(context.userData, handle);
        }
        if (context.onOutputComputed != nullptr)
            context.onOutputComputed(context.userData, handle, static_cast<uint32_t>(i));
    }
    return SucceedKitCall(kOpRun);
}

int EndBatch(Handle* handle)
{
    KIT_CHECK(kOpEndBatch);
    if (handle == nullptr)
        return kKitInvalidArgument;
    // Ends the batch by dropping ungrabbed results and outputs still queued. Input values and
    // limits carry over to the next one.
    FreeComputed(*handle);
    handle->queued.clear();
    return SucceedKitCall(kOpEndBatch);
}

int GrabOutput(Handle* handle, uint32_t mode, uint32_t uid, uint32_t count, TextureRecord* record)
{
    KIT_CHECK(kOpGrabOutput);
    // Mode 2 with a single output is the one form accepted.
    if (handle == nullptr || record == nullptr || mode != 2 || count != 1)
        return kKitInvalidArgument;
    const auto found = handle->computed.find(uid);
    if (found == handle->computed.end())
        return kKitOutOfRange;
    *record = found->second;
    // Erasing the record is what transfers the buffer: FreeComputed no longer sees it, and a
    // second grab of the same UID fails until the output is computed again.
    handle->computed.erase(found);
    return SucceedKitCall(kOpGrabOutput);
}
}

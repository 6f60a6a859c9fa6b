/*
 * Collects packages, shuffles, constants and a selection in a handle, then writes them out as one
 * blob. Packages have to be pushed first, because shuffling, fixing an input and selecting look up
 * UIDs among what the handle already holds. Package inputs, package outputs and shuffled outputs
 * share one UID space, so the number used later must be the one the callback reported. The handle
 * only points at its context, which must outlive every push. Calls that can be made to fail test
 * for the fault before they touch any state.
 */
#include "Platform/ProceduralKit/KitLinker.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "Platform/ProceduralKit/KitBlob.h"
#include "Platform/ProceduralKit/KitFaults.h"

namespace ProceduralKit
{
struct LinkerContext
{
    UIDChangedCallback onUIDChanged = nullptr;
};

struct LinkerHandle
{
    LinkerContext* context = nullptr;
    std::vector<PackageInput> inputs;
    std::vector<PackageOutput> sources;
    std::vector<BlobOutput> shuffles;
    // Runs parallel to shuffles: entry i belongs to shuffle i, so both must grow together.
    std::vector<uint32_t> shuffleBases;  // the source UID each shuffle was made from
    std::map<uint32_t, std::array<int32_t, 4>> constants;
    std::vector<uint32_t> selected;  // UIDs as given, in order
    std::vector<uint32_t> linked;    // the blob, in words so that it is 4-byte aligned
    std::set<uint32_t> usedUIDs;
    // Starts at 1 because 0 stands for no tint input in a package output.
    uint32_t nextUID = 1;
};

namespace
{
// Returns the lowest free UID from nextUID upwards and reserves it at once, so two calls cannot
// return the same one. With 1 and 2 in use it gives 3.
uint32_t FreshUID(LinkerHandle& handle)
{
    while (handle.usedUIDs.count(handle.nextUID) != 0)
        ++handle.nextUID;
    handle.usedUIDs.insert(handle.nextUID);
    return handle.nextUID;
}

bool HasSource(const LinkerHandle& handle, uint32_t uid)
{
    return std::any_of(handle.sources.begin(), handle.sources.end(),
                       [uid](const PackageOutput& output) { return output.uid == uid; }) ||
           std::any_of(handle.shuffles.begin(), handle.shuffles.end(),
                       [uid](const BlobOutput& output) { return output.uid == uid; });
}
} // namespace

// The caller owns the new context and frees it with ReleaseLinkerContext. The pointer is written
// only on success.
int CreateLinkerContext(LinkerContext** context, uint32_t version, uint32_t target)
{
    KIT_CHECK(kOpCreateLinkerContext);
    if (context == nullptr || version != kLinkerVersion || target != kLinkerTarget)
        return kKitInvalidArgument;
    *context = new LinkerContext;
    return SucceedKitCall(kOpCreateLinkerContext);
}

int SetLinkerCallback(LinkerContext* context, LinkerCallback index, UIDChangedCallback function)
{
    KIT_CHECK(kOpSetLinkerCallback);
    if (context == nullptr || index != kCallbackUIDChanged)
        return kKitInvalidArgument;
    // A null function is accepted and switches the reports off; renumbering goes on without them.
    context->onUIDChanged = function;
    return SucceedKitCall(kOpSetLinkerCallback);
}

// Null is harmless here, as it is for delete. Handles made from the context are not released with
// it.
int ReleaseLinkerContext(LinkerContext* context)
{
    delete context;
    return kKitOK;
}

int CreateLinkerHandle(LinkerHandle** handle, LinkerContext* context)
{
    KIT_CHECK(kOpCreateLinkerHandle);
    if (handle == nullptr || context == nullptr)
        return kKitInvalidArgument;
    *handle = new LinkerHandle;
    (*handle)->context = context;
    return SucceedKitCall(kOpCreateLinkerHandle);
}

int ReleaseLinkerHandle(LinkerHandle* handle)
{
    delete handle;
    return kKitOK;
}

int LinkerPushAssemblyMemory(LinkerHandle* handle, const void* package, size_t byteSize)
{
    KIT_CHECK(kOpPushAssemblyMemory);
    if (handle == nullptr)
        return kKitInvalidArgument;
    // Read into a local first, so damaged bytes leave the handle as it was.
    Package read;
    if (!ReadPackage(static_cast<const uint8_t*>(package), byteSize, read))
        return kKitDamagedData;
    // Renumbering within this package: old UID to new, applied to the references too.
    std::map<uint32_t, uint32_t> renamed;
    // Keeps a UID that is still free and replaces one already taken. The callback runs during the
    // push, before the package's outputs are added to the handle.
    auto place = [&](uint32_t& uid, UIDChangeKind kind) {
        if (handle->usedUIDs.count(uid) == 0)
        {
            handle->usedUIDs.insert(uid);
            return;
        }
        const uint32_t fresh = FreshUID(*handle);
        renamed[uid] = fresh;
        if (handle->context->onUIDChanged != nullptr)
            handle->context->onUIDChanged(kind, uid, fresh);
        uid = fresh;
    };
    for (PackageGraph& graph : read.graphs)
    {
        for (PackageInput& input : graph.inputs)
            place(input.uid, kUIDChangeInput);
        for (PackageOutput& output : graph.outputs)
            place(output.uid, kUIDChangeOutput);
    }
    // References are rewritten in a second pass, once the map covers every graph. Each is looked
    // up once, by its old number, which keeps chains right: with 1 in use, a package holding 1 and
    // 2 gets 1 to 2 and then 2 to 3, and a reference to 1 must become 2, not 3.
    for (PackageGraph& graph : read.graphs)
    {
        for (PackageOutput& output : graph.outputs)
        {
            if (auto found = renamed.find(output.tintInputUID); found != renamed.end())
                output.tintInputUID = found->second;
            if (auto found = renamed.find(output.imageInputUID); found != renamed.end())
                output.imageInputUID = found->second;
            handle->sources.push_back(output);
        }
        handle->inputs.insert(handle->inputs.end(), graph.inputs.begin(), graph.inputs.end());
    }
    return SucceedKitCall(kOpPushAssemblyMemory);
}

int LinkerShuffleOutputs(LinkerHandle* handle, uint32_t* newUID, uint32_t outputFormat, uint32_t, uint32_t mode,
                         const ShuffleRecord* record)
{
    KIT_CHECK(kOpShuffleOutputs);
    if (handle == nullptr || newUID == nullptr || record == nullptr || mode != 2 ||
        !IsSupportedOutputFormat(outputFormat))
        return kKitInvalidArgument;
    // All four channels are checked before a UID is drawn, so a refused record uses up no number
    // and leaves no half-made output.
    for (const ShuffleChannel& channel : record->channels)
        if (channel.sourceChannel > 3 || !HasSource(*handle, channel.sourceUID))
            return kKitOutOfRange;
    BlobOutput output;
    output.uid = FreshUID(*handle);
    output.format = static_cast<PixelFormat>(outputFormat);
    output.shuffle = *record;
    handle->shuffles.push_back(output);
    // The green channel's source is kept as the base, the UID by which LinkerSelectOutputs and
    // LinkerLink find this shuffle.
    handle->shuffleBases.push_back(record->channels[1].sourceUID);
    *newUID = output.uid;
    return SucceedKitCall(kOpShuffleOutputs);
}

int LinkerSetConstantInput(LinkerHandle* handle, uint32_t inputUID, const int32_t values[4])
{
    KIT_CHECK(kOpSetConstantInput);
    if (handle == nullptr || values == nullptr)
        return kKitInvalidArgument;
    if (std::none_of(handle->inputs.begin(), handle->inputs.end(),
                     [inputUID](const PackageInput& input) { return input.uid == inputUID; }))
        return kKitOutOfRange;
    // A second call for the same input replaces its values. They take effect at the next link.
    handle->constants[inputUID] = {values[0], values[1], values[2], values[3]};
    return SucceedKitCall(kOpSetConstantInput);
}

int LinkerSelectOutputs(LinkerHandle* handle, SelectMode mode, uint32_t uid)
{
    KIT_CHECK(kOpSelectOutputs);
    if (handle == nullptr)
        return kKitInvalidArgument;
    if (mode == kSelectClear)
    {
        handle->selected.clear();
        return SucceedKitCall(kOpSelectOutputs);
    }
    if (mode != kSelectSelect)
        return kKitInvalidArgument;
    if (!HasSource(*handle, uid))
        return kKitOutOfRange;
    // Selecting a UID twice keeps its first place, so LinkerLink cannot write the same plain
    // output twice.
    if (std::find(handle->selected.begin(), handle->selected.end(), uid) == handle->selected.end())
        handle->selected.push_back(uid);
    return SucceedKitCall(kOpSelectOutputs);
}

// Builds the blob from the handle's present state without using it up, so the selection can be
// changed and the handle linked again. A new link overwrites the stored blob, so a pointer from an
// earlier one must no longer be used.
int LinkerLink(LinkerHandle* handle, const void** blob, size_t* byteSize)
{
    KIT_CHECK(kOpLink);
    if (handle == nullptr || blob == nullptr || byteSize == nullptr)
        return kKitInvalidArgument;
    Blob linked;
    // Each input goes to just one of two lists: those with a constant carry their values along,
    // the rest stay open to the caller.
    for (const PackageInput& input : handle->inputs)
    {
        const auto constant = handle->constants.find(input.uid);
        if (constant == handle->constants.end())
            linked.inputs.push_back(input);
        else
        {
            BlobConstant& fixed = linked.constants.emplace_back();
            fixed.input = input;
            std::copy(constant->second.begin(), constant->second.end(), fixed.values);
        }
    }
    // All sources are copied, selected or not, because a shuffle may take channels from an output
    // that was not selected itself.
    linked.sources = handle->sources;
    // A shuffle is included when its base or its own UID is selected, in the order the shuffles
    // were made. With sources 10 and 11, shuffle 12 based on 10, and 10 and 11 selected, the
    // outputs are 12 and then 11.
    for (size_t i = 0; i < handle->shuffles.size(); ++i)
        if (std::find(handle->selected.begin(), handle->selected.end(), handle->shuffleBases[i]) !=
                handle->selected.end() ||
            std::find(handle->selected.begin(), handle->selected.end(), handle->shuffles[i].uid) !=
                handle->selected.end())
            linked.outputs.push_back(handle->shuffles[i]);
    for (uint32_t uid : handle->selected)
    {
        // A source that has shuffles is represented by them and gets no plain output. A selected
        // shuffle UID is not among the sources, so it is skipped here, having been added above.
        const bool shuffled = std::find(handle->shuffleBases.begin(), handle->shuffleBases.end(), uid) !=
                              handle->shuffleBases.end();
        const auto source = std::find_if(handle->sources.begin(), handle->sources.end(),
                                         [uid](const PackageOutput& output) { return output.uid == uid; });
        if (shuffled || source == handle->sources.end())
            continue;
        BlobOutput plain;
        plain.uid = uid;
        // An identity shuffle: each channel comes from the same channel of the source over the
        // full range 0 to 1.
        for (uint32_t c = 0; c < 4; ++c)
            plain.shuffle.channels[c] = {uid, c, 0.0f, 1.0f};
        linked.outputs.push_back(plain);
    }
    const std::vector<uint8_t> bytes = WriteBlob(linked);
    // Rounds up to whole words: 5 bytes take (5 + 3) / 4 = 2 words, the last 3 bytes zero. The
    // caller is still told 5.
    handle->linked.assign((bytes.size() + 3) / 4, 0);
    std::memcpy(handle->linked.data(), bytes.data(), bytes.size());
    *blob = handle->linked.data();
    *byteSize = bytes.size();
    return SucceedKitCall(kOpLink);
}
}

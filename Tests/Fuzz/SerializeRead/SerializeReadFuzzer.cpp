// Binary read of a class with strings, arrays, maps and persistent pointers from arbitrary bytes:
// it must never crash, never allocate beyond what the bytes can hold, and whatever it read must
// write and read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <unistd.h>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Remapping/PersistentIdentifier.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
// Serves both as an element of Node's curve vector and as a key of the set in Fuzzed, which is
// what needs the ordering.
struct Keyframe
{
    float time = 0;
    float value = 0;
    static const char* GetTypeString() { return "Keyframe"; }
    // By bit pattern, so that any float (NaN included) orders strictly.
    bool operator<(const Keyframe& other) const
    {
        // The set needs a strict ordering, which float comparison does not give once NaN appears.
        // As bits, 0.0 (0x00000000) and -0.0 (0x80000000) are two keys, and -1.0 (0xBF800000)
        // sorts after 1.0 (0x3F800000). The order only has to be consistent, not numeric.
        uint32_t a[2];
        uint32_t b[2];
        std::memcpy(a, &time, 4);
        std::memcpy(a + 1, &value, 4);
        std::memcpy(b, &other.time, 4);
        std::memcpy(b + 1, &other.value, 4);
        return a[0] != b[0] ? a[0] < b[0] : a[1] < b[1];
    }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
};

struct Node
{
    EngineString name;
    std::vector<PPtr<Object>> children;
    TaggedPPtr<Object> parent;
    std::vector<Keyframe> curve;
    static const char* GetTypeString() { return "Node"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        // A name of arbitrary length can leave the stream off its alignment, so the padding is
        // taken here, before the children.
        transfer.Align();
        transfer.Transfer(children, "m_Children", kMetaFlagHierarchyReference);
        transfer.Transfer(parent, "m_Parent");
        transfer.Transfer(curve, "m_Curve");
    }
};

ResourceImage* s_Image = nullptr;

// One Transfer serves the binary read, the binary write and the pointer remap, so the field order
// in it is the byte layout; a change there changes what each fuzz input means.
struct Fuzzed
{
    // Not part of the data: it tells Transfer to switch the reader to the shared image, so it must
    // be set before reading.
    bool fromImage = false;
    PPtr<Object> owner;
    uint8_t enabled = 0;
    bool flag = false;
    std::vector<Node> nodes;
    std::map<EngineString, PPtr<Object>> named;
    std::set<int32_t> layers;
    std::vector<std::vector<uint16_t>> indices;
    dynamic_array<float> weights{kMemTempAlloc};
    std::vector<uint8_t> blob;
    std::pair<int32_t, EngineString> tagged;
    std::set<Keyframe> keys;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(owner, "m_Owner", 0x10041);
        transfer.Transfer(enabled, "m_Enabled", kMetaFlagIntegerAsBool);
        transfer.Transfer(flag, "m_Flag");
        transfer.Align();
        transfer.Transfer(nodes, "m_Nodes");
        transfer.Transfer(named, "m_Named");
        transfer.Transfer(layers, "m_Layers");
        transfer.Transfer(indices, "m_Indices");
        // Decided at compile time, because a transfer that does not read need not have a cached
        // reader. The image becomes active only at this point, so the fields above are read
        // without one and those from the weights on are read with it.
        if constexpr (TransferFunction::IsReading())
        {
            if (fromImage)
            {
                ResourceImageGroup group;
                group.images[kResourceImageStreamed] = s_Image;
                transfer.GetCachedReader().SetResourceImageGroup(group);
                transfer.GetCachedReader().SetActiveResourceImage(kResourceImageStreamed);
            }
        }
        transfer.Transfer(weights, "m_Weights");
        // Starts as the current length for writing; a read replaces it with the stored one. The
        // blob is then resized before its data pointer is taken, since resizing can move the
        // storage.
        int32_t size = static_cast<int32_t>(blob.size());
        transfer.TransferTypelessDataSize(size, "m_Blob");
        if (transfer.IsReading())
            blob.resize(static_cast<size_t>(size));
        transfer.TransferTypelessDataBytes(size, blob.data());
        transfer.Transfer(tagged, "m_Tagged");
        transfer.Align();
        transfer.Transfer(keys, "m_Keys");
    }
};

// Instance ID bits 1-9 are the path ID and bits 10-17 the file ID; converting back and forth
// is stable after the first conversion.
class ArithmeticMapper : public PersistentIdentifierMapper
{
public:
    // ID 3078 is 3 * 1024 + 3 * 2, so it gives file 3 and path 3. The lowest bit is dropped: 3079
    // gives the same pair and comes back as 3078. A path of zero gives the default identifier,
    // whatever the file bits hold.
    LocalSerializedObjectIdentifier InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID) override
    {
        const uint32_t bits = static_cast<uint32_t>(instanceID);
        const int32_t pathID = static_cast<int32_t>((bits >> 1) & 0x1FF);
        if (pathID == 0)
            return LocalSerializedObjectIdentifier();
        return {static_cast<int32_t>((bits >> 10) & 0xFF), pathID};
    }
    // Masks both parts before packing, so out-of-range values fold: file 259 and path 515 become 3
    // and 3, which is ID 3078. The largest result is 262142, so it is never negative.
    int32_t LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier) override
    {
        const uint32_t fileID = static_cast<uint32_t>(identifier.localSerializedFileIndex) & 0xFF;
        const uint32_t pathID = static_cast<uint32_t>(identifier.localIdentifierInFile) & 0x1FF;
        return static_cast<int32_t>(fileID << 10 | pathID << 1);
    }
};

// Keeps no state: the result depends only on the ID passed in, so equal pointers remap equally.
class CountingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        // Adding 2 moves the path ID up by one, as in 3078 to 3080, which is path 4; from path 511
        // it carries into the file ID. The addition is unsigned because an arbitrary ID near the
        // top of the range would overflow a signed one.
        return static_cast<int32_t>(static_cast<uint32_t>(instanceID) + 2u);
    }
};

// Options and mapper must match those of the Write that made the bytes, or the layout and the
// pointers would be read differently. The start must not exceed the array's size, or the length
// passed to InitRead would wrap.
void Read(Fuzzed& value, const dynamic_array<uint8_t>& bytes, size_t start, TransferOptions options, ArithmeticMapper& mapper)
{
    MemoryCacheReader cacher(bytes);
    CachedReader reader;
    StreamedBinaryRead transfer(reader, options, &mapper);
    transfer.InitRead(cacher, start, bytes.size() - start);
    value.Transfer(transfer);
    transfer.End();
}

void Write(Fuzzed& value, dynamic_array<uint8_t>& bytes, TransferOptions options, ArithmeticMapper& mapper)
{
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite transfer(options, &mapper);
    transfer.GetCachedWriter().InitWrite(cacher);
    value.Transfer(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    SilenceConsole();
    // Repeatable content for the image: byte 10 is 70, and byte 40 is 280 cut to 24.
    uint8_t image[64];
    for (size_t i = 0; i < sizeof(image); ++i)
        image[i] = static_cast<uint8_t>(i * 7);
    char path[] = "/tmp/tamso-fuzz-image-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0 || write(descriptor, image, sizeof(image)) != static_cast<ssize_t>(sizeof(image)))
        return 1;
    close(descriptor);
    s_Image = TAMSO_NEW(ResourceImage, kMemResource)(path, false);
    unlink(path);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Bit 0 picks the options, bits 1 and 2 the start and bit 3 the image. A control byte of 13
    // gives the serialized-file options, start 2 and the image.
    const uint8_t control = data[0];
    const TransferOptions options = (control & 1) ? kTransferSerializedFile : kNoTransferOptions;
    const size_t start = (control >> 1) & 3; // an unaligned start position now and then
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    // Keeps the start within the array; when the two are equal, the read gets zero bytes.
    if (bytes.size() < start)
        return 0;

    ArithmeticMapper mapper;
    Fuzzed value;
    value.fromImage = (control & 8) != 0;
    Read(value, bytes, start, options, mapper);

    CountingFunctor functor;
    RemapPPtrTransfer remap(kNoTransferOptions, true);
    remap.SetGenerateIDFunctor(&functor);
    // Walks the pointers just read through the same Transfer. It runs before the first write, so
    // any IDs it replaces are part of what the round trip checks.
    value.Transfer(remap);

    // What was read writes and reads back to the same bytes.
    value.fromImage = false;
    // The comparison is between two writes, not with the input, whose pointer IDs may fold, whose
    // set entries may come in any order and which may have started at an offset. After one write
    // these are settled, so the second must match.
    dynamic_array<uint8_t> first(kMemTempAlloc);
    Write(value, first, options, mapper);
    // A fresh object, whose fromImage is false by default, so the copy comes from the written
    // bytes alone.
    Fuzzed copy;
    Read(copy, first, 0, options, mapper);
    dynamic_array<uint8_t> second(kMemTempAlloc);
    Write(copy, second, options, mapper);
    // The size test before memcmp matters because an empty array may have a null data pointer,
    // which memcmp must not be given even for zero bytes.
    if (first.size() != second.size() || (first.size() != 0 && std::memcmp(first.data(), second.data(), first.size()) != 0))
        __builtin_trap();
    return 0;
}

/*
 * Times writing and reading 100,000 small records and one 64 MiB float array through the binary
 * stream transfer, beside a hand-written read loop and plain memcpy. One templated method
 * describes a record for both directions, so the order written is the order read. Two helpers set
 * up and finish the stream around a callback that moves the data. Engine memory must be started
 * before records and arrays are made, and each benchmark reaches that call first, directly or
 * through the function that makes the records.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/EngineString.h"
#include "bench/Support/EngineMemory.h"

namespace
{
constexpr size_t kSmallObjectCount = 100000;
constexpr size_t kLargeArrayBytes = 64u << 20;

// A small component-like record: 44 bytes on the stream.
struct SmallObject
{
    PPtr<Object> owner;
    uint8_t enabled = 1;
    int32_t layer = 0;
    Vector3f position = Vector3f(1, 2, 3);
    float weight = 0.5f;
    EngineString name;

    // Runs for writing and reading alike. BM_ReadSmallObjectsUnchecked repeats the resulting
    // offsets by hand and the BM_Memcpy arguments repeat the 44 bytes, so both must follow a
    // change of fields or alignment here.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(owner, "m_Owner");
        transfer.Transfer(enabled, "m_Enabled");
        // The byte of enabled sits at offset 8; the padding brings layer to offset 12.
        transfer.Align();
        transfer.Transfer(layer, "m_Layer");
        transfer.Transfer(position, "m_Position");
        transfer.Transfer(weight, "m_Weight");
        transfer.Transfer(name, "m_Name");
        // The six characters of "Object" end at offset 42; padding to 44 starts the next record on
        // a four-byte boundary.
        transfer.Align();
    }
};

// Starts engine memory before the vector exists, so its callers need no call of their own. Each
// record gets a different non-zero owner: -12, -14, down to -200010 for the last.
std::vector<SmallObject> MakeSmallObjects()
{
    StartEngineMemory();
    std::vector<SmallObject> objects(kSmallObjectCount);
    for (size_t i = 0; i < objects.size(); ++i)
    {
        objects[i].owner.SetInstanceID(-2 * static_cast<int>(i) - 12);
        objects[i].layer = static_cast<int32_t>(i % 32);
        objects[i].name = "Object";
    }
    return objects;
}

// Hands the callback a transfer bound to bytes. InitWrite has to precede the callback and
// CompleteWriting to follow it, so callers look at bytes after this returns.
template<class Write>
void WriteBytes(dynamic_array<uint8_t>& bytes, Write write)
{
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite transfer(kNoTransferOptions);
    transfer.GetCachedWriter().InitWrite(cacher);
    write(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}

// Mirror of WriteBytes, reading from offset 0 to the array's full size. The reader is declared
// before the transfer built on it, so it is destroyed after it.
template<class Read>
void ReadBytes(const dynamic_array<uint8_t>& bytes, Read read)
{
    MemoryCacheReader cacher(bytes);
    CachedReader reader;
    StreamedBinaryRead transfer(reader, kNoTransferOptions);
    transfer.InitRead(cacher, 0, bytes.size());
    read(transfer);
    transfer.End();
}

// Records go out back to back with no count in front, so the reading side must already hold as
// many objects.
void WriteSmallObjects(dynamic_array<uint8_t>& bytes, std::vector<SmallObject>& objects)
{
    WriteBytes(bytes, [&](StreamedBinaryWrite& transfer) {
        for (SmallObject& object : objects)
            object.Transfer(transfer);
    });
}

dynamic_array<uint8_t> WrittenSmallObjects()
{
    std::vector<SmallObject> objects = MakeSmallObjects();
    dynamic_array<uint8_t> bytes(kMemSerialization);
    WriteSmallObjects(bytes, objects);
    return bytes;
}

void BM_WriteSmallObjects(benchmark::State& state)
{
    std::vector<SmallObject> objects = MakeSmallObjects();
    size_t size = 0;
    for (auto _ : state)
    {
        // A new array in each iteration puts its allocation and release inside the timing, which
        // is why the write compares with a memcpy into fresh memory.
        dynamic_array<uint8_t> bytes(kMemSerialization);
        WriteSmallObjects(bytes, objects);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// Reads the records into the same objects again. With argument 1 their strings are emptied
// first, as a level load reads into new objects; emptying is timed with the read (a store per
// object).
void BM_ReadSmallObjects(benchmark::State& state)
{
    const bool intoEmptyStrings = state.range(0) != 0;
    // Must come before the vector below: this call starts the engine's memory, and the records
    // hold engine strings.
    const dynamic_array<uint8_t> bytes = WrittenSmallObjects();
    std::vector<SmallObject> read(kSmallObjectCount);
    for (auto _ : state)
    {
        if (intoEmptyStrings)
        {
            for (SmallObject& object : read)
                object.name.clear();
        }
        ReadBytes(bytes, [&](StreamedBinaryRead& transfer) {
            for (SmallObject& object : read)
                object.Transfer(transfer);
        });
        benchmark::DoNotOptimize(read.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// A name of the same size is overwritten in place, a short one with two overlapping words, as
// the reader copies it.
void CopyName(EngineString& name, const uint8_t* characters, size_t length)
{
    // For length 6 the head covers characters 0 to 3 and the tail 2 to 5. At 4 the two coincide
    // and at 8 they just meet; below 4 the tail would begin before the text, and above 8 a gap
    // would stay between them.
    if (name.size() == length && length >= 4 && length <= 8)
    {
        uint32_t head;
        uint32_t tail;
        std::memcpy(&head, characters, sizeof(head));
        std::memcpy(&tail, characters + length - sizeof(tail), sizeof(tail));
        std::memcpy(name.data(), &head, sizeof(head));
        std::memcpy(name.data() + length - sizeof(tail), &tail, sizeof(tail));
    }
    else
    {
        // Taken in the first pass, while the names are still empty, and for lengths outside 4 to
        // 8.
        name.assign(reinterpret_cast<const char*>(characters), length);
    }
}

// For scale beside BM_ReadSmallObjects: the same records read into the same objects by a plain
// loop that knows their layout and checks nothing.
void BM_ReadSmallObjectsUnchecked(benchmark::State& state)
{
    const dynamic_array<uint8_t> bytes = WrittenSmallObjects();
    std::vector<SmallObject> read(kSmallObjectCount);
    for (auto _ : state)
    {
        const uint8_t* cursor = bytes.data();
        for (SmallObject& object : read)
        {
            // Offsets follow SmallObject::Transfer: owner fills 0 to 7, of which the first four
            // bytes are used, then enabled at 8, layer at 12, position at 16, weight at 28, name
            // length at 32 and characters from 36.
            int32_t owner;
            int32_t length;
            std::memcpy(&owner, cursor, sizeof(owner));
            object.owner.SetInstanceID(owner);
            object.enabled = cursor[8];
            std::memcpy(&object.layer, cursor + 12, sizeof(object.layer));
            std::memcpy(&object.position, cursor + 16, sizeof(object.position));
            std::memcpy(&object.weight, cursor + 28, sizeof(object.weight));
            std::memcpy(&length, cursor + 32, sizeof(length));
            CopyName(object.name, cursor + 36, static_cast<size_t>(length));
            // Rounds the name up to four bytes as the closing Align does: length 6 becomes 8, so
            // the step is 44, while an empty name would step 36.
            cursor += 36 + ((static_cast<size_t>(length) + 3) & ~size_t(3));
        }
        benchmark::DoNotOptimize(read.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_WriteLargeArray(benchmark::State& state)
{
    StartEngineMemory();
    dynamic_array<float> values(kLargeArrayBytes / sizeof(float), 1.0f, kMemSerialization);
    for (auto _ : state)
    {
        dynamic_array<uint8_t> bytes(kMemSerialization);
        WriteBytes(bytes, [&](StreamedBinaryWrite& transfer) { transfer.Transfer(values, "m_Values"); });
        benchmark::DoNotOptimize(bytes.data());
    }
    // The extra 4 bytes are the element count in front of the floats.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (kLargeArrayBytes + 4)));
}

void BM_ReadLargeArray(benchmark::State& state)
{
    StartEngineMemory();
    dynamic_array<float> values(kLargeArrayBytes / sizeof(float), 1.0f, kMemSerialization);
    dynamic_array<uint8_t> bytes(kMemSerialization);
    WriteBytes(bytes, [&](StreamedBinaryWrite& transfer) { transfer.Transfer(values, "m_Values"); });
    dynamic_array<float> read(kMemSerialization);
    // One read before timing touches the destination's pages, so that a single timed iteration
    // does not measure page faults instead of the read.
    ReadBytes(bytes, [&](StreamedBinaryRead& transfer) { transfer.Transfer(read, "m_Values"); });
    for (auto _ : state)
    {
        read.clear(); // the memory stays: the read copies into warm pages
        ReadBytes(bytes, [&](StreamedBinaryRead& transfer) { transfer.Transfer(read, "m_Values"); });
        benchmark::DoNotOptimize(read.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// The baseline: memcpy of as many bytes as the transfer moves, into fresh memory (as the writer
// writes) when the second argument is 1, else into the same warm memory (as the readers read).
void BM_Memcpy(benchmark::State& state)
{
    StartEngineMemory();
    const size_t size = static_cast<size_t>(state.range(0));
    const bool fresh = state.range(1) != 0;
    std::vector<uint8_t> source(size, 1);
    dynamic_array<uint8_t> warm(size, kMemSerialization);
    // Writing the whole destination once touches its pages before timing, so the warm case
    // measures the copy alone.
    std::memset(warm.data(), 0, size);
    for (auto _ : state)
    {
        if (fresh)
        {
            dynamic_array<uint8_t> destination(size, kMemSerialization);
            std::memcpy(destination.data(), source.data(), size);
            benchmark::DoNotOptimize(destination.data());
        }
        else
        {
            std::memcpy(warm.data(), source.data(), size);
            benchmark::DoNotOptimize(warm.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
}

BENCHMARK(BM_WriteSmallObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSmallObjects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSmallObjectsUnchecked)->Unit(benchmark::kMillisecond);
// 4,400,000 bytes, the size of the small-record stream: the fresh case stands beside the write,
// the warm one beside the two reads.
BENCHMARK(BM_Memcpy)->Args({kSmallObjectCount * 44, 1})->Args({kSmallObjectCount * 44, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLargeArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargeArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Args({kLargeArrayBytes + 4, 1})->Args({kLargeArrayBytes + 4, 0})->Unit(benchmark::kMillisecond);

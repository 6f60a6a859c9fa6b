/*
 * Measures how fast a web stream takes in and unpacks 16 MiB of generated data, once LZMA-coded
 * and once stored, each beside the bare work it contains: liblzma's decoder or a memcpy. The data
 * and its packed forms are made once per packing and kept, so packing stays out of the timed
 * loops. The stream gets its bytes in 64 KiB pieces, as a download would deliver them, and is
 * waited for before its result is read.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <lzma.h>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Streaming/WebStream.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tools/DataBuilder/WebStreamPacker.h"

namespace
{
constexpr size_t kBodySize = 16u << 20;
constexpr size_t kPieceSize = 64u << 10;

void StartEngine()
{
    // The comma operator runs the calls from left to right, and the static makes them run once.
    static const bool started = (Thread::RecordCurrentThreadAsMain(), InitializeMemory(), RunInitializeCallbacks(), true);
    (void)started;
}

// Four members of data that LZMA shrinks to about a third: runs of a few values with noise.
const WebStreamPackDefinition& Definition(WebStreamPacking packing)
{
    // The packing value is the index, so both packings must number 0 or 1. An entry with no
    // members has not been filled yet.
    static WebStreamPackDefinition definitions[2];
    WebStreamPackDefinition& definition = definitions[packing];
    if (definition.members.empty())
    {
        // The fixed seed gives each run the same bytes, and as it restarts for each definition,
        // both packings carry the same data.
        uint32_t state = 12345;
        for (int m = 0; m < 4; ++m)
        {
            WebStreamMember member{"CAB-member" + std::to_string(m), std::vector<uint8_t>(kBodySize / 4)};
            for (size_t i = 0; i < member.bytes.size(); ++i)
            {
                state = state * 1103515245u + 12345u;
                // Runs of 7 bytes step through 13 levels 16 apart, with noise in the low three
                // bits: i = 0 to 6 gives 0 to 7, i = 7 gives 16 to 23. The largest value is 12 *
                // 16 + 7 = 199, so the cast loses nothing.
                member.bytes[i] = static_cast<uint8_t>((i / 7 % 13) * 16 + ((state >> 16) & 7));
            }
            definition.members.push_back(std::move(member));
        }
        definition.packing = packing;
        definition.lzmaPreset = 2;
    }
    return definition;
}

const std::vector<uint8_t>& Packed(WebStreamPacking packing)
{
    static std::vector<uint8_t> streams[2];
    if (streams[packing].empty())
    {
        std::string error;
        PackWebStream(Definition(packing), streams[packing], error);
    }
    return streams[packing];
}

// Offset at which the body starts, past the web stream's own header.
size_t HeaderSize(const std::vector<uint8_t>& stream)
{
    WebStreamHeader header;
    ParseWebStreamHeader(header, stream.data(), stream.data() + stream.size());
    return header.headerSize;
}

void ThroughWebStream(benchmark::State& state, WebStreamPacking packing)
{
    StartEngine();
    const std::vector<uint8_t>& bytes = Packed(packing);
    size_t unpacked = 0;
    for (auto _ : state)
    {
        WebStream* stream = WebStream::Create(nullptr, 0, 0);
        // The last piece may be shorter: 150,000 bytes would go in as 65,536, 65,536 and 18,928.
        for (size_t at = 0; at < bytes.size(); at += kPieceSize)
            stream->AppendData(bytes.data() + at, std::min(kPieceSize, bytes.size() - at), false);
        // Every piece passes false; this closing call brings no bytes and passes true. It must
        // precede the wait.
        stream->AppendData(nullptr, 0, true);
        stream->WaitUntilDecoded();
        if (stream->HasError() || stream->GetLevelsReady() != 1)
            state.SkipWithError(stream->GetError().c_str());
        // Read before Release, since the file stream is reached through the web stream. The rate
        // counts unpacked bytes, as LzmaDecoderAlone does.
        unpacked = stream->GetFileStream()->GetProcessedSize();
        stream->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * unpacked));
}

void WebStreamLzma(benchmark::State& state)
{
    ThroughWebStream(state, kWebStreamPackLzma);
}

void WebStreamStored(benchmark::State& state)
{
    ThroughWebStream(state, kWebStreamPackStored);
}

// liblzma's raw decoder alone on the same coded bytes, into one buffer.
void LzmaDecoderAlone(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Packed(kWebStreamPackLzma);
    const uint8_t* body = bytes.data() + HeaderSize(bytes);
    // The body opens with 13 bytes ahead of the coded data: 5 of LZMA properties and 8 of unpacked
    // size.
    const size_t codedSize = bytes.size() - HeaderSize(bytes) - 13;
    // Takes the low four bytes of the little-endian size; 00 00 00 01 would give 16,777,216.
    const uint32_t size = uint32_t(body[5]) | (uint32_t(body[6]) << 8) | (uint32_t(body[7]) << 16) | (uint32_t(body[8]) << 24);
    std::vector<uint8_t> output(size);
    for (auto _ : state)
    {
        lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
        // Allocates the options with malloc, as no allocator is passed, so each way out of the
        // iteration frees them.
        lzma_properties_decode(&filters[0], nullptr, body, 5);
        auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
        // With no flags set and the exact size given, the decoder ends after that many bytes and
        // expects no end marker.
        options->ext_flags = 0;
        options->ext_size_low = size;
        options->ext_size_high = 0;
        lzma_stream stream = LZMA_STREAM_INIT;
        if (lzma_raw_decoder(&stream, filters) != LZMA_OK)
        {
            state.SkipWithError("the decoder did not start");
            free(options);
            break;
        }
        stream.next_in = body + 13;
        stream.avail_in = codedSize;
        stream.next_out = output.data();
        stream.avail_out = output.size();
        lzma_ret result = LZMA_OK;
        // Leaves on the end of the stream or on an error; liblzma also reports an error when
        // repeated calls make no progress, so short input cannot loop forever.
        while (result == LZMA_OK)
            result = lzma_code(&stream, LZMA_RUN);
        if (result != LZMA_STREAM_END)
            state.SkipWithError("the decoder did not reach the end");
        lzma_end(&stream);
        free(options);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// The stored body copied into one buffer.
void StoredMemcpy(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Packed(kWebStreamPackStored);
    const size_t headerSize = HeaderSize(bytes);
    std::vector<uint8_t> output(bytes.size() - headerSize);
    for (auto _ : state)
    {
        std::memcpy(output.data(), bytes.data() + headerSize, output.size());
        benchmark::DoNotOptimize(output.data());
        // Makes the compiler treat the copied bytes as read, so that the memcpy is kept.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * output.size()));
}
}

// Wall time includes what the benchmark thread spends waiting for the decode, which its processor
// time would leave out.
BENCHMARK(WebStreamLzma)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LzmaDecoderAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WebStreamStored)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StoredMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

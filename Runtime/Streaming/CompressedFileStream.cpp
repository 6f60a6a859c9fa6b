/*
 * Decompresses an LZMA web stream piece by piece as its data arrives. FeedData reads the header
 * from the first piece, sets up the decoder and passes the rest to Decompress, which fills one
 * output buffer again and again and hands each chunk to WriteDecompressed. The memory variant
 * stores those chunks in m_Blocks at the offset produced so far. Errors are kept in the stream and
 * stop further feeding; Finish releases the decoder and buffer.
 */
#include "Runtime/Streaming/CompressedFileStream.h"

#include <algorithm>
#include <lzma.h>

#include "Runtime/Streaming/LzmaDictionaryCache.h"
#include "Runtime/Utilities/Word.h"

struct LzmaDecoderState
{
    lzma_stream stream = LZMA_STREAM_INIT;
    // Allocated by lzma_properties_decode and not freed by lzma_end, so ReleaseDecoder frees it
    // separately.
    lzma_options_lzma* options = nullptr;
};

namespace
{
const lzma_allocator kWebStreamLzmaAllocator = {&WebStreamLzmaAlloc, &WebStreamLzmaFree, nullptr};
constexpr uint32_t kSmallestDictionary = 4096;
// The largest dictionary a stream may use, that of the strongest standard LZMA preset: a header
// asking for more would have the decoder hold memory on its word alone.
constexpr uint32_t kLargestDictionary = 64u << 20;

uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    // The bytes 00 00 10 00 give 0x00100000, which is 1048576.
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}
}

CompressedFileStream::CompressedFileStream() = default;

CompressedFileStream::~CompressedFileStream()
{
    ReleaseDecoder();
}

// May run more than once, as Finish and the destructor both call it: the pointers are cleared, and
// m_Started turns false so that later data is ignored.
void CompressedFileStream::ReleaseDecoder()
{
    if (m_Decoder != nullptr)
    {
        lzma_end(&m_Decoder->stream);
        WebStreamLzmaFree(nullptr, m_Decoder->options);
        m_Decoder.reset();
    }
    TAMSO_FREE(kMemFile, m_Output);
    m_Output = nullptr;
    m_Started = false;
}

bool CompressedFileStream::ReadLzmaHeader(const uint8_t* bytes, size_t length)
{
    if (length < kLzmaHeaderSize)
    {
        SetError(FormatString("Invalid Tamso Web File (LZMA header to short, got %d, needed %d).", static_cast<int>(length),
                              static_cast<int>(kLzmaHeaderSize))
                     .c_str());
        return false;
    }
    m_Decoder = TAMSO_NEW_OWNED(LzmaDecoderState, kMemFile)();
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    const lzma_ret propertiesResult = lzma_properties_decode(&filters[0], &kWebStreamLzmaAllocator, bytes, 5);
    if (propertiesResult != LZMA_OK)
    {
        // Nothing is attached to the state yet, neither options nor a running decoder, so dropping
        // it is enough.
        m_Decoder.reset();
        SetError(FormatString("Invalid Tamso Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
                              static_cast<int>(propertiesResult), bytes[0], bytes[1], bytes[2], bytes[3], bytes[4])
                     .c_str());
        return false;
    }
    // The declared size follows the five property bytes.
    const uint32_t declaredSize = ReadLittleEndian32(bytes + 5);
    lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
    m_Decoder->options = options;
    // The decoder never looks further back than the bytes it produced: a dictionary larger than
    // the declared size would only hold memory.
    options->dict_size = std::min(options->dict_size, std::max(declaredSize, kSmallestDictionary));
    if (options->dict_size > kLargestDictionary)
    {
        // The message is built before ReleaseDecoder, which frees the options it reads.
        SetError(FormatString("Invalid Tamso Web File (LZMA dictionary of %u bytes, larger than %u).",
                              static_cast<unsigned>(options->dict_size), static_cast<unsigned>(kLargestDictionary))
                     .c_str());
        ReleaseDecoder();
        return false;
    }
    options->ext_flags = 0;
    // The size is given to the decoder as well, so it can report the end of the stream itself
    // without an end marker.
    options->ext_size_low = declaredSize;
    options->ext_size_high = 0;
    m_Decoder->stream.allocator = &kWebStreamLzmaAllocator;
    if (lzma_raw_decoder(&m_Decoder->stream, filters) != LZMA_OK)
    {
        ReleaseDecoder();
        SetError("Invalid Tamso Web File (Decompression Failure).");
        return false;
    }
    m_Output = static_cast<uint8_t*>(
        MallocWithLabel(kOutputBufferSize, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (m_Output == nullptr)
    {
        ReleaseDecoder();
        SetError(kOutOfMemoryError);
        return false;
    }
    m_DeclaredSize.store(declaredSize, std::memory_order_release);
    // Set last, so Decompress runs only with both a decoder and an output buffer in place.
    m_Started = true;
    return true;
}

void CompressedFileStream::FeedData(const uint8_t* bytes, size_t length)
{
    if (HasError())
        return;
    if (!m_HeaderRead)
    {
        // Set before parsing, so a bad header is not tried again on the next piece. The first call
        // must carry the whole header; body bytes behind it are decoded in the same call.
        m_HeaderRead = true;
        if (!ReadLzmaHeader(bytes, length))
            return;
        bytes += kLzmaHeaderSize;
        length -= kLzmaHeaderSize;
    }
    if (m_Started)
        Decompress(bytes, length);
}

void CompressedFileStream::Decompress(const uint8_t* bytes, size_t length)
{
    lzma_stream& stream = m_Decoder->stream;
    const uint32_t declaredSize = m_DeclaredSize.load(std::memory_order_relaxed);
    size_t position = 0;
    while (position < length && !m_DecodingEnded)
    {
        const uint32_t produced = m_Produced.load(std::memory_order_relaxed);
        const uint32_t remaining = declaredSize - produced;
        // Once the declared size is produced, further body bytes are ignored.
        if (remaining == 0)
        {
            m_DecodingEnded = true;
            break;
        }
        // The decoder gets no more room than the bytes still due: with 100 declared and 90
        // produced it may write at most 10, so remaining cannot wrap below zero.
        const size_t room = std::min<size_t>(kOutputBufferSize, remaining);
        stream.next_in = bytes + position;
        stream.avail_in = length - position;
        stream.next_out = m_Output;
        stream.avail_out = room;
        const lzma_ret result = lzma_code(&stream, LZMA_RUN);
        const size_t consumed = (length - position) - stream.avail_in;
        const size_t written = room - stream.avail_out;
        // A call that neither consumes nor writes would repeat forever, so it counts as a failure.
        if ((result != LZMA_OK && result != LZMA_STREAM_END) || (consumed == 0 && written == 0))
        {
            SetError("Invalid Tamso Web File (Decompression Failure).");
            return;
        }
        if (written != 0 && !WriteDecompressed(written))
            return;
        position += consumed;
        // Raised only after the chunk is stored: WriteDecompressed uses the old count as its
        // offset, and a thread that acquires the new count finds the bytes in place.
        m_Produced.store(produced + static_cast<uint32_t>(written), std::memory_order_release);
        if (result == LZMA_STREAM_END)
            m_DecodingEnded = true;
    }
}

void CompressedFileStream::Finish()
{
    ReleaseDecoder();
}

CompressedFileStreamMemory::~CompressedFileStreamMemory() = default;

void CompressedFileStreamMemory::AddDirectoryEntry(const char* name, uint32_t start, uint32_t end)
{
    AddEntryIfAvailable(name, start, end, m_Blocks, GetProcessedSize());
}

bool CompressedFileStreamMemory::ReadDirectoryFromBlocks(bool clearFailure)
{
    return FileStream::ReadDirectoryFromBlocks(m_Blocks, GetProcessedSize(), clearFailure);
}

// The directory and the CRC are dealt with before the base class frees the decoder and output
// buffer; the data in m_Blocks stays.
void CompressedFileStreamMemory::Finish()
{
    ReadDirectoryFromBlocks(false);
    CheckCRC();
    CompressedFileStream::Finish();
}

bool CompressedFileStreamMemory::WriteDecompressed(size_t count)
{
    // Reserved once, at the first chunk, because the size is known only after the header. On
    // failure Decompress returns without counting the chunk.
    if (!m_Blocks.IsReserved() && !m_Blocks.Reserve(GetSize()))
    {
        SetError(kOutOfMemoryError);
        return false;
    }
    if (!m_Blocks.Write(GetProducedCount(), GetOutputBuffer(), count))
    {
        SetError(kOutOfMemoryError);
        return false;
    }
    return true;
}

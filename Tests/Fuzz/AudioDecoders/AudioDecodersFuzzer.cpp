// The audio decoders on arbitrary bytes: the first byte picks the decoder (0 WAV, 1 Vorbis,
// 2 MPEG, 3 the format told from the bytes, as a clip is opened), the rest is the data. Whatever
// a decoder accepts is decoded to its end, sought to its middle and decoded again: it must never
// crash, read outside the bytes, or allocate beyond what its frames need.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Platform/AudioKit/ByteSource.h"
#include "Platform/AudioKit/Decoder.h"
#include "Platform/AudioKit/KitMemory.h"

namespace
{
// Frames decoded per call, and in all: a long stream is cut short rather than decoded for ever.
constexpr unsigned int kFramesPerRead = 1024;
constexpr uint64_t kMostFrames = 1 << 16;

AudioKit::Result Open(uint8_t decoder, AudioKit::ByteSourcePtr source, AudioKit::DecoderPtr* opened)
{
    switch (decoder % 4)
    {
        case 0:
            return AudioKit::OpenWavDecoder(std::move(source), opened);
        case 1:
            return AudioKit::OpenVorbisDecoder(std::move(source), opened);
        case 2:
            return AudioKit::OpenMpegDecoder(std::move(source), AudioKit::kSoundTypeMPEG, true, opened);
        default:
        {
            AudioKit::DecoderRequest request;
            return AudioKit::OpenDecoder(std::move(source), request, opened);
        }
    }
}

void DecodeToTheEnd(AudioKit::Decoder& decoder, std::vector<uint8_t>& buffer)
{
    uint64_t decoded = 0;
    while (decoded < kMostFrames)
    {
        unsigned int read = 0;
        const AudioKit::Result result = decoder.Read(buffer.data(), kFramesPerRead, &read);
        decoded += read;
        if (result != AudioKit::kResultOK || read == 0)
            return;
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    AudioKit::ByteSourcePtr source;
    if (AudioKit::MemoryByteSource::Open(data + 1, static_cast<unsigned int>(size - 1), true, &source) != AudioKit::kResultOK)
        return 0;
    AudioKit::DecoderPtr decoder;
    if (Open(data[0], std::move(source), &decoder) != AudioKit::kResultOK || decoder == nullptr)
        return 0;
    const AudioKit::DecodedFormat& format = decoder->GetFormat();
    if (decoder->FrameBytes() > 0 && format.channels > 0)
    {
        std::vector<uint8_t> buffer(static_cast<size_t>(decoder->FrameBytes()) * kFramesPerRead);
        DecodeToTheEnd(*decoder, buffer);
        decoder->Seek(format.lengthFrames / 2);
        DecodeToTheEnd(*decoder, buffer);
    }
    return 0;
}

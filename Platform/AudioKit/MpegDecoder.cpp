/*
 * Decodes MPEG audio to interleaved PCM16 by letting libmpg123 pull its bytes from a ByteSource
 * through two callbacks. Open has to succeed before Read or Seek is used, and OpenMpegDecoder sees
 * to that by handing out only opened decoders. The source's last result is kept beside the handle,
 * since the library sees only byte counts and cannot tell a source that is waiting from one that
 * has ended.
 */
#include <mpg123.h>
#include <mutex>
#include <utility>

#include "Platform/AudioKit/Decoder.h"

namespace AudioKit
{
namespace
{
// MPEG audio (layers 1 to 3) through libmpg123, decoded in software to PCM16.
class MpegDecoder final : public Decoder
{
public:
    explicit MpegDecoder(ByteSourcePtr source) : m_Source(std::move(source)) {}
    ~MpegDecoder() override
    {
        // Null when Open was not called or could not create the handle.
        if (m_Handle != nullptr)
        {
            mpg123_close(m_Handle);
            mpg123_delete(m_Handle);
        }
    }
    MpegDecoder(const MpegDecoder&) = delete;
    MpegDecoder& operator=(const MpegDecoder&) = delete;

    Result Open(SoundType type, bool search)
    {
        static std::once_flag s_Initialized;
        // The library is set up once for the process, however many threads open decoders at the
        // same time.
        std::call_once(s_Initialized, [] { mpg123_init(); });
        int error = MPG123_OK;
        m_Handle = mpg123_new(nullptr, &error);
        if (m_Handle == nullptr)
            return kResultMemory;
        // ID3v2 tags are skipped, not parsed: nothing reads them, and parsing allocates the size a
        // tag's header claims (up to 256 MB) before a byte of it is read.
        mpg123_param(m_Handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0.0);
        // Without a search the hunt for a first frame gives up after 4096 bytes, so data of
        // another kind is refused early.
        if (!search)
            mpg123_param(m_Handle, MPG123_RESYNC_LIMIT, 4096, 0.0);
        // Every output format is removed and only 16-bit mono and stereo are put back, so the
        // PCM16 reported below holds for any input.
        mpg123_format_none(m_Handle);
        const long* rates = nullptr;
        size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (size_t i = 0; i < rateCount; ++i)
            mpg123_format(m_Handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        // The library hands this pointer back to the callbacks, so the object must stay where it
        // is while the handle is open.
        if (mpg123_replace_reader_handle(m_Handle, &ReadBytes, &SeekBytes, nullptr) != MPG123_OK ||
            mpg123_open_handle(m_Handle, this) != MPG123_OK)
            return kResultFormat;
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(m_Handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0)
            return kResultFormat;
        // Pins the output to the format just found: later frames cannot switch it to a rate or
        // channel count other than the one reported.
        mpg123_format_none(m_Handle);
        mpg123_format(m_Handle, rate, channels, MPG123_ENC_SIGNED_16);
        m_Format.type = type;
        m_Format.format = kSoundFormatPCM16;
        m_Format.channels = channels;
        m_Format.frequency = static_cast<int>(rate);
        // The scan walks the whole stream to get an exact length, so it is left out when the
        // source gives no size.
        if (m_Source->Size() != 0)
            mpg123_scan(m_Handle);
        const off_t length = mpg123_length(m_Handle);
        // A negative length is the library's error value and is stored as 0.
        m_Format.lengthFrames = length > 0 ? static_cast<uint64_t>(length) : 0;
        return kResultOK;
    }

    Result Read(void* frames, unsigned int frameCount, unsigned int* framesRead) override
    {
        const size_t frameBytes = static_cast<size_t>(FrameBytes());
        unsigned char* out = static_cast<unsigned char*>(frames);
        size_t done = 0;
        Result result = kResultOK;
        while (done < frameCount * frameBytes)
        {
            size_t got = 0;
            const int status = mpg123_read(m_Handle, out + done, frameCount * frameBytes - done, &got);
            done += got;
            // A format notice carries no failure, so reading goes on. An OK without any bytes
            // would loop for ever and counts as the end instead.
            if (status == MPG123_NEW_FORMAT || (status == MPG123_OK && got > 0))
                continue;
            result = status == MPG123_DONE || status == MPG123_OK ? kResultFileEndOfData : kResultFileBad;
            // A starved source returns no bytes, which looks like the end to the library; the
            // saved result tells the two apart.
            if (m_LastRead == kResultNotReady)
                result = kResultNotReady;
            break;
        }
        *framesRead = static_cast<unsigned int>(done / frameBytes);
        return result;
    }

    Result Seek(uint64_t frame) override
    {
        return mpg123_seek(m_Handle, static_cast<off_t>(frame), SEEK_SET) >= 0 ? kResultOK : kResultFileCouldNotSeek;
    }

private:
    static ssize_t ReadBytes(void* self, void* buffer, size_t size)
    {
        MpegDecoder& decoder = *static_cast<MpegDecoder*>(self);
        unsigned int got = 0;
        // The size is capped to fit the source's unsigned count. The result is only stored, and
        // the library is told just how many bytes came.
        decoder.m_LastRead = decoder.m_Source->Read(buffer, static_cast<unsigned int>(size > 0x7fffffff ? 0x7fffffff : size), &got);
        return static_cast<ssize_t>(got);
    }

    static off_t SeekBytes(void* self, off_t offset, int whence)
    {
        return static_cast<off_t>(SeekFrom(*static_cast<MpegDecoder*>(self)->m_Source, offset, whence));
    }

    ByteSourcePtr m_Source;
    mpg123_handle* m_Handle = nullptr;
    Result m_LastRead = kResultOK;
};
}

Result OpenMpegDecoder(ByteSourcePtr source, SoundType type, bool search, DecoderPtr* decoder)
{
    KitPtr<MpegDecoder> opened = MakeKitPtr<MpegDecoder>(std::move(source));
    if (opened == nullptr)
        return kResultMemory;
    const Result result = opened->Open(type, search);
    // On failure the caller's pointer is untouched, and opened closes the handle as it goes out of
    // scope.
    if (result != kResultOK)
        return result;
    *decoder = std::move(opened);
    return kResultOK;
}
}

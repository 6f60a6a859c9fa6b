/*
 * Decodes Ogg Vorbis by letting libvorbisfile pull its bytes from a ByteSource through static
 * callbacks. OpenVorbisDecoder creates the object, runs Open and passes it on only on success, so
 * Read and Seek work on an opened stream. The callbacks can tell the library little about why a
 * read came up short, so the source's last result is kept in m_LastRead for Read to consult.
 */
#include <utility>
#include <vorbis/vorbisfile.h>

#include "Platform/AudioKit/Decoder.h"

namespace AudioKit
{
namespace
{
// Ogg Vorbis through libvorbisfile, handed out as PCM16.
class VorbisDecoder final : public Decoder
{
public:
    explicit VorbisDecoder(ByteSourcePtr source) : m_Source(std::move(source)) {}
    // Clears only what was opened, since libvorbisfile cleans up after its own failed open. This
    // body runs before m_Source is destroyed, so the source outlives the library's use of it.
    ~VorbisDecoder() override
    {
        if (m_Open)
            ov_clear(&m_File);
    }
    // The library holds this object's address for its callbacks, so the decoder must stay where it
    // was made.
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    Result Open()
    {
        // No close callback: the source belongs to the decoder, not to the library.
        const ov_callbacks callbacks = {&ReadBytes, &SeekBytes, nullptr, &TellBytes};
        if (ov_open_callbacks(this, &m_File, nullptr, 0, callbacks) != 0)
            return kResultFormat;
        // Set before the stream's properties are checked, so that a refusal below still gets its
        // ov_clear.
        m_Open = true;
        const vorbis_info* info = ov_info(&m_File, -1);
        if (info == nullptr || info->channels <= 0 || info->channels > 16 || info->rate <= 0)
            return kResultFormat;
        m_Format.type = kSoundTypeOggVorbis;
        m_Format.format = kSoundFormatPCM16;
        m_Format.channels = info->channels;
        m_Format.frequency = static_cast<int>(info->rate);
        // A length of 0 stands for unknown: the stream cannot be seeked, or the total came back as
        // an error or as zero.
        const ogg_int64_t total = ov_seekable(&m_File) ? ov_pcm_total(&m_File, -1) : 0;
        m_Format.lengthFrames = total > 0 ? static_cast<uint64_t>(total) : 0;
        return kResultOK;
    }

    Result Read(void* frames, unsigned int frameCount, unsigned int* framesRead) override
    {
        const int frameBytes = FrameBytes();
        char* out = static_cast<char*>(frames);
        unsigned int done = 0;
        Result result = kResultOK;
        while (done < frameCount)
        {
            int section = 0;
            // Asks for little-endian, 2-byte, signed samples. One call may return far less than
            // asked, hence the loop.
            const long got = ov_read(&m_File, out + done * frameBytes, static_cast<int>((frameCount - done) * frameBytes), 0, 2, 1, &section);
            // A gap in the data is not fatal; decoding goes on behind it.
            if (got == OV_HOLE)
                continue;
            if (got < 0)
            {
                result = kResultFileBad;
                break;
            }
            if (got == 0)
            {
                // The library returns 0 both at the real end and when its source had nothing to
                // give yet. The last source result tells them apart, so a starved stream is not
                // taken for a finished one.
                result = m_LastRead == kResultNotReady ? kResultNotReady : kResultFileEndOfData;
                break;
            }
            // The library counts bytes: 4096 bytes of stereo are 1024 frames.
            done += static_cast<unsigned int>(got / frameBytes);
        }
        *framesRead = done;
        return result;
    }

    Result Seek(uint64_t frame) override
    {
        if (!ov_seekable(&m_File))
            return kResultFileCouldNotSeek;
        return ov_pcm_seek(&m_File, static_cast<ogg_int64_t>(frame)) == 0 ? kResultOK : kResultFileCouldNotSeek;
    }

private:
    // Follows fread, returning whole items rather than bytes. A failing source shows to the
    // library only as a short count, which is why its result is saved.
    static size_t ReadBytes(void* buffer, size_t size, size_t count, void* self)
    {
        VorbisDecoder& decoder = *static_cast<VorbisDecoder*>(self);
        const size_t wanted = size * count;
        unsigned int got = 0;
        decoder.m_LastRead = decoder.m_Source->Read(buffer, static_cast<unsigned int>(wanted > 0x7fffffff ? 0x7fffffff : wanted), &got);
        return size != 0 ? got / size : 0;
    }

    // Follows fseek: 0 for success and -1 for failure, whatever position SeekFrom returns.
    static int SeekBytes(void* self, ogg_int64_t offset, int whence)
    {
        return SeekFrom(*static_cast<VorbisDecoder*>(self)->m_Source, offset, whence) >= 0 ? 0 : -1;
    }

    static long TellBytes(void* self)
    {
        return static_cast<long>(static_cast<VorbisDecoder*>(self)->m_Source->Tell());
    }

    ByteSourcePtr m_Source;
    OggVorbis_File m_File = {};
    bool m_Open = false;
    Result m_LastRead = kResultOK;
};
}

// Takes the source over in every case; *decoder changes only on success.
Result OpenVorbisDecoder(ByteSourcePtr source, DecoderPtr* decoder)
{
    KitPtr<VorbisDecoder> opened = MakeKitPtr<VorbisDecoder>(std::move(source));
    if (opened == nullptr)
        return kResultMemory;
    const Result result = opened->Open();
    if (result != kResultOK)
        return result;
    *decoder = std::move(opened);
    return kResultOK;
}
}

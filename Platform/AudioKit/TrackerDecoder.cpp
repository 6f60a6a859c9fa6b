/*
 * Plays tracker modules by loading the whole file into memory and letting libopenmpt render it on
 * demand. OpenTrackerDecoder builds the decoder and hands it over only once Open has succeeded,
 * which Read and Seek rely on, as they use the module without checking it. LooksLikeTracker stands
 * apart and judges a file by its header alone, so a file it accepts can still be refused by Open.
 */
#include <cmath>
#include <cstring>
#include <utility>
#include <libopenmpt/libopenmpt.h>

#include "Platform/AudioKit/Decoder.h"

namespace AudioKit
{
namespace
{
// Rendering, the reported format, the length and seeking all count in this rate, so they must keep
// sharing it.
constexpr int kTrackerRate = 44100;

// Tracker modules (IT, XM, S3M, MOD) through libopenmpt, rendered as stereo PCM16 at 44.1 kHz.
// The module is read whole into the kit's memory first.
class TrackerDecoder final : public Decoder
{
public:
    TrackerDecoder() = default;
    // Also runs after a failed Open, when there may be no module yet.
    ~TrackerDecoder() override
    {
        if (m_Module != nullptr)
            openmpt_module_destroy(m_Module);
    }
    // A copy would destroy the same module a second time.
    TrackerDecoder(const TrackerDecoder&) = delete;
    TrackerDecoder& operator=(const TrackerDecoder&) = delete;

    // Reads the whole module and closes the source before the module is made.
    Result Open(ByteSourcePtr source)
    {
        const Result read = ReadWhole(*source);
        source.reset();
        if (read != kResultOK)
            return read;
        // The library's log and error callbacks are silenced, so a null module is the one sign of
        // failure.
        m_Module = openmpt_module_create_from_memory2(m_File.data(), m_File.size(), &openmpt_log_func_silent, nullptr,
                                                      &openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
        if (m_Module == nullptr)
            return kResultFormat;
        // The metadata string belongs to the caller, and TypeOf takes it over and frees it.
        m_Format.type = TypeOf(openmpt_module_get_metadata(m_Module, "type"));
        if (m_Format.type == kSoundTypeUnknown)
            return kResultFormat;
        m_Format.format = kSoundFormatPCM16;
        m_Format.channels = 2;
        m_Format.frequency = kTrackerRate;
        const double seconds = openmpt_module_get_duration_seconds(m_Module);
        // 2.5 seconds become 110250 frames. A duration of zero or less is reported as length 0.
        m_Format.lengthFrames = seconds > 0.0 ? static_cast<uint64_t>(std::llround(seconds * kTrackerRate)) : 0;
        return kResultOK;
    }

    // Asks again until the request is filled or the library renders nothing more. With 300 frames
    // left of 1024 asked for, it delivers 300 together with the end-of-data result; a request
    // filled exactly returns OK, and the end shows at the next call.
    Result Read(void* frames, unsigned int frameCount, unsigned int* framesRead) override
    {
        size_t done = 0;
        int16_t* out = static_cast<int16_t*>(frames);
        while (done < frameCount)
        {
            // Two samples per frame, hence the doubled offset.
            const size_t got = openmpt_module_read_interleaved_stereo(m_Module, kTrackerRate, frameCount - done, out + done * 2);
            if (got == 0)
                break;
            done += got;
        }
        *framesRead = static_cast<unsigned int>(done);
        return done < frameCount ? kResultFileEndOfData : kResultOK;
    }

    // Frame 66150 becomes 1.5 seconds. libopenmpt treats the position as approximate, so the next
    // frame read need not be exactly the one asked for.
    Result Seek(uint64_t frame) override
    {
        openmpt_module_set_position_seconds(m_Module, static_cast<double>(frame) / kTrackerRate);
        return kResultOK;
    }

    // Counts the file's bytes, not what libopenmpt allocates for the module.
    size_t MemoryUsed() const override { return m_File.capacity(); }

private:
    // Frees name on every path where it is not null, so the caller must not use it afterwards.
    // Module types without a match here come back as unknown, which makes Open refuse them.
    static SoundType TypeOf(const char* name)
    {
        SoundType type = kSoundTypeUnknown;
        if (name == nullptr)
            return type;
        if (std::strcmp(name, "it") == 0 || std::strcmp(name, "mptm") == 0)
            type = kSoundTypeIT;
        else if (std::strcmp(name, "xm") == 0)
            type = kSoundTypeXM;
        else if (std::strcmp(name, "s3m") == 0)
            type = kSoundTypeS3M;
        else if (std::strcmp(name, "mod") == 0)
            type = kSoundTypeMOD;
        openmpt_free_string(name);
        return type;
    }

    Result ReadWhole(ByteSource& source)
    {
        uint8_t chunk[16384];
        for (;;)
        {
            unsigned int got = 0;
            const Result result = source.Read(chunk, sizeof(chunk), &got);
            // Appended before the result is looked at, because the read that reports the end may
            // still have delivered bytes.
            m_File.insert(m_File.end(), chunk, chunk + got);
            // An OK result with no bytes counts as the end too; otherwise the loop would not
            // finish on such a source.
            if (result == kResultFileEndOfData || (result == kResultOK && got == 0))
                return kResultOK;
            if (result != kResultOK)
                return result;
        }
    }

    KitVector<uint8_t> m_File;
    openmpt_module* m_Module = nullptr;
};
}

bool LooksLikeTracker(const uint8_t* header, unsigned int length, uint64_t fileSize)
{
    // A size of 0 means unknown and needs the probe that does without it. Any answer but success,
    // including a request for more data, counts as no match.
    const int probe = fileSize != 0 ? openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_MODULES, header, length, fileSize,
                                                                &openmpt_log_func_silent, nullptr, &openmpt_error_func_ignore,
                                                                nullptr, nullptr, nullptr)
                                    : openmpt_probe_file_header_without_filesize(OPENMPT_PROBE_FILE_HEADER_FLAGS_MODULES, header,
                                                                                 length, &openmpt_log_func_silent, nullptr,
                                                                                 &openmpt_error_func_ignore, nullptr, nullptr,
                                                                                 nullptr);
    return probe == OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS;
}

// The source is used up whether or not this succeeds; on failure *decoder is left as it was and
// the half-opened decoder is freed on return.
Result OpenTrackerDecoder(ByteSourcePtr source, DecoderPtr* decoder)
{
    KitPtr<TrackerDecoder> opened = MakeKitPtr<TrackerDecoder>();
    if (opened == nullptr)
        return kResultMemory;
    const Result result = opened->Open(std::move(source));
    if (result != kResultOK)
        return result;
    *decoder = std::move(opened);
    return kResultOK;
}
}

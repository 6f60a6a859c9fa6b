/*
 * Makes small encoded sounds in memory, so the tests need no sound files. Vorbis data comes from
 * the real encoder, while the MPEG frames and the tracker module are written byte by byte with
 * just the fields a decoder needs.
 */
#include "EncodedSounds.h"

#include <cstdlib>
#include <cstring>
#include <vorbis/vorbisenc.h>

namespace AudioKitTest
{
namespace
{
// The page points into memory owned by the Ogg stream, so its bytes are copied before the stream
// is used again.
void Append(std::vector<uint8_t>& bytes, const ogg_page& page)
{
    bytes.insert(bytes.end(), page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
}
}

// Takes interleaved samples and returns a complete Ogg stream, or no bytes when the encoder
// refuses the channel count or rate.
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int channels, int rate)
{
    std::vector<uint8_t> bytes;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4F) != 0)
        return bytes;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces the three header packets out, so the audio starts on a page of its own as
    // Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        Append(bytes, page);

    const size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t done = 0;
    bool finished = false;
    while (!finished)
    {
        // Fed in pieces of at most 1024 frames: 2500 frames go in as 1024, 1024 and 452, then a
        // count of 0.
        const size_t count = frames - done < 1024 ? frames - done : 1024;
        // Writing zero frames marks the end of the input. Without it the encoder would hold back
        // its last blocks, no end-of-stream page would come and the loop would not finish.
        if (count == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            // No packet is taken here, because the bitrate manager hands the packets out below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    Append(bytes, page);
                    if (ogg_page_eos(&page) != 0)
                        finished = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    // The block and the encoder state refer to the info, so it is cleared last.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

std::vector<uint8_t> MpegSilence(int frames)
{
    // MPEG-1 layer II, no CRC, 128 kbit/s, 44.1 kHz, mono: 417-byte frames in which every
    // subband is given no bits.
    constexpr size_t kFrameBytes = 417;
    // A frame is 144 * 128000 / 44100 = 417.96 bytes, cut to 417 as no padding is set. The zeros
    // after each four-byte header are the empty bit allocation.
    std::vector<uint8_t> bytes(kFrameBytes * static_cast<size_t>(frames), 0);
    for (int i = 0; i < frames; ++i)
    {
        uint8_t* frame = bytes.data() + kFrameBytes * static_cast<size_t>(i);
        frame[0] = 0xff;
        frame[1] = 0xfd;
        frame[2] = 0x80;
        frame[3] = 0xc0;
    }
    return bytes;
}

std::vector<uint8_t> TrackerModule()
{
    constexpr size_t kSampleFrames = 2048;
    // The header is 1084 bytes: a 20-byte title, 31 sample records of 30, two song bytes, 128
    // orders and the four-byte tag. One pattern of 64 rows, 4 channels and 4 bytes a note adds
    // 1024.
    std::vector<uint8_t> bytes(1084 + 1024 + kSampleFrames, 0);
    std::memcpy(bytes.data(), "kit test", 8);
    uint8_t* sample = bytes.data() + 20;
    std::memcpy(sample, "square", 6);
    sample[22] = static_cast<uint8_t>((kSampleFrames / 2) >> 8);  // length in words, big endian
    sample[23] = static_cast<uint8_t>((kSampleFrames / 2) & 0xff);
    sample[25] = 64;                                              // volume
    sample[28] = 0;                                               // loop length: one word, no loop
    sample[29] = 1;
    bytes[950] = 1;  // song length
    bytes[951] = 127;
    std::memcpy(bytes.data() + 1080, "M.K.", 4);
    // Row 0, channel 0: sample 1 at period 428 (C-2).
    uint8_t* note = bytes.data() + 1084;
    // 428 is 0x1ac: its top digit goes in the low half of the first byte. The sample number is
    // split too, its low digit in the high half of the third byte.
    note[0] = 0x01;
    note[1] = 0xac;
    note[2] = 0x10;
    uint8_t* data = bytes.data() + 1084 + 1024;
    // Signed 8-bit samples that change sign every 16 frames, so one cycle of the square wave is 32
    // frames.
    for (size_t i = 0; i < kSampleFrames; ++i)
        data[i] = static_cast<uint8_t>((i / 16) % 2 == 0 ? 100 : -100);
    return bytes;
}
}

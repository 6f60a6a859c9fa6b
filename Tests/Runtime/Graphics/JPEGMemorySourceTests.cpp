/*
 * Decodes JPEG files from memory through libjpeg and checks how the memory source behaves when the
 * data is whole, cut short, skipped past or replaced. CountingDecompressor owns the libjpeg state,
 * and its static callbacks find it again through client_data. DecodeRows installs the source,
 * wraps its refill callback, then runs header, start, scanlines and finish in that order. Running
 * out of input shows up as counted warnings, while a libjpeg error jumps back to DecodeRows and
 * becomes false.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <vector>
#include <jpeglib.h>
#include <jerror.h>

#include "ImageFixtures.h"
#include "Runtime/Graphics/Image/JPEGMemorySource.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

// A decompressor whose warnings are counted by code and whose errors jump back.
struct CountingDecompressor
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jmp_buf recovery;
    int endOfFileWarnings = 0;
    int otherWarnings = 0;
    int refills = 0;
    boolean (*fill)(j_decompress_ptr) = nullptr;

    CountingDecompressor()
    {
        // The error manager must be in place before jpeg_create_decompress, which reports its own
        // failures through it.
        info.err = jpeg_std_error(&errors);
        errors.emit_message = &EmitMessage;
        errors.error_exit = &ErrorExit;
        jpeg_create_decompress(&info);
        info.client_data = this;
    }
    ~CountingDecompressor() { jpeg_destroy_decompress(&info); }

    static void EmitMessage(j_common_ptr common, int level)
    {
        auto* self = static_cast<CountingDecompressor*>(common->client_data);
        // libjpeg passes -1 for a warning about corrupt data; levels from 0 up are trace messages
        // and are not counted.
        if (level != -1)
            return;
        if (common->err->msg_code == JWRN_JPEG_EOF)
            ++self->endOfFileWarnings;
        else
            ++self->otherWarnings;
    }
    // Counts the source's refills, then lets it refill.
    static boolean CountingFill(j_decompress_ptr info)
    {
        auto* self = static_cast<CountingDecompressor*>(info->client_data);
        ++self->refills;
        return (*self->fill)(info);
    }
    // Must follow SetJpegMemorySource, which sets up info.src. Wrapping an already wrapped
    // callback would store CountingFill in fill and make it call itself without end.
    void CountRefills()
    {
        fill = info.src->fill_input_buffer;
        info.src->fill_input_buffer = &CountingFill;
    }
    // libjpeg requires that error_exit does not return, so recovery must hold a setjmp from a
    // frame that is still active.
    static void ErrorExit(j_common_ptr common)
    {
        longjmp(static_cast<CountingDecompressor*>(common->client_data)->recovery, 1);
    }
};

Bytes Pixels(int width, int height)
{
    Bytes pixels(static_cast<size_t>(width * height * 3));
    // The cast keeps the low byte: at i = 96 the sum is 2784 + 7 = 2791, stored as 231.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 29 + (i / 96) * 7);
    return pixels;
}

// Decodes every row into rows; false when libjpeg reported an error.
bool DecodeRows(CountingDecompressor& decoder, const Bytes& file, std::vector<Bytes>& rows)
{
    jpeg_decompress_struct& info = decoder.info;
    if (setjmp(decoder.recovery) != 0)
        return false;
    SetJpegMemorySource(&info, file.data(), file.size());
    decoder.CountRefills();
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    rows.clear();
    // output_width and output_components are valid only once jpeg_start_decompress has run.
    Bytes row(info.output_width * static_cast<size_t>(info.output_components));
    JSAMPROW pointer = row.data();
    while (info.output_scanline < info.output_height)
    {
        jpeg_read_scanlines(&info, &pointer, 1);
        rows.push_back(row);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// Finds the first FF DA pair, the start-of-scan marker, beginning after the two-byte
// start-of-image marker.
size_t ScanStart(const Bytes& file)
{
    size_t at = 2;
    while (at + 1 < file.size() && !(file[at] == 0xFF && file[at + 1] == 0xDA))
        ++at;
    return at;
}
}

TEST(JPEGMemorySource, ACompleteFileDecodesWithoutWarnings)
{
    const Bytes file = EncodeTestJPEG(32, 32, 3, Pixels(32, 32));
    CountingDecompressor decoder;
    std::vector<Bytes> rows;
    ASSERT_TRUE(DecodeRows(decoder, file, rows));
    EXPECT_EQ(rows.size(), 32u);
    EXPECT_EQ(decoder.endOfFileWarnings, 0);
    EXPECT_EQ(decoder.otherWarnings, 0);
}

TEST(JPEGMemorySource, ACutFileKeepsTheRowsThatArrivedWithOneWarningPerRefill)
{
    const Bytes file = EncodeTestJPEG(64, 64, 3, Pixels(64, 64));
    std::vector<Bytes> whole;
    {
        CountingDecompressor decoder;
        ASSERT_TRUE(DecodeRows(decoder, file, whole));
    }
    const size_t scanStart = ScanStart(file);
    // Keeps everything before the scan marker and half of the bytes from it on, so the tables
    // survive and the loss falls in the pixel data.
    const Bytes cut(file.begin(), file.begin() + static_cast<long>(scanStart + (file.size() - scanStart) / 2));
    CountingDecompressor decoder;
    std::vector<Bytes> rows;
    ASSERT_TRUE(DecodeRows(decoder, cut, rows)) << "a cut file is no error";
    ASSERT_EQ(rows.size(), 64u);
    EXPECT_GE(decoder.endOfFileWarnings, 1);
    EXPECT_EQ(decoder.endOfFileWarnings, decoder.refills) << "one warning per refill";
    EXPECT_EQ(rows[0], whole[0]) << "the first rows arrived";
    EXPECT_EQ(rows[7], whole[7]);
    EXPECT_NE(rows[63], whole[63]) << "the last rows did not";
}

TEST(JPEGMemorySource, ASkipPastTheEndWarnsOncePerRefill)
{
    const Bytes data = {1, 2, 3, 4, 5};
    CountingDecompressor decoder;
    SetJpegMemorySource(&decoder.info, data.data(), data.size());
    jpeg_source_mgr* source = decoder.info.src;
    (*source->skip_input_data)(&decoder.info, 3);
    EXPECT_EQ(decoder.endOfFileWarnings, 0);
    EXPECT_EQ(source->bytes_in_buffer, 2u);
    // 2 left, then two markers of 2 bytes each are used up, and one byte of a third.
    (*source->skip_input_data)(&decoder.info, 7);
    // The counter was 0 before: 7 - 2 leaves 5 bytes, taken as 2 + 2 + 1 from three refills.
    EXPECT_EQ(decoder.endOfFileWarnings, 3);
    ASSERT_EQ(source->bytes_in_buffer, 1u);
    EXPECT_EQ(source->next_input_byte[0], JPEG_EOI);
    EXPECT_EQ(source->next_input_byte[-1], 0xFF);
    (*source->skip_input_data)(&decoder.info, 0);
    (*source->skip_input_data)(&decoder.info, -4);
    EXPECT_EQ(source->bytes_in_buffer, 1u);
}

TEST(JPEGMemorySource, AReusedDecompressorKeepsItsSourceRecord)
{
    const Bytes first = EncodeTestJPEG(8, 8, 3, Pixels(8, 8));
    const Bytes second = EncodeTestJPEG(16, 8, 3, Pixels(16, 8));
    CountingDecompressor decoder;
    std::vector<Bytes> rows;
    ASSERT_TRUE(DecodeRows(decoder, first, rows));
    jpeg_source_mgr* const record = decoder.info.src;
    SetJpegMemorySource(&decoder.info, second.data(), second.size());
    EXPECT_EQ(decoder.info.src, record);
    // The source reads the caller's bytes in place, so the buffer must outlive the decode.
    EXPECT_EQ(decoder.info.src->next_input_byte, second.data());
    EXPECT_EQ(decoder.info.src->bytes_in_buffer, second.size());
    ASSERT_TRUE(DecodeRows(decoder, second, rows));
    EXPECT_EQ(decoder.info.output_width, 16u);
    EXPECT_EQ(decoder.endOfFileWarnings, 0);
}

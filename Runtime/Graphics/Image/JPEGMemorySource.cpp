/*
 * Feeds libjpeg from one memory block. The whole block is offered at once, so a refill is needed
 * only when it is used up, and each refill supplies a two-byte end marker.
 */
#include "Runtime/Graphics/Image/JPEGMemorySource.h"

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

namespace
{
struct MemorySource
{
    // First member, so that info->src can be cast back to MemorySource.
    jpeg_source_mgr manager;
    // Kept in the record because libjpeg reads these bytes after the callback has returned.
    JOCTET endOfImage[2];
};

void InitSource(j_decompress_ptr) {}

void TermSource(j_decompress_ptr) {}

// Past the end of the data: a warning and a fresh end-of-image marker.
boolean FillInputBuffer(j_decompress_ptr info)
{
    WARNMS(info, JWRN_JPEG_EOF);
    MemorySource* source = reinterpret_cast<MemorySource*>(info->src);
    source->endOfImage[0] = 0xFF;
    source->endOfImage[1] = JPEG_EOI;
    source->manager.next_input_byte = source->endOfImage;
    source->manager.bytes_in_buffer = 2;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    // With 3 bytes left and a count of 8, the count falls to 5, 3 and 1 over three refills, and
    // the last byte is skipped inside a marker.
    while (static_cast<size_t>(count) > source->bytes_in_buffer)
    {
        count -= static_cast<long>(source->bytes_in_buffer);
        FillInputBuffer(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}
}

void SetJpegMemorySource(jpeg_decompress_struct* info, const void* data, size_t length)
{
    // The init_source pointer marks a record made here; only such a record has room for
    // endOfImage.
    if (info->src == nullptr || info->src->init_source != &InitSource)
    {
        info->src = static_cast<jpeg_source_mgr*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(MemorySource)));
    }
    jpeg_source_mgr* source = info->src;
    source->init_source = &InitSource;
    source->fill_input_buffer = &FillInputBuffer;
    source->skip_input_data = &SkipInputData;
    source->resync_to_restart = &jpeg_resync_to_restart;
    source->term_source = &TermSource;
    source->next_input_byte = static_cast<const JOCTET*>(data);
    source->bytes_in_buffer = length;
}

#pragma once

#include <cstddef>

struct jpeg_decompress_struct;

// Makes the decompressor read [data, data + length). The source record is allocated from the
// decompressor's permanent pool on first use and reused for later images. When the decoder asks
// for more than the buffer holds it warns (JWRN_JPEG_EOF, message level -1) and is handed an
// end-of-image marker, so a cut JPEG yields the rows that arrived.
void SetJpegMemorySource(jpeg_decompress_struct* info, const void* data, size_t length);

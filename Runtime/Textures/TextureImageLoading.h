#pragma once

#include <cstddef>

class Texture2D;

// Fills a texture from a JPEG or PNG file held in memory and uploads it. A JPEG becomes an
// RGB24 texture, a PNG an ARGB32 one, of the picture's size, keeping the texture's mipmap
// setting (and its pixel memory when the shape is unchanged); the levels are rebuilt and the
// texture is uploaded.
//
// compressRequest asks for a compressed texture; it takes effect only on a device that
// compresses on load, and as nothing here compresses, such a load fails. markNonReadable drops
// script access to the pixels after the upload and keeps the texture on the device, as its
// pixels are gone for a reload.
//
// Data that neither decoder takes is logged and the load fails; a failed load leaves the
// texture as it was.
bool LoadImageIntoTexture(Texture2D& texture, const void* data, size_t size, bool compressRequest,
                          bool markNonReadable);

// The side of the picture a texture shows after a load that could not decode its data.
const int kPlaceholderSide = 8;

// LoadImageIntoTexture for scripts, keeping the texture readable; data that neither decoder
// takes makes the texture the 8 x 8 RGB24 placeholder picture without mip maps, uploaded, and
// the load still fails.
bool LoadImageOrPlaceholderIntoTexture(Texture2D& texture, const void* data, size_t size, bool compressRequest);

// Fills the texture as LoadImageIntoTexture does (no compression, readable) and rebuilds its
// levels, without the upload: for threads other than the device's, which queue the upload
// (Texture2D::QueueForUpload) instead.
bool DecodeImageIntoTexture(Texture2D& texture, const void* data, size_t size);

#pragma once

#include <cstdint>
#include <vector>

// Compressed test sounds made on the spot: Ogg Vorbis through libvorbisenc, MPEG layer II frames
// of silence and a small four-channel tracker module, built byte by byte.
namespace AudioKitTest
{
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int channels, int rate);
// frames MPEG-1 layer II frames (1152 samples each) of mono silence at 44.1 kHz.
std::vector<uint8_t> MpegSilence(int frames);
// A module of one pattern that plays a square-wave sample on its first row.
std::vector<uint8_t> TrackerModule();
}

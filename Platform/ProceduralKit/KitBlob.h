#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ProceduralKit/KitPackage.h"

// A linked blob: what one renderer handle computes. "TBLB", version 1, then the inputs handles
// describe (in index order), the inputs fixed at link time, the package outputs the shuffles
// read, and the outputs handles describe, each with its format and channel shuffle.
namespace ProceduralKit
{
struct BlobConstant
{
    PackageInput input;
    int32_t values[4] = {0, 0, 0, 0};
};

struct BlobOutput
{
    uint32_t uid = 0;
    PixelFormat format = kPixelRGBA8;
    ShuffleRecord shuffle;
};

struct Blob
{
    std::vector<PackageInput> inputs;
    std::vector<BlobConstant> constants;
    std::vector<PackageOutput> sources;
    std::vector<BlobOutput> outputs;
};

std::vector<uint8_t> WriteBlob(const Blob& blob);
// False for damaged bytes.
bool ReadBlob(const uint8_t* data, size_t size, Blob& blob);
// The formats outputs are computed in.
bool IsSupportedOutputFormat(uint32_t format);
}

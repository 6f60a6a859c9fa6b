#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ProceduralKit/KitRecords.h"

// The kit's package format: graphs of deterministic generators with their inputs. A package is
// "TPKG", version 1, then its graphs; all numbers are little-endian 32-bit, strings a length and
// their bytes. Outputs are sized by the graph's "$outputsize" input (two ints, log2 of width and
// height), seeded by "$randomseed" and moved by "$time".
namespace ProceduralKit
{
enum GeneratorKind : uint32_t
{
    kGeneratorConstant = 0,   // colour A
    kGeneratorGradient = 1,   // colour A at the left edge to colour B at the right
    kGeneratorChecker = 2,    // eight cells across, A and B
    kGeneratorValueNoise = 3, // between A and B by smooth value noise
    kGeneratorImageInput = 4  // the image of an image input, scaled to the output size
};

struct PackageInput
{
    uint32_t uid = 0;
    InputType type = kInputFloat1;
    std::string identifier;
    // Defaults; an image input keeps its requested pixel format in the first.
    float defaults[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

struct PackageOutput
{
    uint32_t uid = 0;
    GeneratorKind kind = kGeneratorConstant;
    float colourA[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float colourB[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t tintInputUID = 0;  // a float input that multiplies the colour; 0 for none
    uint32_t imageInputUID = 0; // the image input of kGeneratorImageInput
};

struct PackageGraph
{
    std::string name;
    std::vector<PackageInput> inputs;
    std::vector<PackageOutput> outputs;
};

struct Package
{
    std::vector<PackageGraph> graphs;
};

std::vector<uint8_t> WritePackage(const Package& package);
// False for damaged bytes (bad magic or version, counts past the end, unknown codes, trailing bytes).
bool ReadPackage(const uint8_t* data, size_t size, Package& package);

// Shared by the package and blob formats.
class ByteWriter;
class ByteReader;
void WritePackageInput(ByteWriter& writer, const PackageInput& input);
bool ReadPackageInput(ByteReader& reader, PackageInput& input);
void WritePackageOutput(ByteWriter& writer, const PackageOutput& output);
bool ReadPackageOutput(ByteReader& reader, PackageOutput& output);
bool IsKnownInputType(uint32_t type);
}

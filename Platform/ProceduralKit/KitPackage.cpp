/*
 * Writes and reads packages as a flat run of fields with no tags or offsets, so each reader must
 * take the fields in exactly the order its writer put them. Readers fetch a whole record first and
 * test the reader's failure state afterwards, together with the codes they found. A change to the
 * field order or size also has to reach the minimum sizes passed to Count.
 */
#include "Platform/ProceduralKit/KitPackage.h"

#include "Platform/ProceduralKit/KitBytes.h"

namespace ProceduralKit
{
namespace
{
const uint32_t kPackageMagic = 0x474B5054;  // "TPKG"
const uint32_t kPackageVersion = 1;
}

bool IsKnownInputType(uint32_t type)
{
    // The codes have a gap: 6 and 7 lie between the image type and the two-component int and are
    // refused.
    return type <= kInputImage || (type >= kInputInt2 && type <= kInputInt4);
}

void WritePackageInput(ByteWriter& writer, const PackageInput& input)
{
    writer.U32(input.uid);
    writer.U32(input.type);
    writer.String(input.identifier);
    for (float value : input.defaults)
        writer.F32(value);
}

bool ReadPackageInput(ByteReader& reader, PackageInput& input)
{
    input.uid = reader.U32();
    const uint32_t type = reader.U32();
    input.identifier = reader.String();
    for (float& value : input.defaults)
        value = reader.F32();
    // The test uses the raw number, so an unknown code makes the call return false and the stored
    // type must not be used then.
    input.type = static_cast<InputType>(type);
    return !reader.Failed() && IsKnownInputType(type);
}

void WritePackageOutput(ByteWriter& writer, const PackageOutput& output)
{
    writer.U32(output.uid);
    writer.U32(output.kind);
    for (float value : output.colourA)
        writer.F32(value);
    for (float value : output.colourB)
        writer.F32(value);
    writer.U32(output.tintInputUID);
    writer.U32(output.imageInputUID);
}

bool ReadPackageOutput(ByteReader& reader, PackageOutput& output)
{
    output.uid = reader.U32();
    const uint32_t kind = reader.U32();
    for (float& value : output.colourA)
        value = reader.F32();
    for (float& value : output.colourB)
        value = reader.F32();
    output.tintInputUID = reader.U32();
    output.imageInputUID = reader.U32();
    output.kind = static_cast<GeneratorKind>(kind);
    return !reader.Failed() && kind <= kGeneratorImageInput;
}

std::vector<uint8_t> WritePackage(const Package& package)
{
    ByteWriter writer;
    writer.U32(kPackageMagic);
    writer.U32(kPackageVersion);
    writer.U32(static_cast<uint32_t>(package.graphs.size()));
    for (const PackageGraph& graph : package.graphs)
    {
        writer.String(graph.name);
        writer.U32(static_cast<uint32_t>(graph.inputs.size()));
        for (const PackageInput& input : graph.inputs)
            WritePackageInput(writer, input);
        writer.U32(static_cast<uint32_t>(graph.outputs.size()));
        for (const PackageOutput& output : graph.outputs)
            WritePackageOutput(writer, output);
    }
    // The writer is about to go out of scope, so its buffer is moved out instead of copied.
    return std::move(writer.Bytes());
}

// On false the package may hold the graphs read so far, so the caller should use it only on true.
bool ReadPackage(const uint8_t* data, size_t size, Package& package)
{
    package.graphs.clear();
    if (data == nullptr)
        return false;
    ByteReader reader(data, size);
    if (reader.U32() != kPackageMagic || reader.U32() != kPackageVersion)
        return false;
    // The smallest graph takes 12 bytes: an empty name's length and two zero counts.
    const uint32_t graphCount = reader.Count(12);
    for (uint32_t g = 0; g < graphCount; ++g)
    {
        PackageGraph& graph = package.graphs.emplace_back();
        graph.name = reader.String();
        // At least 28 bytes: UID, type, string length and four defaults.
        const uint32_t inputCount = reader.Count(28);
        for (uint32_t i = 0; i < inputCount; ++i)
            if (!ReadPackageInput(reader, graph.inputs.emplace_back()))
                return false;
        // Exactly 48 bytes: UID, kind, eight colour floats and two input UIDs.
        const uint32_t outputCount = reader.Count(48);
        for (uint32_t i = 0; i < outputCount; ++i)
            if (!ReadPackageOutput(reader, graph.outputs.emplace_back()))
                return false;
    }
    return !reader.Failed() && reader.AtEnd();
}
}

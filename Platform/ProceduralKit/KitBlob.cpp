/*
 * Turns a linked blob into bytes and back. WriteBlob and ReadBlob walk the same sequence of header
 * and four counted lists, so a change to the field order or size in one has to be made in the
 * other, along with the minimum record sizes ReadBlob gives to Count. The reader's failure state
 * is sticky, which lets most reads go unchecked until the end.
 */
#include "Platform/ProceduralKit/KitBlob.h"

#include "Platform/ProceduralKit/KitBytes.h"

namespace ProceduralKit
{
namespace
{
const uint32_t kBlobMagic = 0x424C4254;  // "TBLB"
const uint32_t kBlobVersion = 1;
}

bool IsSupportedOutputFormat(uint32_t format)
{
    return format == kPixelRGBA8 || format == kPixelPVRTC4;
}

std::vector<uint8_t> WriteBlob(const Blob& blob)
{
    ByteWriter writer;
    writer.U32(kBlobMagic);
    writer.U32(kBlobVersion);
    writer.U32(static_cast<uint32_t>(blob.inputs.size()));
    for (const PackageInput& input : blob.inputs)
        WritePackageInput(writer, input);
    writer.U32(static_cast<uint32_t>(blob.constants.size()));
    for (const BlobConstant& constant : blob.constants)
    {
        WritePackageInput(writer, constant.input);
        for (int32_t value : constant.values)
            writer.U32(static_cast<uint32_t>(value));
    }
    writer.U32(static_cast<uint32_t>(blob.sources.size()));
    for (const PackageOutput& source : blob.sources)
        WritePackageOutput(writer, source);
    writer.U32(static_cast<uint32_t>(blob.outputs.size()));
    for (const BlobOutput& output : blob.outputs)
    {
        writer.U32(output.uid);
        writer.U32(output.format);
        for (const ShuffleChannel& channel : output.shuffle.channels)
        {
            writer.U32(channel.sourceUID);
            writer.U32(channel.sourceChannel);
            writer.F32(channel.levelLow);
            writer.F32(channel.levelHigh);
        }
        writer.U32(output.shuffle.useLevels);
    }
    // Bytes returns a reference to the writer's member, so without the move the whole buffer would
    // be copied.
    return std::move(writer.Bytes());
}

bool ReadBlob(const uint8_t* data, size_t size, Blob& blob)
{
    // Old contents go first, even when the read then fails; after a failure the blob may hold the
    // records read so far.
    blob = Blob();
    if (data == nullptr)
        return false;
    ByteReader reader(data, size);
    if (reader.U32() != kBlobMagic || reader.U32() != kBlobVersion)
        return false;
    // The minimum size bounds the count before any record is added: with 100 bytes left, a count
    // of 4 needs 112, so the reader fails and the loop runs zero times.
    const uint32_t inputCount = reader.Count(28);
    for (uint32_t i = 0; i < inputCount; ++i)
        if (!ReadPackageInput(reader, blob.inputs.emplace_back()))
            return false;
    // An input's 28 bytes plus four values of 4.
    const uint32_t constantCount = reader.Count(44);
    for (uint32_t i = 0; i < constantCount; ++i)
    {
        BlobConstant& constant = blob.constants.emplace_back();
        if (!ReadPackageInput(reader, constant.input))
            return false;
        for (int32_t& value : constant.values)
            value = static_cast<int32_t>(reader.U32());
    }
    const uint32_t sourceCount = reader.Count(48);
    for (uint32_t i = 0; i < sourceCount; ++i)
        if (!ReadPackageOutput(reader, blob.sources.emplace_back()))
            return false;
    // Uid, format and useLevels take 12 bytes, and four channels of 16 take the other 64.
    const uint32_t outputCount = reader.Count(76);
    for (uint32_t i = 0; i < outputCount; ++i)
    {
        BlobOutput& output = blob.outputs.emplace_back();
        output.uid = reader.U32();
        const uint32_t format = reader.U32();
        for (ShuffleChannel& channel : output.shuffle.channels)
        {
            channel.sourceUID = reader.U32();
            channel.sourceChannel = reader.U32();
            channel.levelLow = reader.F32();
            channel.levelHigh = reader.F32();
            if (channel.sourceChannel > 3)
                return false;
        }
        output.shuffle.useLevels = reader.U32();
        output.format = static_cast<PixelFormat>(format);
        // The check uses the raw number from the data, so an unsupported format ends the read.
        if (!IsSupportedOutputFormat(format))
            return false;
    }
    // Reads past the end gave zeros that can pass the checks above, so truncation is caught here;
    // leftover bytes fail as well.
    return !reader.Failed() && reader.AtEnd();
}
}

/*
 * Turns a SerializedFileFixture into file bytes: Build first gets the metadata block from
 * BuildMetadata, because the header needs its size, then lays out header, metadata and data in the
 * order the version calls for. Header words are written big-endian, the metadata in the host's
 * byte order. The optional fields replace single written numbers and move nothing, so a damaged
 * header word or count sits beside an otherwise intact body.
 */
#include "SerializedFileFixture.h"

namespace
{
// Callers name T, so the stored width comes from the call and not from the argument's own type.
template<class T>
void Append(std::vector<uint8_t>& bytes, T value)
{
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

void AppendString(std::vector<uint8_t>& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

void AppendBigEndian(std::vector<uint8_t>& bytes, uint32_t value)
{
    // The counter is signed so that it can fall below zero and end the loop; 100 comes out as 00
    // 00 00 64.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}
}

std::vector<uint8_t> SerializedFileFixture::BuildMetadata(uint32_t dataStart) const
{
    std::vector<uint8_t> metadata;
    if (version >= 7)
        AppendString(metadata, versionString);
    if (version >= 8)
        Append<int32_t>(metadata, targetPlatform);
    Append<int32_t>(metadata, typeTreeFlag);
    if (version >= 7)
        Append<int32_t>(metadata, longPathIDs ? 1 : 0);
    Append<int32_t>(metadata, objectCount.value_or(static_cast<int32_t>(objects.size())));
    for (const Entry& entry : objects)
    {
        if (longPathIDs && version >= 7)
            Append<int64_t>(metadata, entry.pathID);
        else
            Append<int32_t>(metadata, static_cast<int32_t>(entry.pathID));
        // Version 9 passes 0, so starts count from the object data; older versions pass the
        // 20-byte header, which stores a start of 0 as 20.
        Append<uint32_t>(metadata, entry.byteStart + dataStart);
        Append<uint32_t>(metadata, entry.byteSize);
        Append<int32_t>(metadata, entry.typeID);
        Append<uint16_t>(metadata, entry.classID);
        Append<uint16_t>(metadata, entry.destroyed);
    }
    Append<int32_t>(metadata, externalCount.value_or(static_cast<int32_t>(externals.size())));
    for (const std::string& path : externals)
    {
        if (version >= 6)
            AppendString(metadata, "");
        if (version >= 5)
        {
            for (int i = 0; i < 4; ++i)
                Append<uint32_t>(metadata, 0);
            Append<int32_t>(metadata, 0);
        }
        AppendString(metadata, path);
    }
    if (version >= 5)
        AppendString(metadata, "");
    return metadata;
}

std::vector<uint8_t> SerializedFileFixture::Build() const
{
    std::vector<uint8_t> bytes;
    if (version == kSerializedFileFormatVersion)
    {
        const std::vector<uint8_t> metadata = BuildMetadata(0);
        // Rounds the end of the metadata up to 16: 20 header bytes plus 49 of metadata end at 69,
        // so the data starts at 80.
        const uint32_t computedOffset = static_cast<uint32_t>((kSerializedFileHeaderSize + metadata.size() + 15) / 16 * 16);
        const uint32_t offset = dataOffset.value_or(computedOffset);
        AppendBigEndian(bytes, metadataSize.value_or(static_cast<uint32_t>(metadata.size())));
        AppendBigEndian(bytes, fileSize.value_or(static_cast<uint32_t>(computedOffset + data.size())));
        AppendBigEndian(bytes, version);
        AppendBigEndian(bytes, offset);
        bytes.insert(bytes.end(), {byteOrder, 0, 0, 0});
        bytes.insert(bytes.end(), metadata.begin(), metadata.end());
        bytes.resize(computedOffset, 0);
        bytes.insert(bytes.end(), data.begin(), data.end());
        return bytes;
    }
    // Object byte starts count from the file start.
    const std::vector<uint8_t> metadata = BuildMetadata(static_cast<uint32_t>(kSerializedFileHeaderSize));
    const uint32_t total = static_cast<uint32_t>(kSerializedFileHeaderSize + data.size() + 1 + metadata.size());
    // Counts the byte-order byte too, which in these versions stands directly before the metadata.
    AppendBigEndian(bytes, metadataSize.value_or(static_cast<uint32_t>(metadata.size() + 1)));
    AppendBigEndian(bytes, fileSize.value_or(total));
    AppendBigEndian(bytes, version);
    AppendBigEndian(bytes, dataOffset.value_or(0));
    bytes.insert(bytes.end(), {0, 0, 0, 0});
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.push_back(byteOrder);
    bytes.insert(bytes.end(), metadata.begin(), metadata.end());
    return bytes;
}

std::vector<uint8_t> NameBytes(const std::string& name)
{
    std::vector<uint8_t> bytes;
    Append<int32_t>(bytes, static_cast<int32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    // The length word keeps the unpadded length: "ab" gives 4 + 2 = 6 bytes, padded to 8.
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    return bytes;
}

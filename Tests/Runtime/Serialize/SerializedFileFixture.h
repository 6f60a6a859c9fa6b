#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Serialize/Files/SerializedFileFormat.h"

// Builds serialized-file bytes by hand, field by field, so that tests can describe any header,
// metadata or object table, including damaged ones.
struct SerializedFileFixture
{
    struct Entry
    {
        int64_t pathID;
        uint32_t byteStart; // relative to the object data
        uint32_t byteSize;
        int32_t typeID;
        uint16_t classID;
        uint16_t destroyed = 0;
    };

    uint32_t version = kSerializedFileFormatVersion;
    std::string versionString = kTamsoReleaseVersion;
    int32_t targetPlatform = kSerializedFileTargetPlatform;
    int32_t typeTreeFlag = 0;
    bool longPathIDs = false;
    uint8_t byteOrder = kSerializedFileLittleEndian;
    std::vector<Entry> objects;
    std::vector<std::string> externals;
    std::vector<uint8_t> data;
    // Replace the computed header words, or the counts in the metadata.
    std::optional<uint32_t> metadataSize;
    std::optional<uint32_t> fileSize;
    std::optional<uint32_t> dataOffset;
    std::optional<int32_t> objectCount;
    std::optional<int32_t> externalCount;

    // Version 9: header, metadata, object data. Older versions: header, object data, then the
    // byte-order byte and the metadata.
    std::vector<uint8_t> Build() const;
    std::vector<uint8_t> BuildMetadata(uint32_t dataStart) const;
};

// The stored form of a NamedObject's name: length, characters, alignment.
std::vector<uint8_t> NameBytes(const std::string& name);

#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

// The serialized-file format, shared by the reader and the writer.
//
// Header, 20 bytes, every field big-endian:
//   0  u32 metadata size   (versions below 9: includes the byte-order byte that opens the block)
//   4  u32 file size       (the whole serialized file)
//   8  u32 format version  (9 in current files)
//   12 u32 data offset     (version 9: object byte starts are relative to it)
//   16 u8  byte order      (version 9: 0 little-endian, 1 big-endian)
//   17 3 reserved bytes
// Version 9 places the metadata right after the header; older versions at the end of the file.
//
// Metadata, in the file's byte order; strings end with a zero byte:
//   engine version string (version >= 7), target platform int32 (version >= 8),
//   type-tree flag int32, long path IDs int32 (version >= 7), object count int32,
//   object entries: path ID (4 bytes, 8 with long path IDs), byte start u32, byte size u32,
//                   type ID int32, class ID int16, destroyed u16 -- ascending by path ID,
//   external count int32,
//   external references (file ID = 1 + index): an ignored string (version >= 6),
//                   GUID 4 x u32, type int32 and path name (version >= 5; below: the path alone),
//   a trailing string (version >= 5).

// Why a reader refused a file: its bytes are damaged, or it was written by a build of another
// format version, byte order or target platform.
enum class SerializedFileRefusal : uint8_t
{
    kNotRefused,
    kDamaged,
    kOtherBuild
};

struct SerializedFileHeader
{
    uint32_t metadataSize;
    uint32_t fileSize;
    uint32_t version;
    uint32_t dataOffset;
    uint8_t byteOrder;
    uint8_t reserved[3];
};

inline constexpr size_t kSerializedFileHeaderSize = 20;
inline constexpr uint32_t kSerializedFileFormatVersion = 9;
// The only target platform this player reads.
inline constexpr int32_t kSerializedFileTargetPlatform = 9;
inline constexpr uint8_t kSerializedFileLittleEndian = 0;
inline constexpr uint8_t kSerializedFileBigEndian = 1;
inline constexpr size_t kObjectEntrySize = 20;
inline constexpr size_t kObjectEntrySizeLongPathIDs = 24;

// The engine's own release version: major.minor.patch, a release letter and a build number.
// Files must carry exactly this text (or a text whose part after its first line feed is "1").
inline constexpr const char* kTamsoReleaseVersion = "1.0.0f1";

// An external reference: the file that a file ID other than 0 names.
struct FileIdentifier
{
    EngineString pathName;
    int32_t type = 0;
    uint32_t guid[4] = {0, 0, 0, 0};
};

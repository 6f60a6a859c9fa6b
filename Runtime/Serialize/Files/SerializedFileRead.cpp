#include "Runtime/Serialize/Files/SerializedFile.h"

#include <cstring>

#include "Runtime/Serialize/Files/SerializedFileLog.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Utilities/Word.h"

// Reads the fields of a metadata block without ever leaving it: a scalar that does not fit
// fails, a string stops at the end of the block.
class SerializedFile::MetadataCursor
{
public:
    MetadataCursor(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    template<class T>
    bool Read(T& value)
    {
        if (BytesLeft() < sizeof(T))
            return false;
        std::memcpy(&value, m_Data + m_Position, sizeof(T));
        m_Position += sizeof(T);
        return true;
    }

    void ReadString(EngineString& text)
    {
        if (BytesLeft() == 0)
        {
            text.clear();
            return;
        }
        const uint8_t* start = m_Data + m_Position;
        const void* zero = std::memchr(start, 0, BytesLeft());
        const size_t length = zero != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - start) : BytesLeft();
        text.assign(reinterpret_cast<const char*>(start), length);
        m_Position += zero != nullptr ? length + 1 : length;
    }

    size_t BytesLeft() const { return m_Size - m_Position; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

namespace
{
uint32_t BigEndianWord(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

// Larger values in an object entry mark a corrupted file.
constexpr uint64_t kLargestObjectOffset = 0x7FFFFFFF;
constexpr uint16_t kObsoleteClassID = 1012;
constexpr uint16_t kReplacementClassID = 1011;

// The fewest bytes an external reference takes: its strings empty.
size_t SmallestExternalRefSize(uint32_t version)
{
    if (version >= 6)
        return 1 + 16 + 4 + 1;
    if (version == 5)
        return 16 + 4 + 1;
    return 1;
}
}

bool SerializedFile::FinishInitializeRead(TransferOptions options)
{
    m_Options = options | kSerializedFileOpenedOption;
    m_Refusal = SerializedFileRefusal::kNotRefused;
    if (m_Reader == nullptr || ReadHeader())
        return true;
    // A refusal that did not say it was another build's is one for damage.
    if (m_Refusal == SerializedFileRefusal::kNotRefused)
        m_Refusal = SerializedFileRefusal::kDamaged;
    return false;
}

bool SerializedFile::ReadHeader()
{
    const char* path = m_Reader->GetPathName();
    const auto refuse = [path](const EngineString& reason) {
        LogSerializedFileError(FormatString("Failed to read file '%s' because it is corrupted. %s", path, reason.c_str()));
        return false;
    };
    const auto refuseBuild = [this, path](const EngineString& reason) {
        m_Refusal = SerializedFileRefusal::kOtherBuild;
        LogSerializedFileError(FormatString("Failed to read file '%s' because another build wrote it. %s", path, reason.c_str()));
        return false;
    };
    const uint64_t length = m_Reader->GetFileLength();
    const uint64_t base = m_BaseOffset;
    const unsigned long long headerSize = kSerializedFileHeaderSize;
    if (base + kSerializedFileHeaderSize > length)
    {
        if (base == 0)
            return refuse(FormatString("It is %llu bytes long, shorter than the %llu-byte header.",
                                       static_cast<unsigned long long>(length), headerSize));
        return refuse(FormatString("Its %llu-byte header at byte %llu runs past the end of its %llu bytes.", headerSize,
                                   static_cast<unsigned long long>(base), static_cast<unsigned long long>(length)));
    }

    uint8_t raw[kSerializedFileHeaderSize];
    m_Reader->DirectRead(raw, m_BaseOffset, sizeof(raw));
    const uint32_t metadataSize = BigEndianWord(raw);
    const uint64_t fileSize = BigEndianWord(raw + 4);
    const uint32_t version = BigEndianWord(raw + 8);
    if (metadataSize == 0xFFFFFFFF)
        return refuse("Its metadata size is 0xFFFFFFFF.");
    if (version == 1)
        return refuseBuild("Its format version 1 cannot be read.");
    if (version > kSerializedFileFormatVersion)
        return refuseBuild(FormatString("Its format version %u is newer than %u, the newest this player reads.", version,
                                   kSerializedFileFormatVersion));
    if (base + fileSize > length)
        return refuse(FormatString("Its header gives a file size of %llu bytes, but only %llu bytes are there.",
                                   static_cast<unsigned long long>(fileSize), static_cast<unsigned long long>(length - base)));

    uint64_t metadataStart;
    uint64_t metadataLength;
    uint64_t dataOffset;
    uint64_t limit;
    uint8_t byteOrder;
    if (version == kSerializedFileFormatVersion)
    {
        dataOffset = BigEndianWord(raw + 12);
        if (dataOffset > fileSize)
            return refuse(FormatString("Its data offset %llu lies beyond its file size of %llu bytes.",
                                       static_cast<unsigned long long>(dataOffset), static_cast<unsigned long long>(fileSize)));
        metadataStart = kSerializedFileHeaderSize;
        metadataLength = metadataSize;
        byteOrder = raw[16];
        limit = fileSize;
    }
    else
    {
        if (metadataSize == 0)
            return refuse("Its metadata size is 0.");
        if (metadataSize > fileSize)
            return refuse(FormatString("Its metadata size of %u bytes is larger than its file size of %llu bytes.",
                                       metadataSize, static_cast<unsigned long long>(fileSize)));
        limit = fileSize - metadataSize;
        m_Reader->DirectRead(&byteOrder, base + limit, 1);
        metadataStart = limit + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
    }
    if (byteOrder > kSerializedFileBigEndian)
        return refuse(FormatString("Its byte order %u is neither 0 (little-endian) nor 1 (big-endian).", byteOrder));

    if (byteOrder == kSerializedFileBigEndian)
    {
        m_Refusal = SerializedFileRefusal::kOtherBuild;
        LogSerializedFileError(FormatString("Failed to read file '%s' because it is big-endian: only little-endian serialized files can be loaded.", path));
        return false;
    }
    if (metadataStart + metadataLength > fileSize)
        return refuse(FormatString("Its %llu bytes of metadata run past its file size of %llu bytes.",
                                   static_cast<unsigned long long>(metadataLength), static_cast<unsigned long long>(fileSize)));

    dynamic_array<uint8_t> metadata(static_cast<size_t>(metadataLength), kMemSerialization);
    if (metadataLength != 0)
        m_Reader->DirectRead(metadata.data(), static_cast<size_t>(base + metadataStart), metadata.size());
    EngineString reason;
    if (!ReadMetadata(version, dataOffset, metadata.data(), metadata.size(), limit, reason))
    {
        if (!reason.empty())
            return refuse(reason);
        LogSerializedFileError(FormatString("Failed to read file '%s' because it is corrupted.", path));
        return false;
    }
    return true;
}

bool SerializedFile::ReadMetadata(uint32_t version, uint64_t dataOffset, const uint8_t* metadata, size_t size, uint64_t limit,
                                  EngineString& reason)
{
    MetadataCursor cursor(metadata, size);
    EngineString versionString;
    if (version >= 7)
        cursor.ReadString(versionString);
    if (version >= 8)
    {
        int32_t targetPlatform;
        if (!cursor.Read(targetPlatform))
            return false;
        m_TargetPlatform = targetPlatform;
        if (targetPlatform != kSerializedFileTargetPlatform)
        {
            m_Refusal = SerializedFileRefusal::kOtherBuild;
            LogSerializedFileError(FormatString(
                "The file can not be loaded because it was created for another build target that is not compatible with this platform.\n"
                "Please make sure to build asset bundles using the build target platform that it is used by.\n"
                "File's Build target is: %d\n",
                targetPlatform));
            return false;
        }
    }
    int32_t typeTreeFlag;
    if (!cursor.Read(typeTreeFlag))
        return false;
    if (typeTreeFlag != 0)
        LogSerializedFileError("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");
    int32_t longPathIDs = 0;
    if (version >= 7 && !cursor.Read(longPathIDs))
        return false;
    if (!ReadObjectTable(cursor, longPathIDs != 0, dataOffset, limit, reason))
        return false;

    if (!m_Objects.empty() && typeTreeFlag == 0 && (m_Options & kTransferBuiltinResourcesFile) == 0 &&
        !CheckVersionString(versionString))
    {
        EngineString message = FormatString("Invalid serialized file version. File: \"%s\". Expected version: ", m_Reader->GetPathName());
        message += kTamsoReleaseVersion;
        message += FormatString(". Actual version: %s.", versionString.c_str());
        m_Refusal = SerializedFileRefusal::kOtherBuild;
        LogSerializedFileError(message);
        return false;
    }
    if (!ReadExternalRefs(cursor, version))
        return false;
    if (version >= 5)
    {
        EngineString trailing;
        cursor.ReadString(trailing);
    }
    return true;
}

bool SerializedFile::ReadObjectTable(MetadataCursor& cursor, bool longPathIDs, uint64_t dataOffset, uint64_t limit,
                                     EngineString& reason)
{
    int32_t count;
    if (!cursor.Read(count) || count < 0)
        return false;
    const size_t entrySize = longPathIDs ? kObjectEntrySizeLongPathIDs : kObjectEntrySize;
    if (static_cast<uint64_t>(count) * entrySize > cursor.BytesLeft())
        return false;
    m_Objects.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        ObjectInfo info = {};
        if (longPathIDs)
        {
            int64_t pathID = 0;
            cursor.Read(pathID);
            info.pathID = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(pathID)));
        }
        else
        {
            cursor.Read(info.pathID);
        }
        cursor.Read(info.byteStart);
        cursor.Read(info.byteSize);
        cursor.Read(info.typeID);
        uint16_t classID = 0;
        cursor.Read(classID);
        cursor.Read(info.isDestroyed);

        const uint64_t start = info.byteStart + dataOffset;
        if (start > kLargestObjectOffset || info.byteSize > kLargestObjectOffset || start + info.byteSize > limit)
            return false;
        info.byteStart = static_cast<uint32_t>(start);
        info.classID = static_cast<int16_t>(classID == kObsoleteClassID ? kReplacementClassID : classID);
        if (info.typeID == kObsoleteClassID)
            info.typeID = kReplacementClassID;
        // Lookups search the table by path ID; a repeated ID would also make two objects of one.
        if (!m_Objects.empty() && info.pathID <= m_Objects.back().pathID)
        {
            const int32_t previous = m_Objects.back().pathID;
            reason = info.pathID == previous
                ? FormatString("Its object table lists path ID %d twice.", info.pathID)
                : FormatString("Its object table is out of path-ID order: path ID %d follows path ID %d.", info.pathID, previous);
            return false;
        }
        m_Objects.push_back(info);
    }
    return true;
}

bool SerializedFile::ReadExternalRefs(MetadataCursor& cursor, uint32_t version)
{
    int32_t count;
    if (!cursor.Read(count) || count < 0)
        return false;
    if (static_cast<uint64_t>(count) * SmallestExternalRefSize(version) > cursor.BytesLeft())
        return false;
    m_ExternalRefs.resize(static_cast<size_t>(count));
    for (FileIdentifier& file : m_ExternalRefs)
    {
        if (version >= 6)
        {
            EngineString ignored;
            cursor.ReadString(ignored);
        }
        if (version >= 5)
        {
            for (uint32_t& word : file.guid)
            {
                if (!cursor.Read(word))
                    return false;
            }
            if (!cursor.Read(file.type))
                return false;
        }
        cursor.ReadString(file.pathName);
    }
    return true;
}

bool SerializedFile::CheckVersionString(const EngineString& versionString) const
{
    const size_t lineFeed = versionString.find('\n');
    if (lineFeed != EngineString::npos)
        return versionString.compare(lineFeed + 1, EngineString::npos, "1") == 0;
    return versionString == kTamsoReleaseVersion;
}

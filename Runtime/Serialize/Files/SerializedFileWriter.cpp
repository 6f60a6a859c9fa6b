#include "Runtime/Serialize/Files/SerializedFileWriter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Files/File.h"
#include "Runtime/Serialize/Streams/MemoryCacheWriter.h"
#include "Runtime/Serialize/Streams/StreamedBinaryWrite.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Object data starts on a 16-byte boundary of the file and every object on a 4-byte one, so
// that alignment inside an object is alignment in the file.
constexpr size_t kDataAlignment = 16;
constexpr uint64_t kLargestOffset = 0x7FFFFFFF;

template<class T>
void AppendLittleEndian(dynamic_array<uint8_t>& bytes, T value)
{
    bytes.append(reinterpret_cast<const uint8_t*>(&value), sizeof(T));
}

void AppendString(dynamic_array<uint8_t>& bytes, const char* text)
{
    bytes.append(reinterpret_cast<const uint8_t*>(text), std::strlen(text) + 1);
}

void AppendBigEndian(dynamic_array<uint8_t>& bytes, uint32_t value)
{
    const uint8_t raw[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    bytes.append(raw, 4);
}
}

void SerializedFileWriter::IdentifierMapper::Add(int32_t instanceID, int32_t fileID, int32_t pathID)
{
    m_Entries.push_back({instanceID, {fileID, pathID}});
}

bool SerializedFileWriter::IdentifierMapper::Contains(int32_t instanceID) const
{
    return std::any_of(m_Entries.begin(), m_Entries.end(), [instanceID](const Entry& entry) { return entry.instanceID == instanceID; });
}

LocalSerializedObjectIdentifier SerializedFileWriter::IdentifierMapper::InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID)
{
    for (const Entry& entry : m_Entries)
        if (entry.instanceID == instanceID)
            return entry.identifier;
    return LocalSerializedObjectIdentifier();
}

int32_t SerializedFileWriter::IdentifierMapper::LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier)
{
    for (const Entry& entry : m_Entries)
        if (entry.identifier.localSerializedFileIndex == identifier.localSerializedFileIndex &&
            entry.identifier.localIdentifierInFile == identifier.localIdentifierInFile)
            return entry.instanceID;
    return 0;
}

SerializedFileWriter::SerializedFileWriter(const SerializedFileWriterSettings& settings) : m_Settings(settings)
{
}

int32_t SerializedFileWriter::AddExternalReference(const FileIdentifier& file)
{
    m_ExternalReferences.push_back(file);
    return static_cast<int32_t>(m_ExternalReferences.size());
}

bool SerializedFileWriter::AddObject(Object& object, int32_t pathID)
{
    const bool pathIDUsed = std::any_of(m_Objects.begin(), m_Objects.end(), [pathID](const ObjectEntry& entry) { return entry.pathID == pathID; });
    if (pathID == 0 || pathIDUsed)
    {
        ErrorString(FormatString("Serialized file writer: path ID %d is 0 or already used", pathID).c_str());
        return false;
    }
    if (m_Mapper.Contains(object.GetInstanceID()))
    {
        ErrorString(FormatString("Serialized file writer: object %d is already in the file", object.GetInstanceID()).c_str());
        return false;
    }
    m_Objects.push_back({&object, pathID, 0, 0});
    m_Mapper.Add(object.GetInstanceID(), 0, pathID);
    return true;
}

void SerializedFileWriter::AddExternalObject(int32_t instanceID, int32_t fileID, int32_t pathID)
{
    m_Mapper.Add(instanceID, fileID, pathID);
}

bool SerializedFileWriter::WriteObjectData(dynamic_array<uint8_t>& data)
{
    std::sort(m_Objects.begin(), m_Objects.end(), [](const ObjectEntry& a, const ObjectEntry& b) { return a.pathID < b.pathID; });
    MemoryCacheWriter cacher(data);
    StreamedBinaryWrite transfer(kTransferSerializedFile, &m_Mapper);
    CachedWriter& writer = transfer.GetCachedWriter();
    writer.InitWrite(cacher);
    for (ObjectEntry& entry : m_Objects)
    {
        writer.Align();
        const size_t start = writer.GetPosition();
        entry.object->TransferWrite(transfer);
        const size_t end = writer.GetPosition();
        if (end > kLargestOffset)
        {
            writer.CompleteWriting();
            ErrorString("Serialized file writer: the object data exceeds 2 GiB");
            return false;
        }
        entry.byteStart = static_cast<uint32_t>(start);
        entry.byteSize = static_cast<uint32_t>(end - start);
    }
    return writer.CompleteWriting();
}

void SerializedFileWriter::WriteMetadata(dynamic_array<uint8_t>& metadata) const
{
    AppendString(metadata, m_Settings.versionString);
    AppendLittleEndian<int32_t>(metadata, m_Settings.targetPlatform);
    AppendLittleEndian<int32_t>(metadata, 0); // no type trees
    AppendLittleEndian<int32_t>(metadata, m_Settings.longPathIDs ? 1 : 0);
    AppendLittleEndian<int32_t>(metadata, static_cast<int32_t>(m_Objects.size()));
    for (const ObjectEntry& entry : m_Objects)
    {
        if (m_Settings.longPathIDs)
            AppendLittleEndian<int64_t>(metadata, entry.pathID);
        else
            AppendLittleEndian<int32_t>(metadata, entry.pathID);
        const int32_t classID = entry.object->GetClassID();
        AppendLittleEndian<uint32_t>(metadata, entry.byteStart);
        AppendLittleEndian<uint32_t>(metadata, entry.byteSize);
        AppendLittleEndian<int32_t>(metadata, classID);
        AppendLittleEndian<int16_t>(metadata, static_cast<int16_t>(classID));
        AppendLittleEndian<uint16_t>(metadata, 0); // not destroyed
    }
    AppendLittleEndian<int32_t>(metadata, static_cast<int32_t>(m_ExternalReferences.size()));
    for (const FileIdentifier& file : m_ExternalReferences)
    {
        AppendString(metadata, "");
        for (uint32_t word : file.guid)
            AppendLittleEndian<uint32_t>(metadata, word);
        AppendLittleEndian<int32_t>(metadata, file.type);
        AppendString(metadata, file.pathName.c_str());
    }
    AppendString(metadata, "");
}

bool SerializedFileWriter::WriteToMemory(dynamic_array<uint8_t>& bytes)
{
    dynamic_array<uint8_t> data(kMemSerialization);
    if (!WriteObjectData(data))
        return false;
    dynamic_array<uint8_t> metadata(kMemSerialization);
    WriteMetadata(metadata);

    const uint64_t metadataEnd = kSerializedFileHeaderSize + metadata.size();
    const uint64_t dataOffset = (metadataEnd + kDataAlignment - 1) / kDataAlignment * kDataAlignment;
    const uint64_t fileSize = dataOffset + data.size();
    if (fileSize > kLargestOffset)
    {
        ErrorString("Serialized file writer: the file exceeds 2 GiB");
        return false;
    }

    bytes.clear();
    bytes.reserve(static_cast<size_t>(fileSize));
    AppendBigEndian(bytes, static_cast<uint32_t>(metadata.size()));
    AppendBigEndian(bytes, static_cast<uint32_t>(fileSize));
    AppendBigEndian(bytes, kSerializedFileFormatVersion);
    AppendBigEndian(bytes, static_cast<uint32_t>(dataOffset));
    const uint8_t byteOrderAndReserved[4] = {kSerializedFileLittleEndian, 0, 0, 0};
    bytes.append(byteOrderAndReserved, 4);
    bytes.append(metadata.data(), metadata.size());
    bytes.resize_initialized(static_cast<size_t>(dataOffset), 0);
    bytes.append(data.data(), data.size());
    return true;
}

bool SerializedFileWriter::WriteToFile(const char* path)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    if (!WriteToMemory(bytes))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A serialized file of the current format (version 9, little-endian, short path IDs) held in
// memory with its object table read, so that tests can damage its structure the way a bad disk
// or a bad download does and write the damaged copy. The file may be a member of an uncompressed
// asset bundle ("TamsoRaw"): the whole bundle is held and written, the member damaged in place.
class DamageableFile
{
public:
    struct Entry
    {
        int32_t pathID;
        // Where the object's bytes start in the file, and how many there are.
        size_t start;
        uint32_t size;
        int16_t classID;
        // Where the entry itself starts in the file.
        size_t tableOffset;
    };

    // False, with the reason, when the file cannot be read or is not of the current format.
    bool Read(const std::string& path, std::string& error);
    bool ReadBundleMember(const std::string& path, const std::string& member, std::string& error);
    bool Write(const std::string& path) const;

    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    // The index of the n-th entry (from 0) of the class, or -1.
    int FindEntry(int classID, int n = 0) const;
    // The index of the entry of the path ID, or -1.
    int FindPathID(int32_t pathID) const;
    // A path ID no entry has: one more than the largest.
    int32_t MissingPathID() const;

    // Object table damage: the table only, never the objects' bytes.
    void SwapEntries(size_t first, size_t second);
    void SetPathID(size_t index, int32_t pathID);
    void SetClassID(size_t index, int16_t classID);

    // Object damage, at a byte offset inside the entry's object (clipped to the object).
    int32_t ReadInt32(size_t index, size_t offset) const;
    void WriteInt32(size_t index, size_t offset, int32_t value);
    void WriteFloat(size_t index, size_t offset, float value);
    void InvertBytes(size_t index, size_t offset, size_t count);
    void ZeroBytes(size_t index, size_t offset, size_t count);
    // The objects' bytes as one span, from the first object's start to the last one's end: zeroes
    // the part between the two fractions of it (0 to 1), whatever objects it cuts.
    void ZeroObjectData(double from, double to);
    // A file cut short: the first fraction (0 to 1) of its bytes is kept, the object table too.
    void Truncate(double fraction);

private:
    bool ReadBytes(const std::string& path, std::string& error);
    // The serialized file whose header starts at the byte; name is what errors call it.
    bool ReadSerializedFileAt(size_t base, const std::string& name, std::string& error);
    void WriteBytes(size_t fileOffset, const void* bytes, size_t count);
    size_t ClipToObject(size_t index, size_t offset, size_t count) const;

    std::vector<uint8_t> m_Bytes;
    std::vector<Entry> m_Entries;
};

/*
 * Loads a whole file into m_Bytes, parses its object table into m_Entries, then edits the bytes in
 * place and writes the buffer back out. Both ways of reading end in ReadSerializedFileAt; a bundle
 * member only gives it a base other than 0. Entry offsets count from the start of the buffer, so
 * the edits work the same for a bundle and a plain file. A read must return true before any edit,
 * and an index must be below the entry count, so a -1 from a find has to be caught first.
 */
#include "SerializedFileDamage.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
constexpr size_t kHeaderSize = 20;
constexpr uint32_t kCurrentVersion = 9;
constexpr size_t kEntrySize = 20;

uint32_t BigEndian(const uint8_t* bytes)
{
    // Each byte is widened before the shift, since a plain uint8_t would become a signed int. The
    // bytes 0, 0, 1, 2 give 258.
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

template<class T>
T Little(const uint8_t* bytes)
{
    T value;
    // Copied because table fields may lie at unaligned addresses. No bytes are swapped, so the
    // value is right on a little-endian host.
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}
}

bool DamageableFile::Read(const std::string& path, std::string& error)
{
    if (!ReadBytes(path, error))
        return false;
    return ReadSerializedFileAt(0, path, error);
}

bool DamageableFile::ReadBundleMember(const std::string& path, const std::string& member, std::string& error)
{
    if (!ReadBytes(path, error))
        return false;
    // The signature, the stream version, the two version texts and the byte size, then the header
    // size; the directory starts there.
    const auto text = [this](size_t& at) {
        // Without a terminator the text runs to the end of the buffer and at lands one past it, so
        // a later call clamps and callers check at before reading.
        const auto nul = std::find(m_Bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, m_Bytes.size())), m_Bytes.end(), 0);
        const std::string found(m_Bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, m_Bytes.size())), nul);
        at += found.size() + 1;
        return found;
    };
    size_t at = 0;
    if (text(at) != "TamsoRaw")
    {
        error = path + " is not an uncompressed bundle";
        return false;
    }
    at += 4;
    text(at);
    text(at);
    at += 4;
    if (at + 4 > m_Bytes.size())
    {
        error = path + " has no complete header";
        return false;
    }
    const size_t headerSize = BigEndian(&m_Bytes[at]);
    at = headerSize + 4;
    // A header size pointing past the buffer gives a count of 0, which ends in the "no member"
    // error.
    const uint32_t count = headerSize + 4 <= m_Bytes.size() ? BigEndian(&m_Bytes[headerSize]) : 0;
    for (uint32_t i = 0; i < count && at < m_Bytes.size(); ++i)
    {
        const std::string name = text(at);
        if (at + 8 > m_Bytes.size())
            break;
        // Member offsets count from the end of the bundle header, hence headerSize + offset below.
        // The second four bytes of the pair are skipped.
        const size_t offset = BigEndian(&m_Bytes[at]);
        at += 8;
        if (name == member)
            return ReadSerializedFileAt(headerSize + offset, path + ":" + member, error);
    }
    error = path + " has no member " + member;
    return false;
}

bool DamageableFile::ReadBytes(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    m_Bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Cleared before the check so that a failed read leaves no entries of an earlier file.
    m_Entries.clear();
    if (!file.eof() && !file)
    {
        error = path + " cannot be read";
        return false;
    }
    return true;
}

bool DamageableFile::ReadSerializedFileAt(size_t base, const std::string& name, std::string& error)
{
    // The base is compared first so that the subtraction cannot wrap.
    if (base > m_Bytes.size() || m_Bytes.size() - base < kHeaderSize)
    {
        error = name + " is shorter than a header";
        return false;
    }
    const uint8_t* const header = &m_Bytes[base];
    // The header's numbers are big-endian whatever the byte at 16 says; that byte must be 0 for
    // the metadata, which is read little-endian.
    const uint32_t metadataSize = BigEndian(header);
    const uint32_t version = BigEndian(header + 8);
    const size_t dataOffset = base + BigEndian(header + 12);
    if (version != kCurrentVersion || header[16] != 0 || base + kHeaderSize + metadataSize > m_Bytes.size())
    {
        error = name + " is not a little-endian serialized file of version 9";
        return false;
    }
    const uint8_t* const metadata = header + kHeaderSize;
    const uint8_t* const end = metadata + metadataSize;
    // The metadata opens with a zero-terminated text; the four 32-bit fields after it account for
    // the 16 bytes required.
    const uint8_t* cursor = static_cast<const uint8_t*>(std::memchr(metadata, 0, metadataSize));
    if (cursor == nullptr || end - ++cursor < 16)
    {
        error = name + " has no complete metadata";
        return false;
    }
    // The target platform and the type-tree flag, then the long path IDs flag.
    cursor += 8;
    const int32_t longPathIDs = Little<int32_t>(cursor);
    const int32_t count = Little<int32_t>(cursor + 4);
    cursor += 8;
    // A negative count is refused before the cast would make it huge. Three entries need 60 bytes.
    if (longPathIDs != 0 || count < 0 || static_cast<size_t>(end - cursor) < static_cast<size_t>(count) * kEntrySize)
    {
        error = name + " has long path IDs or a table that does not fit";
        return false;
    }
    for (int32_t i = 0; i < count; ++i, cursor += kEntrySize)
    {
        Entry entry;
        entry.pathID = Little<int32_t>(cursor);
        // The table stores offsets from the data offset: with base 0, data offset 4096 and a
        // stored 64, the object starts at 4160.
        entry.start = dataOffset + Little<uint32_t>(cursor + 4);
        entry.size = Little<uint32_t>(cursor + 8);
        entry.classID = Little<int16_t>(cursor + 16);
        entry.tableOffset = static_cast<size_t>(cursor - m_Bytes.data());
        // This check lets the object edits clip to the object alone without leaving the buffer.
        if (entry.start + entry.size > m_Bytes.size())
        {
            error = name + " lists an object beyond its end";
            return false;
        }
        m_Entries.push_back(entry);
    }
    return true;
}

bool DamageableFile::Write(const std::string& path) const
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(m_Bytes.data()), static_cast<std::streamsize>(m_Bytes.size()));
    return static_cast<bool>(file);
}

int DamageableFile::FindEntry(int classID, int n) const
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        // n drops only on entries of the class: for classes 4, 1, 4, asking for class 4 with n = 1
        // returns index 2.
        if (m_Entries[i].classID == classID && n-- == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int DamageableFile::FindPathID(int32_t pathID) const
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        // If SetPathID has made duplicates, the first in table order is found.
        if (m_Entries[i].pathID == pathID)
            return static_cast<int>(i);
    }
    return -1;
}

int32_t DamageableFile::MissingPathID() const
{
    // Starting from 0 keeps the result positive: an empty table gives 1.
    int32_t largest = 0;
    for (const Entry& entry : m_Entries)
        largest = std::max(largest, entry.pathID);
    return largest + 1;
}

void DamageableFile::SwapEntries(size_t first, size_t second)
{
    std::swap_ranges(m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_Entries[first].tableOffset),
                     m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_Entries[first].tableOffset + kEntrySize),
                     m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_Entries[second].tableOffset));
    // Swapped here and again with the whole entries, so each offset stays with its index. With
    // offsets 100 and 120, index first ends up holding the other object's record, still at 100.
    std::swap(m_Entries[first].tableOffset, m_Entries[second].tableOffset);
    std::swap(m_Entries[first], m_Entries[second]);
}

void DamageableFile::SetPathID(size_t index, int32_t pathID)
{
    // The entry and the bytes change together, so later finds see the new ID.
    m_Entries[index].pathID = pathID;
    WriteBytes(m_Entries[index].tableOffset, &pathID, sizeof(pathID));
}

void DamageableFile::SetClassID(size_t index, int16_t classID)
{
    m_Entries[index].classID = classID;
    WriteBytes(m_Entries[index].tableOffset + 16, &classID, sizeof(classID));
}

int32_t DamageableFile::ReadInt32(size_t index, size_t offset) const
{
    // A value needs all four bytes inside: in a 10-byte object offset 6 works and 7 gives 0, the
    // same as a stored 0.
    if (ClipToObject(index, offset, 4) < 4)
        return 0;
    return Little<int32_t>(&m_Bytes[m_Entries[index].start + offset]);
}

void DamageableFile::WriteInt32(size_t index, size_t offset, int32_t value)
{
    // A value that would only partly fit is dropped whole.
    if (ClipToObject(index, offset, 4) == 4)
        WriteBytes(m_Entries[index].start + offset, &value, sizeof(value));
}

void DamageableFile::WriteFloat(size_t index, size_t offset, float value)
{
    if (ClipToObject(index, offset, 4) == 4)
        WriteBytes(m_Entries[index].start + offset, &value, sizeof(value));
}

void DamageableFile::InvertBytes(size_t index, size_t offset, size_t count)
{
    const size_t start = m_Entries[index].start + offset;
    // Unlike zeroing, this changes every byte it reaches, and a second identical call restores
    // them.
    for (size_t i = 0; i < ClipToObject(index, offset, count); ++i)
        m_Bytes[start + i] = static_cast<uint8_t>(~m_Bytes[start + i]);
}

void DamageableFile::ZeroBytes(size_t index, size_t offset, size_t count)
{
    const size_t clipped = ClipToObject(index, offset, count);
    std::fill_n(m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_Entries[index].start + offset), clipped, uint8_t(0));
}

void DamageableFile::ZeroObjectData(double from, double to)
{
    // With no entries, end - begin would wrap.
    if (m_Entries.empty())
        return;
    size_t begin = m_Bytes.size();
    size_t end = 0;
    for (const Entry& entry : m_Entries)
    {
        // The table need not be in file order, so the span is found by minimum and maximum.
        begin = std::min(begin, entry.start);
        end = std::max(end, entry.start + entry.size);
    }
    const double span = static_cast<double>(end - begin);
    const size_t first = begin + static_cast<size_t>(span * from);
    // The byte at last is kept, and from must not exceed to. For objects spanning 1000 to 3000,
    // 0.25 to 0.5 zeroes 1500 up to 2000, gaps between objects included.
    const size_t last = begin + static_cast<size_t>(span * to);
    std::fill(m_Bytes.begin() + static_cast<std::ptrdiff_t>(first), m_Bytes.begin() + static_cast<std::ptrdiff_t>(last), uint8_t(0));
}

void DamageableFile::WriteBytes(size_t fileOffset, const void* bytes, size_t count)
{
    // Does no bounds check: callers clip first or pass a table offset.
    std::memcpy(&m_Bytes[fileOffset], bytes, count);
}

size_t DamageableFile::ClipToObject(size_t index, size_t offset, size_t count) const
{
    const size_t size = m_Entries[index].size;
    // Subtracting after the comparison avoids wrapping: size 10, offset 8, count 4 gives 2.
    return offset >= size ? 0 : std::min(count, size - offset);
}

void DamageableFile::Truncate(double fraction)
{
    // Entries keep their old offsets, which may now lie past the end, so this belongs after all
    // other edits, just before Write. For a bundle the fraction is of the whole bundle.
    m_Bytes.resize(static_cast<size_t>(static_cast<double>(m_Bytes.size()) * fraction));
}

#pragma once

#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/dynamic_array.h"

// The one-word name of engine objects. The word either points at the text of an entry of the
// process-wide common-string table (shared, never freed; low bit clear) or, with its low bit set,
// at the text of an owned, reference-counted copy. Assigning a common name and copying a name
// allocate nothing. The count changes atomically, so copies may be shared across threads.
//
// An owned copy is one block: the sharer count (32 bits), the memory label (32 bits), the text
// and its terminating zero; the text starts 8 bytes into the block.
class InternedString
{
public:
    InternedString() = default;
    InternedString(const char* text, MemLabelId label) { Assign(text, label); }
    InternedString(const InternedString& other) { CopyFrom(other); }
    InternedString& operator=(const InternedString& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~InternedString() { Release(); }

    // The common entry equal to the text, else a new owned copy allocated with the label.
    void Assign(const char* text, MemLabelId label);
    // The empty name (common entry 0).
    void SetEmpty();
    // Shares the other's string.
    void CopyFrom(const InternedString& other);
    // Drops this name's share; the word becomes null (read as the empty name).
    void Release();

    const char* c_str() const;
    bool IsOwnedCopy() const { return (m_Word & kOwnedBit) != 0; }
    // The sharers of an owned copy; 0 for a common or null name.
    uint32_t GetSharerCount() const;

private:
    static constexpr uintptr_t kOwnedBit = 1;

    uintptr_t m_Word = 0;
};

// The table of common names: entry 0 is the empty name, then "TextMesh". Written only while the
// start-up registry runs its initialize and clean-up functions.
class CommonStrings
{
public:
    explicit CommonStrings(MemLabelId label) : m_Entries(label) {}
    ~CommonStrings();
    CommonStrings(const CommonStrings&) = delete;
    CommonStrings& operator=(const CommonStrings&) = delete;

    // The entry equal to the text (first match in table order), or null.
    const char* Find(const char* text) const;
    // Appends a copy of the text.
    void Add(const char* text);
    const char* GetEntry(size_t index) const { return m_Entries[index]; }
    size_t GetCount() const { return m_Entries.size(); }

private:
    dynamic_array<char*> m_Entries;
};

// Null outside InitializeCommonStrings .. CleanupCommonStrings (start-up registry, order 0).
CommonStrings* GetCommonStrings();
void InitializeCommonStrings();
void CleanupCommonStrings();

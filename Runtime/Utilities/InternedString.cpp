#include "Runtime/Utilities/InternedString.h"

#include <atomic>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr MemLabelId kCommonStringsLabel = kMemString;

// The head of an owned copy. The count is 32 bits wide: a 16-bit count would wrap at 65,536
// sharers and free a string still in use.
struct OwnedStringHeader
{
    std::atomic<uint32_t> sharers;
    MemLabelId label;
};
constexpr size_t kHeaderSize = sizeof(OwnedStringHeader);
static_assert(kHeaderSize == 8, "the text starts 8 bytes into the block");

OwnedPtr<CommonStrings, kCommonStringsLabel> s_CommonStrings;

OwnedStringHeader* HeaderOf(uintptr_t word)
{
    return reinterpret_cast<OwnedStringHeader*>((word & ~uintptr_t(1)) - kHeaderSize);
}

const RegisterInitCleanupCallbacks s_CommonStringsRegistration(&InitializeCommonStrings, &CleanupCommonStrings, 0);
}

void InternedString::Assign(const char* text, MemLabelId label)
{
    // The new word is made before the old share is dropped: the text may be this name's own.
    uintptr_t word = 0;
    if (s_CommonStrings != nullptr)
        word = reinterpret_cast<uintptr_t>(s_CommonStrings->Find(text));
    if (word == 0)
    {
        const size_t length = std::strlen(text);
        char* block = static_cast<char*>(TAMSO_MALLOC_ALIGNED(label, kHeaderSize + length + 1, 16));
        OwnedStringHeader* header = new (block) OwnedStringHeader;
        header->sharers.store(1, std::memory_order_relaxed);
        header->label = label;
        char* copy = block + kHeaderSize;
        std::memcpy(copy, text, length + 1);
        word = reinterpret_cast<uintptr_t>(copy) | kOwnedBit;
    }
    Release();
    m_Word = word;
}

void InternedString::SetEmpty()
{
    Release();
    if (s_CommonStrings != nullptr)
        m_Word = reinterpret_cast<uintptr_t>(s_CommonStrings->GetEntry(0));
}

void InternedString::CopyFrom(const InternedString& other)
{
    // The other's share is taken before this one's is dropped, so copying a string onto a name
    // that already holds it never frees it on the way.
    const uintptr_t word = other.m_Word;
    if ((word & kOwnedBit) != 0)
        HeaderOf(word)->sharers.fetch_add(1, std::memory_order_seq_cst);
    Release();
    m_Word = word;
}

void InternedString::Release()
{
    if ((m_Word & kOwnedBit) != 0)
    {
        OwnedStringHeader* header = HeaderOf(m_Word);
        if (header->sharers.fetch_sub(1, std::memory_order_seq_cst) == 1)
        {
            const MemLabelId label = header->label;
            header->~OwnedStringHeader();
            TAMSO_FREE(label, header);
        }
    }
    m_Word = 0;
}

const char* InternedString::c_str() const
{
    if (m_Word == 0)
        return "";
    return reinterpret_cast<const char*>(m_Word & ~kOwnedBit);
}

uint32_t InternedString::GetSharerCount() const
{
    return IsOwnedCopy() ? HeaderOf(m_Word)->sharers.load(std::memory_order_acquire) : 0;
}

CommonStrings::~CommonStrings()
{
    for (char* entry : m_Entries)
        TAMSO_FREE(m_Entries.get_label(), entry);
}

const char* CommonStrings::Find(const char* text) const
{
    for (const char* entry : m_Entries)
    {
        if (std::strcmp(entry, text) == 0)
            return entry;
    }
    return nullptr;
}

void CommonStrings::Add(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(TAMSO_MALLOC(m_Entries.get_label(), size));
    std::memcpy(copy, text, size);
    m_Entries.push_back(copy);
}

CommonStrings* GetCommonStrings()
{
    return s_CommonStrings.get();
}

void InitializeCommonStrings()
{
    if (s_CommonStrings != nullptr)
        return;
    s_CommonStrings = TAMSO_NEW_OWNED(CommonStrings, kCommonStringsLabel)(kCommonStringsLabel);
    s_CommonStrings->Add("");
    s_CommonStrings->Add("TextMesh");
}

void CleanupCommonStrings()
{
    DestroyOwned(s_CommonStrings);
}

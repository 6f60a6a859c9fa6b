/*
 * Reads and writes the project's tag, layer and sorting-layer names and answers sorting-layer
 * lookups. Tags and layers live in the process-wide tables behind RegisterTag and RegisterLayer,
 * so a transfer copies names out of those tables or registers them there; only the sorting layers
 * are stored in the manager. Reading first restores the built-ins, then adds the user names, then
 * locates the "Default" sorting layer. Lookups translate between positions in the stored list and
 * indices relative to "Default". The free functions at the end forward to the manager in its
 * context slot.
 */
#include "Runtime/Settings/TagManager.h"

#include <algorithm>
#include <type_traits>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/TagsAndLayers.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr TransferMetaFlags kTagListMetaFlags = 0x800;
constexpr TransferMetaFlags kBuiltinLayerMetaFlags = 0x10;

// The binary form aligns after every name; the type tree describes a plain list of strings.
template<class TransferFunction>
void TransferTagList(TransferFunction& transfer, std::vector<EngineString>& tags)
{
    // These two transfer types handle count, strings and alignment by hand; the others go through
    // the generic vector transfer, which carries the meta flag.
    if constexpr (std::is_same_v<TransferFunction, StreamedBinaryRead> || std::is_same_v<TransferFunction, StreamedBinaryWrite>)
    {
        int32_t count = static_cast<int32_t>(tags.size());
        transfer.Transfer(count, "size");
        if constexpr (TransferFunction::IsReading())
        {
            // Every stored name takes at least its length.
            const uint64_t smallest = static_cast<uint64_t>(static_cast<uint32_t>(count)) * sizeof(int32_t);
            // A count of 1000 needs at least 4000 bytes left. A negative or larger count gives an
            // empty list before resize can allocate for it.
            if (count < 0 || !transfer.CheckBytesLeft(smallest))
                count = 0;
            tags.resize(static_cast<size_t>(count));
        }
        for (EngineString& tag : tags)
        {
            transfer.Transfer(tag, "data");
            transfer.Align();
        }
    }
    else
    {
        transfer.Transfer(tags, "tags", kTagListMetaFlags);
    }
}

EngineString LayerFieldName(int layer)
{
    return FormatString(layer < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", layer);
}
}

void TagManager::ResetSortingLayers()
{
    m_SortingLayers.assign(1, SortingLayerEntry{"Default", 0, 0});
    m_DefaultSortingLayerIndex = 0;
}

// A tag's number is not stored; it follows from the position in the list. Reading {"Enemy", "",
// "Boss"} registers 20000, 20001 and 20002, so empty names have to stay in place to keep later
// numbers stable.
template<class TransferFunction>
void TagManager::TransferTags(TransferFunction& transfer)
{
    std::vector<EngineString> tags;
    if (!transfer.IsReading())
    {
        tags = GetUserTagNames();
        // The written list ends with an empty name. One is added only when the last name is not
        // empty, so repeated loading and saving does not make the list grow.
        if (tags.empty() || !tags.back().empty())
            tags.emplace_back();
    }
    TransferTagList(transfer, tags);
    if (transfer.IsReading())
    {
        for (size_t i = 0; i < tags.size(); ++i)
            RegisterTag(kFirstUserTag + static_cast<int>(i), tags[i].c_str());
    }
}

// Each of the 32 layers is a separate field. Names read for layers 0 to 7 are consumed but
// dropped, because those layers come from the built-in table; only layers 8 to 31 are registered.
template<class TransferFunction>
void TagManager::TransferLayers(TransferFunction& transfer)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
    {
        EngineString name = LayerToString(layer);
        transfer.Transfer(name, LayerFieldName(layer).c_str(), layer < kFirstUserLayer ? kBuiltinLayerMetaFlags : kNoTransferFlags);
        transfer.Align();
        if (transfer.IsReading() && layer >= kFirstUserLayer)
            RegisterLayer(layer, name.c_str());
    }
}

template<class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // No object references.
    if constexpr (std::is_same_v<TransferFunction, RemapPPtrTransfer>)
        return;
    // This has to come before the user names are read: it empties the tables, and without it names
    // from an earlier load would be reported as duplicates and kept.
    if (transfer.IsReading())
        RegisterDefaultTagsAndLayers();
    TransferTags(transfer);
    TransferLayers(transfer);
    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    // The default index describes the old list until it is recomputed from the entries just read.
    if (transfer.IsReading())
        UpdateDefaultSortingLayer();
}

IMPLEMENT_OBJECT_SERIALIZE(TagManager)

void TagManager::UpdateDefaultSortingLayer()
{
    const auto isDefault = [](const SortingLayerEntry& entry) { return entry.userID == 0; };
    // A list without a userID 0 entry gets one at the front, so the search below finds a match.
    // With several such entries the first one counts.
    if (std::none_of(m_SortingLayers.begin(), m_SortingLayers.end(), isDefault))
        m_SortingLayers.insert(m_SortingLayers.begin(), SortingLayerEntry{"Default", 0, 0});
    m_DefaultSortingLayerIndex = static_cast<int>(std::find_if(m_SortingLayers.begin(), m_SortingLayers.end(), isDefault) -
                                                  m_SortingLayers.begin());
}

// Turns an index relative to "Default" into a list position. With {Background, Default, UI} the
// default index is 1, so -1 gives Background, 1 gives UI and 2 gives null. The pointer refers into
// the vector and is valid only until the list changes.
const SortingLayerEntry* TagManager::SortingLayerAt(int index) const
{
    const long position = static_cast<long>(m_DefaultSortingLayerIndex) + index;
    if (position < 0 || position >= static_cast<long>(m_SortingLayers.size()))
        return nullptr;
    return &m_SortingLayers[static_cast<size_t>(position)];
}

EngineString TagManager::GetSortingLayerName(int index) const
{
    const SortingLayerEntry* entry = SortingLayerAt(index);
    return entry != nullptr ? entry->name : EngineString();
}

// An index out of range also gives 0, the ID of "Default", so callers cannot tell the two apart.
unsigned TagManager::GetSortingLayerUserID(int index) const
{
    const SortingLayerEntry* entry = SortingLayerAt(index);
    return entry != nullptr ? entry->userID : 0;
}

// The inverse of SortingLayerAt: list position minus default index. An unknown ID falls back to 0,
// the "Default" layer.
int TagManager::GetSortingLayerIndexFromUserID(unsigned userID) const
{
    if (userID == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].userID == userID)
            return static_cast<int>(i) - m_DefaultSortingLayerIndex;
    }
    return 0;
}

// Compares names exactly and takes the first match in list order. Empty and unknown names both
// fall back to "Default".
int TagManager::GetSortingLayerIndexFromName(const EngineString& name) const
{
    if (name.empty())
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].name == name)
            return static_cast<int>(i) - m_DefaultSortingLayerIndex;
    }
    return 0;
}

TagManager* GetTagManagerPtr()
{
    return static_cast<TagManager*>(GetManagerFromContext(kTagManagerSlot));
}

void RegisterTagManagerClass()
{
    RegisterClassImplementation<TagManager>();
}

EngineString GetSortingLayerName(int index)
{
    const TagManager* tagManager = GetTagManagerPtr();
    return tagManager != nullptr ? tagManager->GetSortingLayerName(index) : EngineString();
}

unsigned GetSortingLayerUserID(int index)
{
    const TagManager* tagManager = GetTagManagerPtr();
    return tagManager != nullptr ? tagManager->GetSortingLayerUserID(index) : 0;
}

int GetSortingLayerIndexFromUserID(unsigned userID)
{
    const TagManager* tagManager = GetTagManagerPtr();
    return tagManager != nullptr ? tagManager->GetSortingLayerIndexFromUserID(userID) : 0;
}

int GetSortingLayerIndexFromName(const EngineString& name)
{
    const TagManager* tagManager = GetTagManagerPtr();
    return tagManager != nullptr ? tagManager->GetSortingLayerIndexFromName(name) : 0;
}

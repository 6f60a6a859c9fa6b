#include "Runtime/BaseClasses/InstanceIDMap.h"

#include <sparsehash/dense_hash_map>

#include "Runtime/Utilities/ClassicSTLAllocator.h"

namespace
{
struct InstanceIDHash
{
    size_t operator()(int instanceID) const { return JenkinsIntegerHash(static_cast<unsigned int>(instanceID)); }
};

// The bucket array is accounted under STL.
typedef google::dense_hash_map<int, Object*, InstanceIDHash, std::equal_to<int>,
                               classic_stl_allocator<std::pair<const int, Object*>, kMemSTL>>
    IDTable;

constexpr int kEmptyInstanceID = -1;
constexpr int kDeletedInstanceID = -2;
// Room for this many entries at the default load factor makes 131072 buckets.
constexpr size_t kInitialCapacity = 65535;
}

struct InstanceIDMap::Table
{
    IDTable map{kInitialCapacity};
};

InstanceIDMap::InstanceIDMap() : m_Table(TAMSO_NEW_OWNED(Table, kMemBaseObject)())
{
    m_Table->map.set_empty_key(kEmptyInstanceID);
    m_Table->map.set_deleted_key(kDeletedInstanceID);
}

InstanceIDMap::~InstanceIDMap() = default;

Object* InstanceIDMap::Find(int instanceID) const
{
    const IDTable::const_iterator found = m_Table->map.find(instanceID);
    return found != m_Table->map.end() ? found->second : nullptr;
}

bool InstanceIDMap::Insert(int instanceID, Object* object)
{
    if (instanceID == kEmptyInstanceID || instanceID == kDeletedInstanceID)
        return false;
    return m_Table->map.insert(std::make_pair(instanceID, object)).second;
}

void InstanceIDMap::Erase(int instanceID)
{
    if (instanceID == kEmptyInstanceID || instanceID == kDeletedInstanceID)
        return;
    m_Table->map.erase(instanceID);
}

void InstanceIDMap::Reserve(size_t count)
{
    if (count == 0)
        return;
    m_Table->map.resize(m_Table->map.size() + count);
}

size_t InstanceIDMap::Size() const
{
    return m_Table->map.size();
}

size_t InstanceIDMap::BucketCount() const
{
    return m_Table->map.bucket_count();
}

void InstanceIDMap::ForEach(Visitor visitor, void* context) const
{
    for (const auto& entry : m_Table->map)
        visitor(entry.first, entry.second, context);
}

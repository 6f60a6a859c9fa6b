#include "Runtime/Serialize/Remapping/Remapper.h"

#include <climits>

#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
constexpr int kAdvancedHighestInstanceID = 10000;
}

Remapper::Remapper()
    : m_IdentifierToInstanceID(IdentifierToInstanceID::allocator_type(m_NodePool)),
      m_InstanceIDToIdentifier(InstanceIDToIdentifier::allocator_type(m_NodePool))
{
}

int Remapper::SerializedObjectIdentifierToInstanceID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.serializedFileIndex == -1)
        return 0;
    if (m_PreallocatedRange.serializedFileIndex != -1 &&
        m_PreallocatedRange.serializedFileIndex == identifier.serializedFileIndex)
    {
        // A path ID beyond the range would name another object's ID: it names nothing.
        const long long instanceID = m_PreallocatedRange.start + 2LL * identifier.localIdentifierInFile;
        const bool inRange = instanceID >= m_PreallocatedRange.start && instanceID <= m_PreallocatedRange.end;
        return inRange ? static_cast<int>(instanceID) : 0;
    }

    const auto inserted = m_IdentifierToInstanceID.emplace(identifier, 0);
    if (!inserted.second)
        return inserted.first->second;
    m_HighestInstanceID += 2;
    inserted.first->second = m_HighestInstanceID;
    m_InstanceIDToIdentifier.emplace(m_HighestInstanceID, identifier);
    return m_HighestInstanceID;
}

bool Remapper::InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& identifier) const
{
    if (IsInPreallocatedRange(instanceID))
    {
        identifier = {m_PreallocatedRange.serializedFileIndex, (instanceID - m_PreallocatedRange.start) / 2};
        return true;
    }
    const auto found = m_InstanceIDToIdentifier.find(instanceID);
    if (found == m_InstanceIDToIdentifier.end())
    {
        identifier = {-1, 0};
        return false;
    }
    identifier = found->second;
    return true;
}

bool Remapper::IsKnown(int instanceID) const
{
    return IsInPreallocatedRange(instanceID) || m_InstanceIDToIdentifier.count(instanceID) != 0;
}

void Remapper::Remove(int instanceID)
{
    const auto found = m_InstanceIDToIdentifier.find(instanceID);
    if (found == m_InstanceIDToIdentifier.end())
        return;
    m_IdentifierToInstanceID.erase(found->second);
    m_InstanceIDToIdentifier.erase(found);
}

void Remapper::RemoveCompleteSerializedFileIndex(int serializedFileIndex, dynamic_array<int>& instanceIDs)
{
    auto first = m_IdentifierToInstanceID.lower_bound({serializedFileIndex, INT_MIN});
    auto last = first;
    for (; last != m_IdentifierToInstanceID.end() && last->first.serializedFileIndex == serializedFileIndex; ++last)
    {
        instanceIDs.push_back(last->second);
        m_InstanceIDToIdentifier.erase(last->second);
    }
    m_IdentifierToInstanceID.erase(first, last);
}

void Remapper::GetAllLoadedObjectsAtFileIndex(int serializedFileIndex, InstanceIDSet& instanceIDs) const
{
    for (auto it = m_IdentifierToInstanceID.lower_bound({serializedFileIndex, INT_MIN});
         it != m_IdentifierToInstanceID.end() && it->first.serializedFileIndex == serializedFileIndex; ++it)
    {
        if (Object::IDToPointer(it->second) != nullptr)
            instanceIDs.insert(it->second);
    }
}

void Remapper::AdvanceHighestInstanceID()
{
    if (m_HighestInstanceID < kAdvancedHighestInstanceID)
        m_HighestInstanceID = kAdvancedHighestInstanceID;
}

bool Remapper::PreallocateRange(int serializedFileIndex, int largestPathID)
{
    const long long start = static_cast<long long>(m_HighestInstanceID) + 2;
    const long long end = start + 2LL * largestPathID;
    if (end > INT_MAX)
        return false;
    m_PreallocatedRange = {static_cast<int>(start), static_cast<int>(end), serializedFileIndex};
    m_HighestInstanceID = static_cast<int>(end);
    return true;
}

void Remapper::ClearPreallocatedRange()
{
    m_PreallocatedRange = PreallocatedRange();
}

bool Remapper::IsInPreallocatedRange(int instanceID) const
{
    return m_PreallocatedRange.serializedFileIndex != -1 && m_PreallocatedRange.start <= instanceID &&
           instanceID <= m_PreallocatedRange.end;
}

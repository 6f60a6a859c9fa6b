/*
 * Hashes the identities of animated values and numbers them in an open-addressing table. Insert,
 * Find and Erase all start with Probe, which gives the ID's bucket or the one it would take.
 * Insert and Erase call Rehash to resize the table, and Insert also keeps enough buckets empty,
 * because Probe stops only at a match or an empty bucket.
 */
#include "Runtime/Animation/Bindings/CurveID.h"

#include <cstring>

namespace
{
// The ELF hash over the bytes taken as signed 8-bit values.
uint32_t ElfHash(const char* text)
{
    uint32_t h = 0;
    for (const char* at = text; *at != '\0'; ++at)
    {
        // A byte from 0x80 up counts as negative: 0xC3 adds -61, wrapping in the unsigned sum.
        // Plain char would make the hash depend on the platform's signedness.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*at)));
        const uint32_t g = h & 0xF0000000u;
        h = (h ^ (g >> 24)) & ~g;
    }
    return h;
}
}

uint32_t CurveIDHash(const char* path, const char* attribute)
{
    // For "a" and "b" this is 97 ^ 4 ^ 98 = 7. Swapping path and attribute gives the same hash, so
    // operator== has to compare the strings too.
    const uint32_t hash = ElfHash(path) ^ 4u ^ ElfHash(attribute);
    return hash < 2 ? 2 : hash;
}

CurveID::CurveID(const char* path, int32_t classID, const char* attribute, Object* script)
    : path(path), classID(classID), attribute(attribute), script(script), hash(CurveIDHash(path, attribute))
{
}

bool CurveID::operator==(const CurveID& other) const
{
    return hash == other.hash && classID == other.classID && script == other.script && std::strcmp(path, other.path) == 0 &&
           std::strcmp(attribute, other.attribute) == 0;
}

CurveIDLookup::CurveIDLookup(size_t expectedCount) : m_Buckets(kMemAnimation)
{
    m_Buckets.resize_initialized(BucketsFor(expectedCount), Entry());
}

size_t CurveIDLookup::BucketsFor(size_t count)
{
    size_t buckets = kMinimumBuckets;
    while (count >= buckets / 2)
        buckets *= 2;
    return buckets;
}

size_t CurveIDLookup::Probe(const CurveID& id, bool& found) const
{
    const size_t mask = m_Buckets.size() - 1;
    size_t bucket = id.hash & mask;
    size_t firstFree = SIZE_MAX;
    // Steps of 1, 2, 3, ... reach every bucket of a power-of-two table, so a single empty bucket
    // is enough to end this unbounded loop.
    for (size_t step = 1;; ++step)
    {
        const Entry& entry = m_Buckets[bucket];
        if (entry.id.hash == 0)
        {
            found = false;
            return firstFree != SIZE_MAX ? firstFree : bucket;
        }
        if (entry.id.hash == kErasedHash)
        {
            if (firstFree == SIZE_MAX)
                firstFree = bucket;
        }
        else if (entry.id == id)
        {
            found = true;
            return bucket;
        }
        bucket = (bucket + step) & mask;
    }
}

void CurveIDLookup::Rehash(size_t bucketCount)
{
    dynamic_array<Entry> previous(kMemAnimation);
    previous.swap(m_Buckets);
    m_Buckets.resize_initialized(bucketCount, Entry());
    m_Erased = 0;
    for (const Entry& entry : previous)
    {
        if (entry.id.hash < kFirstHash)
            continue;
        bool found;
        m_Buckets[Probe(entry.id, found)] = entry;
    }
}

int CurveIDLookup::Insert(const CurveID& id)
{
    bool found;
    size_t bucket = Probe(id, found);
    if (found)
        return m_Buckets[bucket].index;
    // Erased buckets count as used while probing: they too must leave empty ones to stop at.
    if (static_cast<size_t>(m_Count + m_Erased + 1) >= m_Buckets.size() / 2)
    {
        // The new size counts live IDs only: 10 live and 5 erased in 32 buckets rehash at 32,
        // which just drops the erased marks. The bucket found before is stale afterwards, hence
        // the second Probe.
        Rehash(BucketsFor(static_cast<size_t>(m_Count) + 1));
        bucket = Probe(id, found);
    }
    Entry& entry = m_Buckets[bucket];
    if (entry.id.hash == kErasedHash)
        --m_Erased;
    entry.id = id;
    entry.index = m_NextIndex++;
    ++m_Count;
    return entry.index;
}

int CurveIDLookup::Find(const CurveID& id) const
{
    bool found;
    const size_t bucket = Probe(id, found);
    return found ? m_Buckets[bucket].index : -1;
}

bool CurveIDLookup::Erase(const CurveID& id)
{
    bool found;
    const size_t bucket = Probe(id, found);
    if (!found)
        return false;
    // Marked erased, not empty: an empty bucket would cut off IDs stored further along the same
    // probe sequence.
    m_Buckets[bucket].id.hash = kErasedHash;
    --m_Count;
    ++m_Erased;
    size_t buckets = m_Buckets.size();
    // 12 IDs left in 64 buckets shrink to 32, which is still less than half full.
    while (buckets > kMinimumBuckets && static_cast<size_t>(m_Count) * 5 < buckets)
        buckets /= 2;
    if (buckets != m_Buckets.size())
        Rehash(buckets);
    return true;
}

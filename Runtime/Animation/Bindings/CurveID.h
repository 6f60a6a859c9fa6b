#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class Object;

// The identity of an animated value: a transform path below the animated object ("" for the
// object itself), the class of the component (1 the game object, 4 transform channels, 21
// material properties), the attribute and, for a field of a script, the script. The strings
// belong to whoever made the ID (the clip's curves); the ID only points at them.
struct CurveID
{
    const char* path = "";
    int32_t classID = -1;
    const char* attribute = "";
    Object* script = nullptr;
    uint32_t hash = 0; // CurveIDHash of path and attribute

    CurveID() = default;
    // The hash is computed from path and attribute.
    CurveID(const char* path, int32_t classID, const char* attribute, Object* script);
    // With a hash computed before (a clip curve's cached one).
    CurveID(const char* path, int32_t classID, const char* attribute, Object* script, uint32_t hash)
        : path(path), classID(classID), attribute(attribute), script(script), hash(hash)
    {
    }

    // Equal hashes, classes and scripts, and equal paths and attributes.
    bool operator==(const CurveID& other) const;
};

// The ELF hash of the path XOR 4 XOR the ELF hash of the attribute, the bytes taken as signed;
// never below 2 (0 and 1 mark the empty and erased buckets of a CurveIDLookup). The class and
// the script do not enter it.
uint32_t CurveIDHash(const char* path, const char* attribute);

// The set of curve IDs of one rebuild of a component's bound curves: open addressing with
// triangular probing over a power-of-two bucket count of at least 32 that doubles to keep the
// entries below half the buckets and halves when erasures leave them below a fifth. Each ID
// keeps the index it got when first inserted (0, 1, 2, ...).
class CurveIDLookup
{
public:
    // Buckets for that many IDs without growing.
    explicit CurveIDLookup(size_t expectedCount = 0);

    // The index of the ID: the one it already had, else the next one.
    int Insert(const CurveID& id);
    // -1 when the ID is not in the set.
    int Find(const CurveID& id) const;
    // False when the ID is not in the set. The indices of the others stay.
    bool Erase(const CurveID& id);

    int GetCount() const { return m_Count; }
    size_t GetBucketCount() const { return m_Buckets.size(); }
    // One past the highest index handed out.
    int GetIndexCount() const { return m_NextIndex; }

    // Calls visit(id, index) for every ID in bucket order.
    template<class Visit>
    void ForEach(Visit&& visit) const
    {
        for (const Entry& entry : m_Buckets)
        {
            if (entry.id.hash >= kFirstHash)
                visit(entry.id, entry.index);
        }
    }

private:
    static constexpr uint32_t kErasedHash = 1;
    static constexpr uint32_t kFirstHash = 2;
    static constexpr size_t kMinimumBuckets = 32;

    struct Entry
    {
        CurveID id; // hash 0: empty, 1: erased
        int32_t index = -1;
    };

    static size_t BucketsFor(size_t count);
    // The bucket of the ID, or the first free one on its probe sequence when absent.
    size_t Probe(const CurveID& id, bool& found) const;
    void Rehash(size_t bucketCount);

    dynamic_array<Entry> m_Buckets;
    int m_Count = 0;
    int m_Erased = 0;
    int m_NextIndex = 0;
};

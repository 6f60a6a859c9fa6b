/*
 * Keeps the parallel particle arrays in step and moves particles between them, script records,
 * other sets and external memory. Resizing, moving and swapping all go through
 * forEachPresentArray, which skips the optional arrays that are off, so enabling one has to size
 * and fill it for the particles already there. Bulk copies write into existing elements, so the
 * arrays must be sized first. Collision events live apart in two buffers: the current one is
 * filled and sorted, then a swap makes it the readable one that getEventsFor searches.
 */
#include "Runtime/Particles/Data/ParticleArrays.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Scene/Component.h"

namespace
{
const Vector3f kDefaultRotationAxis(0.0f, 1.0f, 0.0f);

template<class T>
void MoveElement(dynamic_array<T>& array, size_t dst, size_t src)
{
    array[dst] = array[src];
}

template<class T>
void SwapElements(dynamic_array<T>& array, size_t i, size_t j)
{
    std::swap(array[i], array[j]);
}

// A run of n elements of the block, advancing the cursor past it.
template<class T>
void BindRun(dynamic_array<T>& array, uint8_t*& cursor, size_t n)
{
    T* const first = reinterpret_cast<T*>(cursor);
    // The array becomes a view of the block, so its elements are whatever the block holds; nothing
    // is initialised here.
    array.assign_external(first, first + n);
    cursor += n * sizeof(T);
}

// The game object of the component an instance ID names; 0 when it is gone or no component.
int ReceiverGameObjectID(int receiverInstanceID)
{
    const Object* const object = Object::IDToPointer(receiverInstanceID);
    // The ID may name an object of another kind, so the class is checked before the cast below.
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), ClassID(Component)))
        return 0;
    return static_cast<const Tamso::Component*>(object)->GetGameObjectInstanceID();
}
}

ParticleArrays::ParticleArrays()
{
    for (dynamic_array<ParticleCollisionEvent>& events : m_Events)
        events.set_label(kMemDynamicArray);
}

// The one list of arrays that make up a particle. An array left out here would keep its old length
// on resize and its old element on a move or swap, and index i would no longer mean the same
// particle everywhere.
template<class Visit>
void ParticleArrays::forEachPresentArray(Visit&& visit)
{
    visit(position);
    visit(velocity);
    visit(moduleVelocity);
    if (m_UsesRotationAxis)
        visit(rotationAxis);
    visit(rotation);
    if (m_UsesAngularVelocity)
        visit(angularVelocity);
    visit(size);
    visit(color);
    visit(seed);
    visit(lifetime);
    visit(startLifetime);
    for (int k = 0; k < m_BirthAccumulatorCount; ++k)
        visit(birthAccumulator[k]);
}

void ParticleArrays::resize(size_t n)
{
    forEachPresentArray([n](auto& array) { array.resize_uninitialized(n); });
}

void ParticleArrays::setUsesRotationAxis()
{
    m_UsesRotationAxis = true;
    // The array was skipped by resize while it was off, so its length may be stale; count() comes
    // from position, which is present in every set.
    rotationAxis.resize_uninitialized(count());
    std::fill(rotationAxis.begin(), rotationAxis.end(), kDefaultRotationAxis);
}

void ParticleArrays::setUsesAngularVelocity()
{
    m_UsesAngularVelocity = true;
    angularVelocity.resize_uninitialized(count());
    std::fill(angularVelocity.begin(), angularVelocity.end(), 0.0f);
}

void ParticleArrays::setRecordsCollisionEvents(bool records)
{
    // Without this test, turning recording off twice would only repeat the freeing, but an
    // unchanged setting must leave pending events alone.
    if (records == m_RecordsCollisionEvents)
        return;
    m_RecordsCollisionEvents = records;
    if (!records)
    {
        m_Events[0].clear_dealloc();
        m_Events[1].clear_dealloc();
    }
}

void ParticleArrays::setBirthAccumulatorCount(int k)
{
    k = std::clamp(k, 0, static_cast<int>(kMaxBirthAccumulators));
    // Going from 2 to 1 and back to 2 zeroes accumulator 1 again, while accumulator 0 keeps its
    // values. Lowering the count leaves the storage in place.
    for (int i = m_BirthAccumulatorCount; i < k; ++i)
    {
        birthAccumulator[i].resize_uninitialized(count());
        std::fill(birthAccumulator[i].begin(), birthAccumulator[i].end(), 0.0f);
    }
    m_BirthAccumulatorCount = k;
}

void ParticleArrays::appendParticle(const ScriptParticle& record)
{
    // Read before the resize, which changes count(); the old count is the new particle's index.
    const size_t i = count();
    resize(i + 1);
    position[i] = record.position;
    velocity[i] = record.velocity;
    moduleVelocity[i] = Vector3f::zero;
    if (m_UsesRotationAxis)
        rotationAxis[i] = record.rotationAxis;
    rotation[i] = record.rotation;
    if (m_UsesAngularVelocity)
        angularVelocity[i] = record.angularVelocity;
    size[i] = record.size;
    color[i] = record.color;
    seed[i] = record.seed;
    // Taken as it is, whereas copyFromRecords cuts the lifetime to the start lifetime.
    lifetime[i] = record.lifetime;
    startLifetime[i] = record.startLifetime;
    for (int k = 0; k < m_BirthAccumulatorCount; ++k)
        birthAccumulator[k][i] = 0.0f;
}

namespace
{
// The channels a copy from records writes, each array apart from the others and the records.
struct RecordChannels
{
    Vector3f* __restrict position;
    Vector3f* __restrict velocity;
    Vector3f* __restrict moduleVelocity;
    Vector3f* __restrict rotationAxis;
    float* __restrict rotation;
    float* __restrict size;
    ColorRGBA32* __restrict color;
    uint32_t* __restrict seed;
    float* __restrict lifetime;
    float* __restrict startLifetime;
    float* __restrict accumulator0;
    float* __restrict accumulator1;
};

// The vector at offset in the record into an array of vectors, in one 16-byte move that also
// overwrites the next element's first component (the caller writes that element afterwards)
// and reads the record's next word.
inline void StoreOverNext(Vector3f* out, const ScriptParticle& record, size_t offset)
{
    // The 16-byte move relies on this size: it covers one vector and exactly one component of the
    // next. A field copied this way also needs four more bytes after it inside the record.
    static_assert(sizeof(Vector3f) == 12, "vectors are packed");
    std::memcpy(out, reinterpret_cast<const unsigned char*>(&record) + offset, 16);
}

// The loop once with and once without the write-back, so that neither tests it per particle.
template<bool kWriteBack>
ParticleArrays::RecordCopy CopyRecords(const RecordChannels out, const ScriptParticle* records, size_t n,
                                       float largestSize, ScriptParticle* cutRecords)
{
    // The smallest lifetime copied; a NaN lifetime is never dead and never taken.
    float smallestLifetime = 0.0f;
    // The order must be ascending: each wide store spoils the first component of element i + 1,
    // which the next pass then writes correctly.
    for (size_t i = 0; i < n; ++i)
    {
        const ScriptParticle& record = records[i];
        // The last element has no successor to absorb the extra four bytes, so it is copied by
        // plain assignment and nothing past the n-th vector is written.
        if (i + 1 < n)
        {
            StoreOverNext(out.position + i, record, offsetof(ScriptParticle, position));
            StoreOverNext(out.velocity + i, record, offsetof(ScriptParticle, velocity));
            StoreOverNext(out.moduleVelocity + i, record, offsetof(ScriptParticle, moduleVelocity));
            StoreOverNext(out.rotationAxis + i, record, offsetof(ScriptParticle, rotationAxis));
        }
        else
        {
            out.position[i] = record.position;
            out.velocity[i] = record.velocity;
            out.moduleVelocity[i] = record.moduleVelocity;
            out.rotationAxis[i] = record.rotationAxis;
        }
        out.rotation[i] = record.rotation;
        out.size[i] = record.size;
        // A NaN size fails the comparison and leaves the largest size unchanged.
        largestSize = record.size > largestSize ? record.size : largestSize;
        out.color[i] = record.color;
        out.seed[i] = record.seed;
        const float cut = LifetimeWithinStart(record.lifetime, record.startLifetime);
        out.lifetime[i] = cut;
        // Starts at 0 and only goes down, so it ends below 0 exactly when some copied lifetime is
        // negative; a lifetime of 0 still counts as alive.
        smallestLifetime = cut < smallestLifetime ? cut : smallestLifetime;
        out.startLifetime[i] = record.startLifetime;
        out.accumulator0[i] = record.birthAccumulator[0];
        out.accumulator1[i] = record.birthAccumulator[1];
        // Only a lifetime that was cut is written back, so that records already within their
        // start lifetime are read and never dirtied.
        if (kWriteBack && cut != record.lifetime)
            cutRecords[i].lifetime = cut;
    }
    return ParticleArrays::RecordCopy{largestSize, smallestLifetime < 0.0f};
}
}

ParticleArrays::RecordCopy ParticleArrays::copyFromRecords(const ScriptParticle* records, size_t n, float largestSize,
                                                           ScriptParticle* cutRecords)
{
    // The channels' storage is read once: stores through one channel could otherwise alias the
    // arrays' own pointers and force a reload of every channel per particle.
    const RecordChannels out{position.data(),      velocity.data(),      moduleVelocity.data(),     rotationAxis.data(),
                             rotation.data(),      size.data(),          color.data(),              seed.data(),
                             lifetime.data(),      startLifetime.data(), birthAccumulator[0].data(), birthAccumulator[1].data()};
    // The choice is made once for the whole copy. The arrays are not resized here, so each must
    // already hold n elements, the rotation axis and both accumulators included, because the loop
    // writes them without asking whether they are in use.
    const RecordCopy copy = cutRecords != nullptr ? CopyRecords<true>(out, records, n, largestSize, cutRecords)
                                                  : CopyRecords<false>(out, records, n, largestSize, nullptr);
    // A pass of its own, so that the main loop carries no test for the one channel that may be
    // absent.
    if (m_UsesAngularVelocity)
    {
        float* const outAngularVelocity = angularVelocity.data();
        for (size_t i = 0; i < n; ++i)
            outAngularVelocity[i] = records[i].angularVelocity;
    }
    return copy;
}

void ParticleArrays::copyToRecords(ScriptParticle* records, size_t n) const
{
    for (size_t i = 0; i < n; ++i)
    {
        ScriptParticle& record = records[i];
        record.position = position[i];
        record.velocity = velocity[i];
        record.moduleVelocity = moduleVelocity[i];
        // Read without a test, as are both accumulators below, so these arrays must be enabled
        // before the call.
        record.rotationAxis = rotationAxis[i];
        record.rotation = rotation[i];
        // The array may be empty or of stale length while unused, so the record gets 0 instead.
        record.angularVelocity = m_UsesAngularVelocity ? angularVelocity[i] : 0.0f;
        record.size = size[i];
        record.color = color[i];
        record.seed = seed[i];
        record.lifetime = lifetime[i];
        record.startLifetime = startLifetime[i];
        record.birthAccumulator[0] = birthAccumulator[0][i];
        record.birthAccumulator[1] = birthAccumulator[1][i];
    }
}

void ParticleArrays::moveParticle(size_t dst, size_t src)
{
    forEachPresentArray([dst, src](auto& array) { MoveElement(array, dst, src); });
}

void ParticleArrays::removeParticle(size_t i)
{
    // Needs at least one particle, since count() is unsigned and 0 - 1 would wrap. Removing slot 1
    // of 5 puts particle 4 there and leaves 4, so a loop going forward has to look at slot 1
    // again. When i is the last slot, the move is onto itself and only the shrink matters.
    const size_t last = count() - 1;
    moveParticle(i, last);
    resize(last);
}

void ParticleArrays::swapParticles(size_t i, size_t j)
{
    forEachPresentArray([i, j](auto& array) { SwapElements(array, i, j); });
}

void ParticleArrays::appendFrom(const ParticleArrays& other, size_t start, bool withRotationAxis, bool withAccumulators)
{
    // This set must already hold start + n particles. With 10 particles here and 3 in other, the
    // caller resizes to 13 and passes start 10.
    const size_t n = other.count();
    for (size_t k = 0; k < n; ++k)
    {
        const size_t i = start + k;
        position[i] = other.position[k];
        velocity[i] = other.velocity[k];
        moduleVelocity[i] = other.moduleVelocity[k];
        rotation[i] = other.rotation[k];
        // Decided by this set's flag alone, so other must have its angular velocities whenever
        // this set uses them.
        if (m_UsesAngularVelocity)
            angularVelocity[i] = other.angularVelocity[k];
        size[i] = other.size[k];
        color[i] = other.color[k];
        seed[i] = other.seed[k];
        lifetime[i] = other.lifetime[k];
        startLifetime[i] = other.startLifetime[k];
        if (withRotationAxis)
            rotationAxis[i] = other.rotationAxis[k];
        if (withAccumulators)
        {
            // The count is this set's, so other needs at least as many accumulators in use.
            for (int a = 0; a < m_BirthAccumulatorCount; ++a)
                birthAccumulator[a][i] = other.birthAccumulator[a][k];
        }
    }
}

void ParticleArrays::bindExternal(void* block, size_t n)
{
    // The flags and the accumulator count decide which runs exist and so where later ones begin;
    // they must be set before binding and match the layout of the block. With everything enabled a
    // particle takes 36 bytes for three vectors, 28 for seven single words, 12 for the axis and 8
    // for the accumulators, 84 in all. The rotation axis comes after the start lifetime here,
    // unlike in forEachPresentArray.
    uint8_t* cursor = static_cast<uint8_t*>(block);
    BindRun(position, cursor, n);
    BindRun(velocity, cursor, n);
    BindRun(moduleVelocity, cursor, n);
    BindRun(rotation, cursor, n);
    if (m_UsesAngularVelocity)
        BindRun(angularVelocity, cursor, n);
    BindRun(size, cursor, n);
    BindRun(color, cursor, n);
    BindRun(seed, cursor, n);
    BindRun(lifetime, cursor, n);
    BindRun(startLifetime, cursor, n);
    if (m_UsesRotationAxis)
        BindRun(rotationAxis, cursor, n);
    for (int k = 0; k < m_BirthAccumulatorCount; ++k)
        BindRun(birthAccumulator[k], cursor, n);
}

void ParticleArrays::addCollisionEvent(const ParticleCollisionEvent& event)
{
    // The recording flag is not consulted here; whether to record is decided by the caller.
    m_Events[m_CurrentBuffer].push_back(event);
}

void ParticleArrays::swapCollisionBuffers()
{
    // If buffer 0 was being filled, buffer 1 becomes current and is emptied, and buffer 0 becomes
    // readable. A reference obtained from readableEvents before the swap then names the emptied
    // buffer.
    m_CurrentBuffer = (m_CurrentBuffer + 1) % 2;
    m_Events[m_CurrentBuffer].clear_dealloc();
}

void ParticleArrays::sortCurrentEvents()
{
    // Runs before the swap, while the events are still in the current buffer. Sorting puts the
    // events of one receiver side by side, which getEventsFor relies on when it reads a single
    // run; events of the same receiver may end up in any order.
    dynamic_array<ParticleCollisionEvent>& events = m_Events[m_CurrentBuffer];
    std::sort(events.begin(), events.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.receiverInstanceID < b.receiverInstanceID;
    });
}

size_t ParticleArrays::getEventsFor(int gameObjectInstanceID, ScriptCollisionEvent* out, size_t max) const
{
    // 0 is also what ReceiverGameObjectID returns for a receiver that is gone, so without this
    // test a query for 0 would match those events.
    if (gameObjectInstanceID == 0)
        return 0;
    const dynamic_array<ParticleCollisionEvent>& events = readableEvents();
    // A linear search, because the events are ordered by receiver and not by game object; each
    // receiver is looked up at the time of the call.
    size_t first = 0;
    while (first < events.size() && ReceiverGameObjectID(events[first].receiverInstanceID) != gameObjectInstanceID)
        ++first;
    size_t copied = 0;
    for (size_t i = first; i < events.size() && copied < max; ++i)
    {
        const ParticleCollisionEvent& event = events[i];
        // The run ends at the first event of another game object, or of a receiver that no longer
        // exists.
        if (ReceiverGameObjectID(event.receiverInstanceID) != gameObjectInstanceID)
            break;
        out[copied++] = {event.intersection, event.normal, event.velocity, event.colliderInstanceID};
    }
    return copied;
}

void ParticleRenderData::Swap(size_t i, size_t j)
{
    // Colour and size must both be set; only the sheet frames may be null.
    std::swap(color[i], color[j]);
    std::swap(size[i], size[j]);
    if (sheetFrame != nullptr)
        std::swap(sheetFrame[i], sheetFrame[j]);
}

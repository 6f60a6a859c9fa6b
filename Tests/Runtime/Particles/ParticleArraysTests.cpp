/*
 * Checks the store that keeps each particle attribute in an array of its own, where one index
 * means the same particle in all of them. The tests cover removal, optional arrays, copying to and
 * from script records, binding to an outside block of memory, and collision events. Optional
 * arrays must be enabled before the store is sized, filled or bound, because they decide what is
 * allocated and laid out. Collision events go through two buffers: they are added to one and can
 * be read only after a swap.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "ParticleTestSupport.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
// n particles whose seeds and sizes tell them apart.
void Fill(ParticleArrays& particles, size_t n)
{
    particles.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        particles.position[i] = Vector3f(static_cast<float>(i), 0, 0);
        particles.velocity[i] = particles.moduleVelocity[i] = Vector3f::zero;
        particles.rotation[i] = 0;
        particles.size[i] = static_cast<float>(i) + 0.5f;
        particles.color[i] = ColorRGBA32(1, 2, 3, 4);
        // Size and seed are tied together, seed - 100 + 0.5 being the size, so a test can tell
        // whether both arrays moved the same particle.
        particles.seed[i] = static_cast<uint32_t>(100 + i);
        particles.lifetime[i] = particles.startLifetime[i] = 1;
    }
}

// Removal does not shift the later particles, so their order is not kept: taking slot 1 out of
// five puts seed 104 there. Code that removes while walking upwards has to look at the same slot
// again. Removing the last or the only particle just shortens the arrays.
TEST(ParticleArrays, RemovingAParticleMovesTheLastOneIntoItsSlot)
{
    const struct
    {
        size_t count;
        size_t removed;
        std::vector<uint32_t> seeds;
    } cases[] = {{5, 1, {100, 104, 102, 103}}, {5, 4, {100, 101, 102, 103}}, {1, 0, {}}};
    for (const auto& c : cases)
    {
        ParticleArrays particles;
        Fill(particles, c.count);
        particles.removeParticle(c.removed);
        ASSERT_EQ(c.seeds.size(), particles.count());
        for (size_t i = 0; i < particles.count(); ++i)
        {
            EXPECT_EQ(c.seeds[i], particles.seed[i]) << c.count << " remove " << c.removed << " slot " << i;
            // The size must still belong to the seed in this slot, which fails if one array is
            // left out of the move.
            EXPECT_EQ(static_cast<float>(c.seeds[i] - 100) + 0.5f, particles.size[i]);
        }
    }
}

TEST(ParticleArrays, EnablingTheRotationAxisGivesEveryParticleTheUpAxis)
{
    ParticleArrays particles;
    Fill(particles, 3);
    particles.setUsesRotationAxis();
    particles.resize(4);
    // The slot added by resize gets an axis other than up, so that the next call has something to
    // overwrite.
    particles.rotationAxis[3] = Vector3f(1, 0, 0);
    // Calling this on a store that already has the axis resets every particle, so it must not be
    // repeated once axes carry real values.
    particles.setUsesRotationAxis();
    ASSERT_EQ(4u, particles.rotationAxis.size());
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Vector3f(0, 1, 0), particles.rotationAxis[i]) << i;
}

TEST(ParticleArrays, BirthAccumulatorsStartAtZeroWhenEnabledAgain)
{
    ParticleArrays particles;
    Fill(particles, 3);
    particles.setBirthAccumulatorCount(2);
    for (int k = 0; k < 2; ++k)
    {
        ASSERT_EQ(3u, particles.birthAccumulator[k].size());
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(0.0f, particles.birthAccumulator[k][i]);
            // A value other than zero is left behind, so that stale memory would show after the
            // arrays are switched off and on again.
            particles.birthAccumulator[k][i] = 7.0f;
        }
    }
    particles.setBirthAccumulatorCount(0);
    particles.setBirthAccumulatorCount(2);
    for (int k = 0; k < 2; ++k)
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(0.0f, particles.birthAccumulator[k][i]);
}

TEST(ParticleArrays, OptionalArraysFollowTheCountOnlyWhileEnabled)
{
    ParticleArrays particles;
    Fill(particles, 2);
    particles.setUsesAngularVelocity();
    // A count of 1 enables index 0 only; the array at index 1 stays empty and must not be indexed.
    particles.setBirthAccumulatorCount(1);
    particles.resize(6);
    EXPECT_EQ(6u, particles.angularVelocity.size());
    EXPECT_EQ(6u, particles.birthAccumulator[0].size());
    EXPECT_EQ(0u, particles.birthAccumulator[1].size());
    EXPECT_EQ(0u, particles.rotationAxis.size());
}

TEST(ParticleArrays, ScriptRecordsCarryEveryAttributeButAppendingDropsTheModuleVelocity)
{
    // Clearing both records first gives the byte comparison below a defined start, so a difference
    // there means that a field was not carried over.
    ScriptParticle record = {};
    record.position = Vector3f(1, 2, 3);
    record.velocity = Vector3f(4, 5, 6);
    record.moduleVelocity = Vector3f(7, 8, 9);
    record.rotationAxis = Vector3f(1, 0, 0);
    record.rotation = 0.5f;
    record.angularVelocity = 2.0f;
    record.size = 3.0f;
    record.color = ColorRGBA32(9, 8, 7, 6);
    record.seed = 0xDEADBEEF;
    record.lifetime = 1.5f;
    record.startLifetime = 2.5f;
    record.birthAccumulator[0] = 0.25f;
    record.birthAccumulator[1] = 0.75f;

    ParticleArrays copied;
    copied.setUsesRotationAxis();
    copied.setUsesAngularVelocity();
    copied.setBirthAccumulatorCount(2);
    // Copying fills slots that exist already, so the options are set and the store is sized first.
    copied.resize(1);
    copied.copyFromRecords(&record, 1);
    ScriptParticle back = {};
    copied.copyToRecords(&back, 1);
    // The lifetime 1.5 is below the start lifetime 2.5, so nothing is cut and the records must
    // agree bit for bit.
    EXPECT_EQ(0, std::memcmp(&record, &back, sizeof(record)));

    ParticleArrays appended;
    appended.setBirthAccumulatorCount(2);
    // Appending treats the record as a newborn particle: its module velocity and birth
    // accumulators start at zero even though the record holds 7, 8, 9 and 0.25.
    appended.appendParticle(record);
    ASSERT_EQ(1u, appended.count());
    EXPECT_EQ(Vector3f::zero, appended.moduleVelocity[0]);
    EXPECT_EQ(0.0f, appended.birthAccumulator[0][0]);
    EXPECT_EQ(0xDEADBEEFu, appended.seed[0]);
    EXPECT_EQ(1.5f, appended.lifetime[0]);
}

// Neighbouring records of distinct values: each particle's vectors stay its own, the last one's
// included, and a lifetime beyond its start lifetime is cut in the arrays and in the records.
TEST(ParticleArrays, RunsOfRecordsCopyInAndOutUnchangedButForCutLifetimes)
{
    // With one record there is only a last one, with two there is one neighbour, and seven is not
    // a multiple of four.
    for (const size_t count : {size_t(1), size_t(2), size_t(7)})
    {
        std::vector<ScriptParticle> records(count);
        for (size_t i = 0; i < count; ++i)
        {
            // Each record has its own hundred and each field its own offset, so a value that lands
            // in the wrong particle or component is noticed.
            const float base = 100.0f * float(i + 1);
            ScriptParticle& record = records[i];
            record.position = Vector3f(base + 1, base + 2, base + 3);
            record.velocity = Vector3f(base + 4, base + 5, base + 6);
            record.moduleVelocity = Vector3f(base + 7, base + 8, base + 9);
            record.rotationAxis = Vector3f(base + 10, base + 11, base + 12);
            record.rotation = base + 13;
            record.angularVelocity = base + 14;
            record.size = base + 15;
            record.color = ColorRGBA32(uint8_t(i), 2, 3, 4);
            record.seed = uint32_t(i) * 7u;
            // Records at odd indices have 9 left of a start lifetime of 5 and must be cut to 5;
            // the others keep 1.
            record.lifetime = i % 2 == 0 ? 1.0f : 9.0f;
            record.startLifetime = 5.0f;
            record.birthAccumulator[0] = base + 16;
            record.birthAccumulator[1] = base + 17;
        }
        std::vector<ScriptParticle> expected = records;
        for (ScriptParticle& record : expected)
            record.lifetime = record.lifetime > record.startLifetime ? record.startLifetime : record.lifetime;

        ParticleArrays copied;
        copied.setUsesRotationAxis();
        copied.setUsesAngularVelocity();
        copied.setBirthAccumulatorCount(2);
        copied.resize(count);
        // The source is also passed as the place to write the cut lifetimes back to. Sizes grow
        // with the index, so the largest is the last record's: 715 for seven records.
        EXPECT_EQ(100.0f * float(count) + 15.0f, copied.copyFromRecords(records.data(), count, 0.0f, records.data()).largestSize);
        std::vector<ScriptParticle> back(count);
        copied.copyToRecords(back.data(), count);
        EXPECT_EQ(0, std::memcmp(expected.data(), back.data(), count * sizeof(ScriptParticle))) << count;
        // The source records must have changed in their cut lifetimes and nowhere else.
        EXPECT_EQ(0, std::memcmp(expected.data(), records.data(), count * sizeof(ScriptParticle))) << count;
    }
}

TEST(ParticleArrays, AnExternalBlockHoldsTheRunsInOrder)
{
    ParticleArrays particles;
    particles.setUsesAngularVelocity();
    particles.setBirthAccumulatorCount(1);
    // 84 bytes hold a particle with all optional attributes. This store has no rotation axis and
    // one accumulator, so it uses 68 bytes for each particle, 136 of the 168.
    alignas(16) uint8_t block[84 * 2] = {};
    // The options must be settled by now: a disabled array takes no room, so enabling one later
    // would shift all runs behind it.
    particles.bindExternal(block, 2);
    const uint8_t* const base = block;
    EXPECT_EQ(base, reinterpret_cast<const uint8_t*>(particles.position.data()));
    EXPECT_EQ(base + 24, reinterpret_cast<const uint8_t*>(particles.velocity.data()));
    EXPECT_EQ(base + 48, reinterpret_cast<const uint8_t*>(particles.moduleVelocity.data()));
    // Three runs of two 12-byte vectors end at 72. Rotation follows at once, because the disabled
    // rotation axis leaves no gap.
    EXPECT_EQ(base + 72, reinterpret_cast<const uint8_t*>(particles.rotation.data()));
    EXPECT_EQ(base + 80, reinterpret_cast<const uint8_t*>(particles.angularVelocity.data()));
    EXPECT_EQ(base + 88, reinterpret_cast<const uint8_t*>(particles.size.data()));
    EXPECT_EQ(base + 120, reinterpret_cast<const uint8_t*>(particles.startLifetime.data()));
    EXPECT_EQ(base + 128, reinterpret_cast<const uint8_t*>(particles.birthAccumulator[0].data()));
    EXPECT_EQ(2u, particles.count());
}

// Builds on the particle system fixture because looking up events by game object needs real
// components with instance IDs.
class ParticleCollisionEventTest : public ParticleTests::ParticleSystemTest
{
protected:
    static ParticleCollisionEvent Event(int collider, int receiver)
    {
        return {Vector3f(1, 2, 3), Vector3f(0, 1, 0), Vector3f(0, -1, 0), collider, receiver};
    }
};

TEST_F(ParticleCollisionEventTest, EventsAreReadableOnlyAfterTheSwapAndForOneFrame)
{
    ParticleArrays particles;
    particles.setRecordsCollisionEvents(true);
    particles.addCollisionEvent(Event(1, 2));
    particles.addCollisionEvent(Event(3, 4));
    EXPECT_EQ(0u, particles.readableEventCount());
    particles.swapCollisionBuffers();
    EXPECT_EQ(2u, particles.readableEventCount());
    // The second swap brings up the buffer that received nothing, so the events of the frame
    // before are gone.
    particles.swapCollisionBuffers();
    EXPECT_EQ(0u, particles.readableEventCount());
}

TEST_F(ParticleCollisionEventTest, EventsForAGameObjectAreItsRunOfReceiversAndNeverMoreThanAsked)
{
    ParticleSystem& a = NewSystem("A");
    ParticleSystem& b = NewSystem("B");
    ParticleArrays particles;
    particles.setRecordsCollisionEvents(true);
    // B's event comes first and A's three follow, so the lookup has to find a run for each
    // receiver whatever the order of adding.
    particles.addCollisionEvent(Event(10, b.GetInstanceID()));
    particles.addCollisionEvent(Event(11, a.GetInstanceID()));
    particles.addCollisionEvent(Event(12, a.GetInstanceID()));
    particles.addCollisionEvent(Event(13, a.GetInstanceID()));
    // Sorting works on the buffer being filled, so it has to happen before the swap. It brings the
    // events of one receiver together, which lets the lookup return them as one run.
    particles.sortCurrentEvents();
    particles.swapCollisionBuffers();

    ScriptCollisionEvent out[4] = {};
    // Events store the ID of the receiving component, but the lookup takes the ID of its game
    // object.
    const int aObject = a.GetGameObjectInstanceID();
    // Three events match, but the result stops at the capacity given, so two are written.
    EXPECT_EQ(2u, particles.getEventsFor(aObject, out, 2));
    EXPECT_EQ(3u, particles.getEventsFor(aObject, out, 4));
    EXPECT_EQ(Vector3f(1, 2, 3), out[0].intersection);
    EXPECT_EQ(1u, particles.getEventsFor(b.GetGameObjectInstanceID(), out, 4));
    EXPECT_EQ(10, out[0].colliderInstanceID);
    EXPECT_EQ(0u, particles.getEventsFor(a.GetInstanceID(), out, 4)) << "a component is no game object";
    EXPECT_EQ(0u, particles.getEventsFor(0, out, 4));
}

TEST(ParticleArrays, ClearingEventRecordingFreesBothBuffers)
{
    ParticleArrays particles;
    particles.setRecordsCollisionEvents(true);
    particles.addCollisionEvent({});
    particles.swapCollisionBuffers();
    // Now each buffer holds one event: one readable and one waiting. Switching recording off must
    // empty both, or the waiting one would appear after the next swap.
    particles.addCollisionEvent({});
    particles.setRecordsCollisionEvents(false);
    EXPECT_EQ(0u, particles.readableEventCount());
    particles.swapCollisionBuffers();
    EXPECT_EQ(0u, particles.readableEventCount());
}

TEST(ParticleArrays, TheNormalizedAgeOfAParticleWithoutLifetimeIsOne)
{
    ParticleArrays particles;
    Fill(particles, 3);
    particles.startLifetime[0] = 4.0f;
    particles.lifetime[0] = 1.0f;
    particles.startLifetime[1] = 0.0f;
    particles.lifetime[1] = 0.0f;
    // Its lifetime is still 1 from Fill, so the plain formula 1 - lifetime / startLifetime would
    // give 1 - 1 / -1 = 2. The second particle would divide 0 by 0. Both must come out as 1, while
    // the first gives 1 - 1 / 4 = 0.75.
    particles.startLifetime[2] = -1.0f;
    EXPECT_EQ(0.75f, NormalizedAge(particles, 0));
    EXPECT_EQ(1.0f, NormalizedAge(particles, 1));
    EXPECT_EQ(1.0f, NormalizedAge(particles, 2));
}
}

// Death is judged after the lifetime has been cut to the start lifetime, and only a value below
// zero counts. Lifetime 1 with start lifetime -0.5 is cut to -0.5 and is dead; exactly 0 is not.
TEST(ParticleArrays, ACopyFromRecordsTellsWhetherOneOfThemIsDead)
{
    struct Case
    {
        const char* what;
        float lifetime;
        float startLifetime;
        bool dead;
    };
    // Comparisons with NaN are false: a NaN lifetime fails the test for being the smaller one and
    // gives way to the start lifetime, and if both are NaN the result is not below zero.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"alive", 1.0f, 2.0f, false},
        {"no life left is not dead", 0.0f, 2.0f, false},
        {"a negative lifetime", -1.0f, 2.0f, true},
        {"cut to a negative start lifetime", 1.0f, -0.5f, true},
        {"a NaN lifetime takes the start lifetime", nan, 2.0f, false},
        {"NaN both", nan, nan, false},
    };
    for (const Case& test : cases)
    {
        std::vector<ScriptParticle> records(3, ScriptParticle{});
        for (ScriptParticle& record : records)
            record.lifetime = record.startLifetime = 5.0f;
        // The record under test sits between two living ones, so the flag has to come from it
        // alone and must survive the record after it.
        records[1].lifetime = test.lifetime;
        records[1].startLifetime = test.startLifetime;
        ParticleArrays copied;
        copied.setUsesRotationAxis();
        copied.setBirthAccumulatorCount(2);
        copied.resize(records.size());
        EXPECT_EQ(test.dead, copied.copyFromRecords(records.data(), records.size()).anyDead) << test.what;
    }
}

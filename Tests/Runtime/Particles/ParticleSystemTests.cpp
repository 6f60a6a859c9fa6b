/*
 * Checks the particle system as a component: its stored form, its playback states, its place in
 * the driver's update list, and the calls scripts make. The storage tests write a system to bytes
 * and read them into a second one, where values out of range must arrive corrected. The playback
 * tests move a system through Play, Pause, Stop and Clear, running frames between the calls to see
 * which states still advance. Update list tests compare sizes before and after, since other
 * systems may be listed as well. The last tests cover the renderer that comes with a new system.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "ParticleTestSupport.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/Modules/EmissionModule.h"
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/System/ParticleSystemDriver.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
using ParticleTests::MakeRecord;

class ParticleComponentTest : public ParticleTests::ParticleSystemTest
{
protected:
    // The system after its settings went through a write and a read.
    ParticleSystem& RoundTrip(ParticleSystem& system)
    {
        // The result is a second system, so a test compares what was read and not the values it
        // set on the first.
        const std::vector<uint8_t> bytes = WriteObject(system);
        ParticleSystem& read = NewSystem("Read");
        ReadObject(read, bytes);
        return read;
    }
};

// The length is kept between 0.1 and 100000, and delay and speed at zero or more. NaN ends up at
// the lower limit of its field. Comparisons with NaN are false, so a clamp has to be written such
// that this case still picks the limit.
TEST_F(ParticleComponentTest, SettingsDefaultAndAreKeptInRangeByTransfer)
{
    ParticleSystem& system = NewSystem();
    const ParticleSystemSettings& defaults = system.GetSettings();
    EXPECT_EQ(5.0f, defaults.lengthInSec);
    EXPECT_EQ(0.0f, defaults.startDelay);
    EXPECT_EQ(1.0f, defaults.speed);
    EXPECT_EQ(0u, defaults.randomSeed);
    EXPECT_TRUE(defaults.looping);
    EXPECT_FALSE(defaults.prewarm);
    EXPECT_TRUE(defaults.playOnAwake);
    EXPECT_TRUE(defaults.moveWithTransform);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float length, delay, speed;
        float expectedLength, expectedDelay, expectedSpeed;
    } cases[] = {
        {5.0f, 0.5f, 2.0f, 5.0f, 0.5f, 2.0f},
        {0.01f, -1.0f, -2.0f, 0.1f, 0.0f, 0.0f},
        {200000.0f, nan, nan, 100000.0f, 0.0f, 0.0f},
        {nan, 3.0f, 0.0f, 0.1f, 3.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        ParticleSystem& source = NewSystem();
        source.GetSettings().lengthInSec = c.length;
        source.GetSettings().startDelay = c.delay;
        source.GetSettings().speed = c.speed;
        const ParticleSystemSettings& read = RoundTrip(source).GetSettings();
        EXPECT_EQ(c.expectedLength, read.lengthInSec) << c.length;
        EXPECT_EQ(c.expectedDelay, read.startDelay) << c.delay;
        EXPECT_EQ(c.expectedSpeed, read.speed) << c.speed;
    }
}

// After the game object come eight settings and then the sixteen modules. Names and order are both
// compared, so adding, renaming or moving a field fails here and shows that the stored form has
// changed.
TEST_F(ParticleComponentTest, TheSerializedFormHoldsTheSettingsThenSixteenModules)
{
    ParticleSystem& system = NewSystem();
    TypeTree tree;
    BuildObjectTypeTree(system, tree);
    EXPECT_EQ("ParticleSystem", std::string(tree.m_Type.c_str()));
    EXPECT_EQ(ChildNames(tree),
              (std::vector<std::string>{"m_GameObject", "lengthInSec", "startDelay", "speed", "randomSeed", "looping", "prewarm",
                                        "playOnAwake", "moveWithTransform", "InitialModule", "ShapeModule", "EmissionModule",
                                        "SizeModule", "RotationModule", "ColorModule", "UVModule", "VelocityModule", "ForceModule",
                                        "ExternalForcesModule", "ClampVelocityModule", "SizeBySpeedModule", "RotationBySpeedModule",
                                        "ColorBySpeedModule", "CollisionModule", "SubModule"}));
    // Paths go down through nested fields by dots. One or a few fields per module are enough to
    // pin the type names used for curves, gradients, references and the small integer counts.
    EXPECT_TRUE(HasTypes(tree, {{"InitialModule", "InitialModule"},
                                {"InitialModule.startLifetime", "MinMaxCurve"},
                                {"InitialModule.startLifetime.maxCurve.m_Curve.Array.data", "Keyframe"},
                                {"InitialModule.startColor", "MinMaxGradient"},
                                {"InitialModule.startColor.maxGradient", "GradientNEW"},
                                {"InitialModule.startColor.minColor", "ColorRGBA"},
                                {"InitialModule.maxNumParticles", "int"},
                                {"ShapeModule.m_Mesh", "PPtr<Mesh>"},
                                {"EmissionModule.cnt0", "UInt16"},
                                {"EmissionModule.m_BurstCount", "UInt8"},
                                {"SizeBySpeedModule.range", "Vector2f"},
                                {"CollisionModule.plane5", "PPtr<Transform>"},
                                {"CollisionModule.collidesWith", "BitField"},
                                {"SubModule.subEmitterDeath1", "PPtr<ParticleSystem>"}}));
    EXPECT_EQ(2, TypeTree::FindByPath(tree, "ShapeModule")->m_Version);
    // Only this one bit is compared, so the other flags of the field are free to change.
    EXPECT_EQ(0x200000u, TypeTree::FindByPath(tree, "ColorBySpeedModule.range")->m_MetaFlags & 0x200000u);
}

TEST_F(ParticleComponentTest, TheByteFormRoundTripsAndTheInitialModuleIsAlwaysOn)
{
    ParticleSystem& system = NewSystem();
    // Switched off on purpose: the module must still come back enabled.
    system.GetInitialModule().SetEnabled(false);
    system.GetEmissionModule().rate.SetScalar(12.0f);
    system.GetEmissionModule().m_BurstCount = 2;
    system.GetEmissionModule().burstTimes[1] = 0.5f;
    system.GetCollisionModule().SetEnabled(true);
    system.GetSettings().randomSeed = 77;
    const std::vector<uint8_t> bytes = WriteObject(system);
    ParticleSystem& read = NewSystem("Read");
    ReadObject(read, bytes);
    EXPECT_TRUE(read.GetInitialModule().GetEnabled());
    EXPECT_EQ(12.0f, read.GetEmissionModule().rate.GetScalar());
    EXPECT_EQ(2, read.GetEmissionModule().GetBurstCount());
    EXPECT_EQ(0.5f, read.GetEmissionModule().burstTimes[1]);
    EXPECT_TRUE(read.GetCollisionModule().GetEnabled());
    EXPECT_EQ(77u, read.GetSettings().randomSeed);
    // Writing what was read gives the same bytes, so reading loses nothing that is stored. It also
    // shows that the first write did not carry the initial module as disabled, since the enabled
    // copy would then have written something different.
    EXPECT_EQ(bytes, WriteObject(read));
}

// An empty range would leave a zero width to divide by when a speed is mapped into it. The size
// and colour modules lower the minimum, 5 to 4.999, while the rotation module raises the maximum,
// 5 to 5.001, so the three cannot share one expectation.
TEST_F(ParticleComponentTest, ByTheSpeedRangesAreKeptApartAfterTransfer)
{
    ParticleSystem& system = NewSystem();
    system.GetSizeBySpeedModule().range = Vector2f(5, 5);
    system.GetColorBySpeedModule().range = Vector2f(5, 5);
    system.GetRotationBySpeedModule().range = Vector2f(5, 5);
    ParticleSystem& read = RoundTrip(system);
    EXPECT_EQ(5.0f - 0.001f, read.GetSizeBySpeedModule().range.x);
    EXPECT_EQ(5.0f, read.GetSizeBySpeedModule().range.y);
    EXPECT_EQ(5.0f - 0.001f, read.GetColorBySpeedModule().range.x);
    EXPECT_EQ(5.0f, read.GetRotationBySpeedModule().range.x);
    EXPECT_EQ(5.0f + 0.001f, read.GetRotationBySpeedModule().range.y);
}

// Each field gets a value outside its range, and the expectations below give the limit it is
// brought to. Reading is where this matters, because stored data can hold values that no setter
// would have passed.
TEST_F(ParticleComponentTest, ModuleSettingsAreKeptInRangeByTransfer)
{
    ParticleSystem& system = NewSystem();
    system.GetInitialModule().startLifetime.SetScalar(0.0f);
    system.GetInitialModule().startSize.SetScalar(-1.0f);
    system.GetInitialModule().maxNumParticles = -5;
    system.GetEmissionModule().rate.SetScalar(-3.0f);
    // Larger than the burst arrays. A count taken as stored would let a loop over the bursts run
    // past their end.
    system.GetEmissionModule().m_BurstCount = 9;
    system.GetEmissionModule().burstTimes[3] = -2.0f;
    system.GetShapeModule().radius = 0.0f;
    system.GetShapeModule().angle = 120.0f;
    system.GetUVModule().cycles = 2.7f;
    system.GetUVModule().tilesY = 0;
    system.GetUVModule().rowIndex = 4;
    ParticleSystem& read = RoundTrip(system);
    EXPECT_EQ(0.05f, read.GetInitialModule().startLifetime.GetScalar());
    EXPECT_EQ(0.0f, read.GetInitialModule().startSize.GetScalar());
    EXPECT_EQ(0, read.GetInitialModule().maxNumParticles);
    EXPECT_EQ(0.0f, read.GetEmissionModule().rate.GetScalar());
    EXPECT_EQ(4, read.GetEmissionModule().GetBurstCount()) << "the arrays hold four bursts";
    EXPECT_EQ(0.0f, read.GetEmissionModule().burstTimes[3]);
    EXPECT_EQ(0.01f, read.GetShapeModule().radius);
    EXPECT_EQ(90.0f, read.GetShapeModule().angle);
    // Cycles are cut to a whole number, 2.7 to 2, not rounded to 3.
    EXPECT_EQ(2.0f, read.GetUVModule().cycles);
    EXPECT_EQ(1, read.GetUVModule().tilesY);
    // The row depends on the corrected tile count: tilesY went from 0 to 1, so row 0 is the only
    // one left and 4 is brought down to it.
    EXPECT_EQ(0, read.GetUVModule().rowIndex);
}

// Codes above the last enumerator usually become the last one, and negative codes become 0. The
// emission type differs: an unknown code such as 2 becomes 0 rather than the nearest valid value
// 1. Codes that are valid, such as shape type 7, must pass unchanged and without a warning.
TEST_F(ParticleComponentTest, StoredSettingCodesOutsideTheirEnumsAreReadAsValidValuesWithAWarning)
{
    // Each field is found in the bytes as the one place a second value changes; its code there is
    // then replaced by the stored one.
    const struct
    {
        const char* field;  // as the warning names it
        // Sets the field to something other than its default, and touches nothing else, so that
        // the first differing byte belongs to this field.
        void (*mark)(ParticleSystem&);
        // Reads the same field back as a number; it serves both for the marked system and for the
        // one read from the changed bytes.
        int32_t (*code)(const ParticleSystem&);
        int32_t stored;
        int32_t expected;
    } cases[] = {
        {"ShapeModule.type", [](ParticleSystem& s) { s.GetShapeModule().type = ShapeModule::Type::kBox; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetShapeModule().type); }, 7, 7},
        {"ShapeModule.type", [](ParticleSystem& s) { s.GetShapeModule().type = ShapeModule::Type::kBox; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetShapeModule().type); }, 10, 9},
        {"ShapeModule.type", [](ParticleSystem& s) { s.GetShapeModule().type = ShapeModule::Type::kBox; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetShapeModule().type); }, -1, 0},
        {"ShapeModule.placementMode", [](ParticleSystem& s) { s.GetShapeModule().placementMode = ShapeModule::PlacementMode::kEdge; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetShapeModule().placementMode); }, 3, 2},
        {"ShapeModule.placementMode", [](ParticleSystem& s) { s.GetShapeModule().placementMode = ShapeModule::PlacementMode::kEdge; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetShapeModule().placementMode); },
         std::numeric_limits<int32_t>::min(), 0},
        {"UVModule.animationType", [](ParticleSystem& s) { s.GetUVModule().animationType = UVModule::AnimationType::kSingleRow; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetUVModule().animationType); }, 2, 1},
        {"UVModule.animationType", [](ParticleSystem& s) { s.GetUVModule().animationType = UVModule::AnimationType::kSingleRow; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetUVModule().animationType); }, -7, 0},
        {"EmissionModule.m_Type", [](ParticleSystem& s) { s.GetEmissionModule().m_Type = EmissionModule::Type::kDistance; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetEmissionModule().m_Type); }, 1, 1},
        {"EmissionModule.m_Type", [](ParticleSystem& s) { s.GetEmissionModule().m_Type = EmissionModule::Type::kDistance; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetEmissionModule().m_Type); }, 2, 0},
        {"EmissionModule.m_Type", [](ParticleSystem& s) { s.GetEmissionModule().m_Type = EmissionModule::Type::kDistance; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetEmissionModule().m_Type); }, -1, 0},
        {"CollisionModule.type", [](ParticleSystem& s) { s.GetCollisionModule().type = CollisionModule::Type::kWorld; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetCollisionModule().type); }, 2, 1},
        {"CollisionModule.type", [](ParticleSystem& s) { s.GetCollisionModule().type = CollisionModule::Type::kWorld; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetCollisionModule().type); }, -3, 0},
        {"CollisionModule.quality", [](ParticleSystem& s) { s.GetCollisionModule().quality = CollisionModule::Quality::kLow; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetCollisionModule().quality); }, 2, 2},
        {"CollisionModule.quality", [](ParticleSystem& s) { s.GetCollisionModule().quality = CollisionModule::Quality::kLow; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetCollisionModule().quality); }, 3, 2},
        {"CollisionModule.quality", [](ParticleSystem& s) { s.GetCollisionModule().quality = CollisionModule::Quality::kLow; },
         [](const ParticleSystem& s) { return static_cast<int32_t>(s.GetCollisionModule().quality); }, -1, 0},
    };
    for (const auto& c : cases)
    {
        ParticleSystem& system = NewSystem();
        const std::vector<uint8_t> plain = WriteObject(system);
        c.mark(system);
        std::vector<uint8_t> bytes = WriteObject(system);
        // The byte by byte comparison only makes sense if the mark changed a value and not the
        // layout.
        ASSERT_EQ(plain.size(), bytes.size()) << c.field;
        size_t at = 0;
        while (at < bytes.size() && bytes[at] == plain[at])
            ++at;
        // Also catches a mark that changed nothing: the search would then stop at the end of the
        // bytes, where four more do not fit.
        ASSERT_LE(at + sizeof(int32_t), bytes.size()) << c.field;
        // Confirms that the place found is the start of the code. The marked codes fit in one
        // byte, so the difference shows in the low byte, which is stored first.
        ASSERT_EQ(c.code(system), static_cast<int32_t>(bytes[at])) << c.field << ": the code's low byte comes first";
        // Copied as bytes because the offset need not be aligned for an int32_t.
        std::memcpy(&bytes[at], &c.stored, sizeof(int32_t));

        // Created after both writes, so only messages from making and reading the second system
        // are counted.
        LogCapture capture;
        ParticleSystem& read = NewSystem("Read");
        ReadObject(read, bytes);
        EXPECT_EQ(c.expected, c.code(read)) << c.field << " stored as " << c.stored;
        const bool replaced = c.stored != c.expected;
        // The warning must name the field and the stored code exactly once when the code was
        // replaced. For a valid code the field must not be mentioned at all, which the next check
        // covers.
        EXPECT_EQ(replaced ? 1 : 0, capture.Count(std::string(c.field) + " stores " + std::to_string(c.stored))) << capture.Text();
        if (!replaced)
            EXPECT_EQ(0, capture.Count(c.field)) << capture.Text();
        // What was read writes the code in the same place.
        std::vector<uint8_t> rewritten = WriteObject(read);
        ASSERT_EQ(bytes.size(), rewritten.size()) << c.field;
        int32_t written = 0;
        // The offset found earlier still applies, since the sizes are equal and the fields before
        // this one hold the same values.
        std::memcpy(&written, &rewritten[at], sizeof(int32_t));
        EXPECT_EQ(c.expected, written) << c.field;
    }
}

// The system's own flag and the driver's list are two views of the same fact, so the list is
// searched as well instead of trusting the flag alone.
TEST_F(ParticleComponentTest, ANewSystemPlaysOnAwakeFromTheUpdateList)
{
    ParticleSystem& system = NewSystem();
    EXPECT_TRUE(system.IsPlaying());
    ASSERT_TRUE(system.IsInUpdateList());
    bool listed = false;
    for (size_t i = 0; i < GetParticleSystemDriver().GetUpdateListSize(); ++i)
        listed = listed || GetParticleSystemDriver().GetUpdateListEntry(i) == &system;
    EXPECT_TRUE(listed);
}

TEST_F(ParticleComponentTest, PlayOnAStoppedSystemWaitsTheStartDelayAndPlayingAgainRestartsTheClock)
{
    ParticleSystem& system = NewSystem();
    // A new system is already playing, so it is stopped before the delay is set for Play to pick
    // up.
    system.Stop();
    system.GetSettings().startDelay = 0.5f;
    system.GetEmissionModule().rate.SetScalar(10.0f);
    system.Play(true);
    EXPECT_EQ(0.5f, system.GetRuntime().delayRemaining);
    // The first frame of 0.5 is used up by the delay, and the second one moves the clock and
    // emits.
    Frame(system, 0.5f);
    Frame(system, 0.5f);
    EXPECT_GT(system.GetRuntime().time, 0.0f);
    const size_t count = system.GetParticles().count();
    ASSERT_GT(count, 0u);
    // Play on a running system sets the time back to zero but keeps the living particles, so
    // calling it twice is not the same as clearing and starting over.
    system.Play(true);
    EXPECT_EQ(0.0f, system.GetRuntime().time);
    EXPECT_EQ(count, system.GetParticles().count());
    EXPECT_EQ(0.5f, system.GetRuntime().delayRemaining) << "still stopped: the delay starts again";
}

// Unlike Play on a system that is already playing, Play after Pause keeps the time where it was.
// The pause takes the system off the update list, and Play has to put it back or it would never
// step again.
TEST_F(ParticleComponentTest, PauseThenPlayContinues)
{
    ParticleSystem& system = NewSystem();
    Frame(system, 0.5f);
    const float time = system.GetRuntime().time;
    system.Pause();
    EXPECT_TRUE(system.IsPaused());
    EXPECT_FALSE(system.IsInUpdateList());
    Frame(system, 0.5f);
    EXPECT_EQ(time, system.GetRuntime().time) << "a paused system does not step";
    system.Play(true);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(time, system.GetRuntime().time);
    EXPECT_TRUE(system.IsInUpdateList());
}

// Stop ends emission only. IsAlive stays true while particles remain, so an owner waiting to
// remove the effect has to ask IsAlive and not IsPlaying.
TEST_F(ParticleComponentTest, StopEndsEmissionWhileTheParticlesLive)
{
    ParticleSystem& system = NewSystem();
    system.GetEmissionModule().rate.SetScalar(10.0f);
    Frame(system, 0.5f);
    const size_t count = system.GetParticles().count();
    ASSERT_GT(count, 0u);
    system.Stop();
    EXPECT_TRUE(system.IsAlive());
    // Short enough that no particle dies, so an unchanged count shows that nothing was emitted
    // either.
    Frame(system, 0.25f);
    EXPECT_EQ(count, system.GetParticles().count());
    EXPECT_TRUE(system.IsAlive());
    // Long enough for the remaining particles to reach the end of their lifetime.
    Frame(system, 1.0f);
    EXPECT_EQ(0u, system.GetParticles().count());
}

// A paused system can be resumed, so it counts as alive even with a particle count of zero.
TEST_F(ParticleComponentTest, APausedSystemWithoutParticlesIsAlive)
{
    ParticleSystem& system = NewSystem();
    system.Pause();
    EXPECT_EQ(0u, system.GetParticles().count());
    EXPECT_TRUE(system.IsAlive());
}

// Clear removes the particles in both cases, but its effect on the list depends on the state. A
// playing system stays listed because it will emit again; a stopped one has nothing left to
// update.
TEST_F(ParticleComponentTest, ClearingAStoppedSystemTakesItOffTheUpdateList)
{
    ParticleSystem& playing = NewSystem();
    playing.GetEmissionModule().rate.SetScalar(10.0f);
    Frame(playing, 0.5f);
    playing.Clear(true);
    EXPECT_EQ(0u, playing.GetParticles().count());
    EXPECT_TRUE(playing.IsPlaying());
    EXPECT_TRUE(playing.IsInUpdateList());
    // The bounds are reset at once, without waiting for the next frame.
    EXPECT_EQ(Vector3f::zero, playing.GetRuntime().boundsMax);

    ParticleSystem& stopped = NewSystem();
    Frame(stopped, 0.5f);
    stopped.Stop();
    stopped.Clear(true);
    EXPECT_FALSE(stopped.IsPlaying());
    EXPECT_FALSE(stopped.IsInUpdateList());
    EXPECT_FALSE(stopped.IsAlive());
}

// Filling the gap with the last entry avoids shifting the rest, but it changes the order of the
// list and the place of the moved system. Code that walks the list must not rely on either staying
// the same across a removal.
TEST_F(ParticleComponentTest, LeavingTheUpdateListMovesTheLastSystemIntoTheSlot)
{
    ParticleSystem& a = NewSystem("A");
    ParticleSystem& b = NewSystem("B");
    ParticleSystem& c = NewSystem("C");
    const size_t before = GetParticleSystemDriver().GetUpdateListSize();
    a.Pause();
    EXPECT_EQ(before - 1, GetParticleSystemDriver().GetUpdateListSize());
    for (size_t i = 0; i < GetParticleSystemDriver().GetUpdateListSize(); ++i)
        EXPECT_NE(&a, GetParticleSystemDriver().GetUpdateListEntry(i));
    // Removing the others afterwards needs the right place for whichever system was moved before.
    // A stale place would take out the wrong entry or leave one behind.
    b.Pause();
    c.Pause();
    EXPECT_EQ(before - 3, GetParticleSystemDriver().GetUpdateListSize());
}

// A listed system whose object is gone or inactive would still be reached by the next update, so
// both ways out have to remove it.
TEST_F(ParticleComponentTest, ADestroyedOrDeactivatedSystemLeavesTheUpdateList)
{
    ParticleSystem& system = NewSystem();
    const size_t before = GetParticleSystemDriver().GetUpdateListSize();
    system.GetGameObject()->Deactivate();
    EXPECT_EQ(before - 1, GetParticleSystemDriver().GetUpdateListSize());
    system.GetGameObject()->Activate();
    ParticleSystem& destroyed = NewSystem();
    // Counted again after reactivating the first system and creating another, so the check does
    // not depend on how those two changed the list.
    const size_t listed = GetParticleSystemDriver().GetUpdateListSize();
    DestroyObjectWithChecks(destroyed.GetGameObject());
    EXPECT_EQ(listed - 1, GetParticleSystemDriver().GetUpdateListSize());
}

// The space is not stored separately: local means moveWithTransform is true, and anything else
// means it is false. A number outside the enum such as 7 therefore reads back as world and not as
// 7.
TEST_F(ParticleComponentTest, TheSimulationSpaceIsTheTransformFlag)
{
    ParticleSystem& system = NewSystem();
    EXPECT_EQ(kParticleSimulationLocal, system.GetSimulationSpace());
    system.SetSimulationSpace(kParticleSimulationWorld);
    EXPECT_FALSE(system.GetSettings().moveWithTransform);
    EXPECT_EQ(kParticleSimulationWorld, system.GetSimulationSpace());
    system.SetSimulationSpace(kParticleSimulationLocal);
    EXPECT_TRUE(system.GetSettings().moveWithTransform);
    system.SetSimulationSpace(static_cast<ParticleSystemSimulationSpace>(7));
    EXPECT_EQ(kParticleSimulationWorld, system.GetSimulationSpace()) << "any other number is world";
}

// Each channel is limited to 0 to 1, scaled by 255 and rounded: 0.5 gives 127.5 and becomes 128,
// and 0.999 gives 254.7 and becomes 255. Cutting instead of rounding would give 127 and 254. NaN
// becomes 0.
TEST_F(ParticleComponentTest, TheStartColourStoresEachChannelAsAByte)
{
    ParticleSystem& system = NewSystem();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    system.SetStartColor(ColorRGBAf(1.7f, -0.5f, nan, 0.5f));
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 128), system.GetInitialModule().startColor.maxColor);
    system.SetStartColor(ColorRGBAf(0.2f, 1.0f, 0.0f, 0.999f));
    EXPECT_EQ(ColorRGBA32(51, 255, 0, 255), system.GetInitialModule().startColor.maxColor);
    // Reading converts the byte back, so a colour returns in steps of 1/255 and only some values,
    // such as 1, return exactly as set.
    EXPECT_EQ(1.0f, system.GetStartColor().g);
}

TEST_F(ParticleComponentTest, ScriptSettersRebuildTheCurvesAndMarkTheProceduralPath)
{
    ParticleSystem& system = NewSystem();
    // Cleared first, so that a true value later can only come from the setters called here.
    system.GetRuntime().proceduralInvalidated = false;
    system.SetStartSize(3.0f);
    system.SetStartRotation(1.0f);
    EXPECT_FALSE(system.GetRuntime().proceduralInvalidated);
    // A constant curve has its value in the constant term d of the polynomial. If the setter
    // changed only the scalar, evaluation through the polynomial would still give the old size.
    EXPECT_EQ(3.0f, system.GetInitialModule().startSize.GetMaxPolynomial().segments[0].d);
    // Of the three setters called here only the lifetime sets the flag; start size and rotation
    // leave it as it was.
    system.SetStartLifetime(2.0f);
    EXPECT_TRUE(system.GetRuntime().proceduralInvalidated);
    EXPECT_EQ(2.0f, system.GetInitialModule().startLifetime.GetMaxPolynomial().segments[1].d);
}

// A remaining lifetime above the start lifetime is cut to it, 3 to 2, and a record with a negative
// lifetime is left out. The survivors close up in their original order, so the third record lands
// in slot 1.
TEST_F(ParticleComponentTest, SetParticlesCutsLifetimesAndDropsTheDead)
{
    ParticleSystem& system = NewSystem();
    system.Pause();
    ScriptParticle records[3] = {MakeRecord(3.0f, 2.0f, 1.5f), MakeRecord(-1.0f, 2.0f, 9.0f), MakeRecord(1.0f, 2.0f, 0.5f)};
    records[0].seed = 10;
    records[2].seed = 12;
    records[2].rotationAxis = Vector3f(1, 0, 0);
    system.SetParticles(records, 3);
    ASSERT_EQ(2u, system.GetParticles().count());
    EXPECT_EQ(10u, system.GetParticles().seed[0]);
    EXPECT_EQ(2.0f, system.GetParticles().lifetime[0]);
    EXPECT_EQ(12u, system.GetParticles().seed[1]);
    // The 9 belongs to the record that was dropped, so the largest size is taken over all records
    // passed in, not just the living ones. The bounds below are widened by it too.
    EXPECT_EQ(9.0f, system.GetRuntime().maxScriptSize);
    EXPECT_TRUE(system.GetRuntime().proceduralInvalidated);
    // Not playing: the bounds were computed, with the script size as margin.
    EXPECT_EQ(-9.0f, system.GetRuntime().boundsMin.x);

    ScriptParticle out[4] = {};
    // The return value is the smaller of the caller's capacity and the particle count, so a short
    // array is filled only as far as it goes.
    EXPECT_EQ(1u, system.GetParticles(out, 1));
    EXPECT_EQ(2u, system.GetParticles(out, 4));
    EXPECT_EQ(Vector3f(1, 0, 0), out[1].rotationAxis);
    EXPECT_EQ(2, system.GetStagedParticles().birthAccumulatorCount());
    EXPECT_TRUE(system.GetStagedParticles().usesRotationAxis());
}

// The renderer comes with the new system and has one material slot that is empty, shown by
// instance ID 0. Resetting again has to find the existing renderer instead of adding another.
TEST_F(ParticleComponentTest, ResettingAddsTheRendererWithoutAMaterial)
{
    ParticleSystem& system = NewSystem();
    const Tamso::Component* const renderer = system.GetGameObject()->QueryComponentExactType(ClassID(ParticleSystemRenderer));
    ASSERT_NE(nullptr, renderer);
    const Renderer& asRenderer = *static_cast<const Renderer*>(renderer);
    ASSERT_EQ(1, asRenderer.GetMaterialCount());
    EXPECT_EQ(0, asRenderer.GetMaterial(0).GetInstanceID());
    system.ResetFromContext();
    int renderers = 0;
    for (int i = 0; i < system.GetGameObject()->GetComponentCount(); ++i)
        renderers += system.GetGameObject()->GetComponentClassIDAtIndex(i) == ClassID(ParticleSystemRenderer) ? 1 : 0;
    EXPECT_EQ(1, renderers) << "no second renderer";
}

TEST_F(ParticleComponentTest, ARendererThatCannotBeAddedIsLoggedAsAPlainMessage)
{
    // The refusal outlives this call, so it is lifted right after the system is created; otherwise
    // later systems would lack their renderer too.
    ParticleTests::SetRendererRefused(true);
    LogCapture capture;
    ParticleSystem& system = NewSystem();
    ParticleTests::SetRendererRefused(false);
    EXPECT_TRUE(capture.Contains("Can't add component because the component 'ParticleSystemRenderer' can't be produced."));
    // Stops here if nothing was logged, because taking the last element of an empty list is
    // undefined.
    ASSERT_FALSE(capture.Levels().empty());
    EXPECT_EQ(ConsoleLevelForMode(kLog), capture.Levels().back());
    // The failure is not fatal: the system exists and can be used, just without a renderer.
    EXPECT_EQ(nullptr, system.GetGameObject()->QueryComponentExactType(ClassID(ParticleSystemRenderer)));
}
}

/*
 * Drives the older particle components through one frame's work and checks the particles, bounds
 * and stored bytes they leave. An emitter owns the particle array; scripts write to it or it emits
 * by rate, and its update then lets the animator and the world collider on the same game object
 * change the particles. The update also renews the bounds and marks the renderer as pending, and
 * the renderer takes them over in its own later update. Collision messages wait in a queue until
 * they are sent by a separate call. The random generators are shared between emitters, so the
 * fixtures reset them before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "ParticleTestSupport.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Legacy/LegacyParticleQuads.h"
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/Legacy/WorldParticleCollider.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
using ParticleTests::CollisionListener;

// Base of the emitter tests. It keeps the instance IDs of the objects it makes, not pointers, so
// that an object already destroyed during a test can be recognised at the end.
class LegacyParticleTest : public testing::Test
{
protected:
    LegacyParticleTest()
    {
        GetTimeManager().SetTimeScale(1.0f);
        GetTimeManager().Update();
        // The generator belongs to the class and not to one emitter. Without the reset, the
        // particles of a test would depend on which tests ran before it.
        EllipsoidParticleEmitter::ResetRandom();
    }
    ~LegacyParticleTest() override
    {
        // Goes from the newest object to the oldest. An ID that no longer leads to an object is
        // skipped, which prevents a second destruction.
        for (auto gameObject = m_GameObjects.rbegin(); gameObject != m_GameObjects.rend(); ++gameObject)
            if (Object::IDToPointer(*gameObject) != nullptr)
                DestroyObjectWithChecks(static_cast<Tamso::GameObject*>(Object::IDToPointer(*gameObject)));
    }

    // An active game object with an ellipsoid emitter emitting nothing by itself, in local space.
    EllipsoidParticleEmitter& NewEmitter(const char* name = "Emitter", const char* extra = nullptr, const char* extra2 = nullptr)
    {
        // The component list ends at the first null, so extra2 counts only when extra is given
        // too; with neither, the object has a transform and the emitter.
        Tamso::GameObject& gameObject = CreateGameObject(name, "Transform", "EllipsoidParticleEmitter", extra, extra2, nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        EllipsoidParticleEmitter& emitter =
            *static_cast<EllipsoidParticleEmitter*>(gameObject.QueryComponentExactType(ClassID(EllipsoidParticleEmitter)));
        emitter.GetSettings().useWorldSpace = false;
        return emitter;
    }
    Tamso::GameObject& NewGameObject(const char* name, const char* component)
    {
        Tamso::GameObject& gameObject = CreateGameObject(name, "Transform", component, nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    template<class T>
    static T& ComponentOf(ParticleEmitter& emitter)
    {
        // The result is dereferenced without a test: the component must have been named when the
        // emitter's object was made.
        return *static_cast<T*>(emitter.GetGameObject()->QueryComponentDerivedFrom(T::kClassID));
    }
    // The offset of the first float equal to value at or after from; the size when there is none.
    static size_t FloatOffsetAfter(const std::vector<uint8_t>& bytes, float value, size_t from)
    {
        // The search compares bytes, at any offset and not just at multiples of four. A caller
        // therefore needs a value whose bit pattern is unlikely to occur earlier in the data. The
        // result counts from the start of the bytes, not from the place where the search began.
        uint8_t pattern[sizeof(value)];
        std::memcpy(pattern, &value, sizeof(value));
        return std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), std::begin(pattern), std::end(pattern)) -
               bytes.begin();
    }
    static ScriptLegacyParticle Record(float energy, float startEnergy)
    {
        // Fields not set here are zero, among them position, velocity and rotation; the colour is
        // transparent black. Size is 1 so that bounds and growth are easy to work out.
        ScriptLegacyParticle record = {};
        record.energy = energy;
        record.startEnergy = startEnergy;
        record.size = 1.0f;
        return record;
    }

private:
    std::vector<int> m_GameObjects;
};

// ---- the emitter core ----

TEST_F(LegacyParticleTest, WrittenParticlesAreClampedConvertedAndThoseWithoutEnergyDropped)
{
    EllipsoidParticleEmitter& emitter = NewEmitter();
    std::vector<ScriptLegacyParticle> records(3, Record(1.0f, 1.0f));
    // More energy than start energy: the start energy is raised to 2, so the share of life left
    // can't exceed 1. The colour channels are clamped before they become bytes, giving 0, 255 and
    // 0.5 * 255 = 127.5 rounded to 128. Rotation comes in degrees and is kept in radians.
    records[0] = Record(2.0f, 1.0f);
    records[0].color = ColorRGBAf(-0.5f, 1.7f, 0.5f, 1.0f);
    records[0].rotation = 90.0f;
    records[1] = Record(0.0f, 1.0f);
    records[1].position = Vector3f(5, 5, 5);
    records[2].position = Vector3f(-1, 0, 0);
    emitter.WriteParticles(records.data(), 3);
    // The record with no energy leaves no gap: the third record moves up to index 1.
    ASSERT_EQ(2u, emitter.GetParticleCount());
    const Particle& first = emitter.GetParticles()[0];
    EXPECT_EQ(2.0f, first.startEnergy);
    EXPECT_EQ(ColorRGBA32(0, 255, 128, 255), first.color);
    EXPECT_FLOAT_EQ(1.5707964f, first.rotation);
    EXPECT_EQ(Vector3f(-1, 0, 0), emitter.GetParticles()[1].position);
    // A dropped particle still widens the bounds.
    EXPECT_EQ(Vector3f(5, 5, 5), emitter.GetInfo().boundsMax);

    // Too many records are not refused as a whole. The first 16250 are taken and one message is
    // logged.
    std::vector<ScriptLegacyParticle> many(20000, Record(1.0f, 1.0f));
    LogCapture capture;
    emitter.WriteParticles(many.data(), static_cast<int>(many.size()));
    EXPECT_EQ(1, capture.Count("You are assigning more than 16250 particles"));
    EXPECT_EQ(16250u, emitter.GetParticleCount());
}

TEST_F(LegacyParticleTest, ReadingOutsideTheParticlesCopiesNothing)
{
    EllipsoidParticleEmitter& emitter = NewEmitter();
    std::vector<ScriptLegacyParticle> records(2, Record(1.0f, 1.0f));
    records[1].angularVelocity = 180.0f;
    emitter.WriteParticles(records.data(), 2);
    std::vector<ScriptLegacyParticle> out(3, Record(7.0f, 7.0f));
    // The pair is a start and a count. With two particles, -1 starts before the array and 1 + 2 =
    // 3 runs past its end. The energy of 7 marks the output as untouched, which shows that the
    // valid part of a bad range isn't copied either.
    for (const auto& range : {std::pair<int, int>{-1, 1}, std::pair<int, int>{1, 2}})
    {
        LogCapture capture;
        emitter.ReadParticles(out.data(), range.first, range.second);
        EXPECT_EQ(1, capture.Count("Reading out of bounds particles"));
        EXPECT_EQ(7.0f, out[1].energy);
    }
    emitter.ReadParticles(out.data(), 0, 2);
    EXPECT_EQ(1.0f, out[1].energy);
    // The value went from degrees to radians and back, so it is compared with a tolerance for
    // rounding.
    EXPECT_FLOAT_EQ(180.0f, out[1].angularVelocity);
}

TEST_F(LegacyParticleTest, ADisabledEmitterAndATinyFrameLeaveEverythingAsItIs)
{
    EllipsoidParticleEmitter& emitter = NewEmitter("Emitter", "ParticleAnimator");
    std::vector<ScriptLegacyParticle> records(1, Record(2.0f, 2.0f));
    records[0].velocity = Vector3f(1, 0, 0);
    emitter.WriteParticles(records.data(), 1);
    emitter.SetEnabled(false);
    emitter.UpdateEmitter(0.1f);
    EXPECT_EQ(1u, emitter.GetParticleCount());
    EXPECT_EQ(2.0f, emitter.GetParticles()[0].energy);
    emitter.SetEnabled(true);
    // The same call that did nothing while the emitter was disabled now takes 0.1 from the energy,
    // which proves that the enabled state made the difference.
    emitter.UpdateEmitter(0.1f);
    EXPECT_NEAR(1.9f, emitter.GetParticles()[0].energy, 1e-6f);

    // Frames of 1/11112 s are below the emitters' threshold.
    GetTimeManager().SetCaptureFramerate(11112);
    GetTimeManager().Update();
    ASSERT_LT(GetTimeManager().GetDeltaTime(), 0.0001f);
    const Particle before = emitter.GetParticles()[0];
    // UpdateAll takes its step from the time manager, unlike UpdateEmitter, which is handed one.
    // The tiny frame therefore has to be set up through the capture frame rate.
    ParticleEmitter::UpdateAll();
    EXPECT_EQ(before.energy, emitter.GetParticles()[0].energy);
    EXPECT_EQ(before.position, emitter.GetParticles()[0].position);
    // The time manager is shared by the whole process; left alone, the tiny frame would carry over
    // into later tests.
    GetTimeManager().SetCaptureFramerate(40);
    GetTimeManager().Update();
}

TEST_F(LegacyParticleTest, OnlyEmittersOnActiveObjectsAreListed)
{
    EllipsoidParticleEmitter& emitter = NewEmitter();
    EXPECT_TRUE(emitter.IsInUpdateList());
    emitter.GetGameObject()->Deactivate();
    EXPECT_FALSE(emitter.IsInUpdateList());
    // Turning emission off and on again must not put the emitter back in the list while its object
    // is inactive. Being listed needs both conditions.
    emitter.SetEmit(false);
    emitter.SetEmit(true);
    EXPECT_FALSE(emitter.IsInUpdateList());
}

TEST_F(LegacyParticleTest, AfterALevelLoadTheSameSetupRepeatsItsParticles)
{
    const auto emitOnce = [this](const char* name) {
        // The level load callback sets the shared generator back. It has to run before the
        // emission, as the number of particles is drawn as well as their positions and velocities.
        GetGlobalCallbacks().didLoadLevel.Invoke();
        EllipsoidParticleEmitter& emitter = NewEmitter(name);
        emitter.GetSettings().minEmission = 10.0f;
        emitter.GetSettings().maxEmission = 40.0f;
        emitter.GetSettings().rndVelocity = Vector3f(1, 1, 1);
        emitter.EmitForFrame(0.5f);
        std::vector<Vector3f> made;
        for (const Particle& p : emitter.GetParticles())
        {
            made.push_back(p.position);
            made.push_back(p.velocity);
        }
        return made;
    };
    // The first emitter is still alive when the second one emits, so equality also shows that the
    // sequence doesn't depend on how many emitters exist. A different particle count would fail
    // too, since the lists would differ in length.
    const std::vector<Vector3f> first = emitOnce("First");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, emitOnce("Second"));
}

// ---- emission ----

TEST_F(LegacyParticleTest, ALowRateCarriesItsFractionToEmitOnceInTwentyUpdates)
{
    EllipsoidParticleEmitter& emitter = NewEmitter();
    // Half a particle a second over 0.1 s is 0.05 a step. Dropping the fraction at each step would
    // mean no particle ever; carried over, it reaches 1 at step 20. The loop's limit of 25 ends
    // the test if nothing comes, with firstEmission still 0.
    emitter.GetSettings().minEmission = emitter.GetSettings().maxEmission = 0.5f;
    int firstEmission = 0;
    for (int update = 1; update <= 25 && firstEmission == 0; ++update)
    {
        emitter.EmitForFrame(0.1f);
        if (emitter.GetParticleCount() > 0)
            firstEmission = update;
    }
    EXPECT_EQ(20, firstEmission);
}

TEST_F(LegacyParticleTest, AOneShotEmitterBurstsOnlyWhenEmpty)
{
    EllipsoidParticleEmitter& emitter = NewEmitter();
    emitter.GetSettings().oneShot = true;
    // For a one-shot emitter these are a count and not a rate: the step of 0.1 s still gives 10
    // particles, where a rate would give 1.
    emitter.GetSettings().minEmission = emitter.GetSettings().maxEmission = 10.0f;
    emitter.EmitForFrame(0.1f);
    EXPECT_EQ(10u, emitter.GetParticleCount());
    // Leaves one particle alive. A burst waits for an empty array, so the next call adds nothing,
    // even though nine places are free.
    emitter.GetParticles().resize_uninitialized(1);
    emitter.EmitForFrame(0.1f);
    EXPECT_EQ(1u, emitter.GetParticleCount());
}

TEST_F(LegacyParticleTest, RateEmissionReservesItsPeakAndScriptsStopAtTheLimit)
{
    EllipsoidParticleEmitter& emitter = NewEmitter();
    emitter.GetSettings().minEmission = emitter.GetSettings().maxEmission = 50.1f;
    emitter.GetSettings().maxEnergy = 2.0f;
    emitter.EmitForFrame(0.1f);
    // The peak is the highest rate times the longest life, 50.1 * 2 = 100.2, rounded up to 101.
    // Reserving it at once spares the array from growing while particles build up.
    EXPECT_EQ(101u, emitter.GetParticles().capacity());

    std::vector<ScriptLegacyParticle> records(16248, Record(1.0f, 1.0f));
    emitter.WriteParticles(records.data(), static_cast<int>(records.size()));
    // With 16248 alive there is room for two of the five. EmitOne meets the same limit and drops
    // its particle without an error.
    emitter.EmitFromScript(5);
    EXPECT_EQ(16250u, emitter.GetParticleCount());
    emitter.EmitOne(Vector3f::zero, Vector3f::zero, 1.0f, 1.0f, ColorRGBA32(1, 2, 3, 4), 0.0f, 0.0f);
    EXPECT_EQ(16250u, emitter.GetParticleCount());
}

TEST_F(LegacyParticleTest, OneScriptedParticleKeepsItsValues)
{
    EllipsoidParticleEmitter& emitter = NewEmitter();
    // The arguments after the velocity are size, energy, colour, rotation and angular velocity,
    // the last two in degrees.
    emitter.EmitOne(Vector3f(1, 2, 3), Vector3f(0, 1, 0), 0.5f, 4.0f, ColorRGBA32(255, 0, 0, 255), 90.0f, 360.0f);
    ASSERT_EQ(1u, emitter.GetParticleCount());
    const Particle& p = emitter.GetParticles()[0];
    EXPECT_FLOAT_EQ(1.5707964f, p.rotation);
    EXPECT_FLOAT_EQ(6.2831855f, p.angularVelocity);
    EXPECT_EQ(4.0f, p.startEnergy);
    // The bounds start at the first particle itself. Had they grown from a box at the origin, the
    // minimum would be zero.
    EXPECT_EQ(Vector3f(1, 2, 3), emitter.GetInfo().boundsMin);
}

TEST_F(LegacyParticleTest, TheEllipsoidPlacesParticlesInItsShellWithTangentVelocity)
{
    EllipsoidParticleEmitter& emitter = NewEmitter();
    emitter.SetEllipsoid(Vector3f(2, 1, 1));
    // A minimum range of 1 leaves no thickness to the shell, so the particles lie on the surface,
    // where x * x / 4 + y * y + z * z = 1 for the radii 2, 1 and 1.
    emitter.SetMinEmitterRange(1.0f);
    emitter.GetSettings().tangentVelocity = Vector3f(0, 0, 3);
    emitter.EmitFromScript(50);
    ASSERT_EQ(50u, emitter.GetParticleCount());
    for (const Particle& p : emitter.GetParticles())
    {
        // The direction is the normalised position, not the ellipsoid's surface normal; the two
        // differ here because the x radius is 2. The speed is the 3 given as tangent velocity z.
        const Vector3f q = p.position;
        EXPECT_NEAR(1.0f, q.x * q.x / 4.0f + q.y * q.y + q.z * q.z, 1e-4f);
        // Away from the centre.
        EXPECT_NEAR(0.0f, Magnitude(p.velocity - Normalize(q) * 3.0f), 1e-4f);
    }
    // With zero radii there is nothing to divide by; the particles must come out exactly at the
    // centre.
    EllipsoidParticleEmitter& point = NewEmitter("Point");
    point.SetEllipsoid(Vector3f::zero);
    point.EmitFromScript(5);
    for (const Particle& p : point.GetParticles())
        EXPECT_EQ(Vector3f::zero, p.position);
}

TEST_F(LegacyParticleTest, AMovingWorldSpaceEmitterPassesAShareOfItsVelocity)
{
    EllipsoidParticleEmitter& emitter = NewEmitter();
    emitter.SetEllipsoid(Vector3f::zero);
    emitter.GetSettings().useWorldSpace = true;
    emitter.GetSettings().minEmission = emitter.GetSettings().maxEmission = 100.0f;
    emitter.EmitFromScript(1);
    // Removes the particle made before the move, so the loop below sees just those made while the
    // emitter was moving.
    emitter.GetParticles().clear();
    emitter.GetGameObject()->GetTransform()->SetPosition(Vector3f(1, 0, 0));
    // One unit in 0.1 s is an emitter speed of 10. The particles get 0.5 of it, a share of 0.05
    // with the settings as they are created.
    emitter.EmitForFrame(0.1f);
    ASSERT_GT(emitter.GetParticleCount(), 0u);
    for (const Particle& p : emitter.GetParticles())
        EXPECT_NEAR(0.5f, p.velocity.x, 1e-5f);
}

// ---- the animator ----

TEST_F(LegacyParticleTest, TheAnimatorDampsGrowsAndBlendsTheColourKeys)
{
    EllipsoidParticleEmitter& emitter = NewEmitter("Emitter", "ParticleAnimator");
    emitter.SetEmit(false);
    ParticleAnimator& animator = ComponentOf<ParticleAnimator>(emitter);
    animator.damping = 0.5f;
    animator.sizeGrow = 1.0f;
    ColorRGBAf keys[ParticleAnimator::kColorKeys] = {ColorRGBAf(0, 0, 0, 0), ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1),
                                                     ColorRGBAf(0, 0, 1, 1), ColorRGBAf(1, 1, 1, 1)};
    animator.SetColorKeys(keys);
    std::vector<ScriptLegacyParticle> records(1, Record(3.5f, 4.0f));
    records[0].velocity = Vector3f(4, 0, 0);
    emitter.WriteParticles(records.data(), 1);
    emitter.GetSettings().maxSize = 1.0f;
    emitter.GetSettings().maxEnergy = 3.0f;
    // One second passes. Damping leaves 4 * 0.5 = 2 of the speed, and growth of 1 doubles the size
    // to 2. The largest size looks ahead over the longest life instead: 1 * 2 * 2 * 2 = 8 after 3
    // seconds, so that the bounds hold at any age.
    emitter.UpdateEmitter(1.0f);
    const Particle& p = emitter.GetParticles()[0];
    EXPECT_FLOAT_EQ(2.0f, p.velocity.x);
    EXPECT_FLOAT_EQ(2.0f, p.size);
    EXPECT_FLOAT_EQ(8.0f, emitter.GetInfo().maxParticleSize);
    // Energy 2.5 of 4: halfway (w = 128) from key 2 towards key 1.
    EXPECT_EQ(BlendPackedColor(ColorRGBA32(0, 255, 0, 255), ColorRGBA32(255, 0, 0, 255), 128), p.color);
    // The expectation above calls the blend function for its own answer; this one pins the result
    // in numbers. Halfway, 255 becomes 127, rounded down, in both channels.
    EXPECT_EQ(ColorRGBA32(127, 127, 0, 255), p.color);
}

TEST_F(LegacyParticleTest, StoppedSimulationFreezesParticlesAndBounds)
{
    EllipsoidParticleEmitter& emitter = NewEmitter("Emitter", "ParticleAnimator");
    emitter.SetEmit(false);
    ComponentOf<ParticleAnimator>(emitter).stopSimulation = true;
    std::vector<ScriptLegacyParticle> records(1, Record(1.0f, 1.0f));
    records[0].velocity = Vector3f(1, 0, 0);
    emitter.WriteParticles(records.data(), 1);
    // Taken after the write and before the update. With the simulation running, half a second
    // would move the particle by 0.5 and take half its energy.
    const Vector3f boundsMax = emitter.GetInfo().boundsMax;
    emitter.UpdateEmitter(0.5f);
    EXPECT_EQ(1.0f, emitter.GetParticles()[0].energy);
    EXPECT_EQ(Vector3f::zero, emitter.GetParticles()[0].position);
    EXPECT_EQ(boundsMax, emitter.GetInfo().boundsMax);
}

TEST_F(LegacyParticleTest, ANewAnimatorFadesInAndOutAndClampsLoadedDamping)
{
    EllipsoidParticleEmitter& emitter = NewEmitter("Emitter", "ParticleAnimator");
    ParticleAnimator& animator = ComponentOf<ParticleAnimator>(emitter);
    ColorRGBAf keys[ParticleAnimator::kColorKeys];
    animator.GetColorKeys(keys);
    const float alphas[] = {10, 180, 255, 180, 10};
    for (int i = 0; i < ParticleAnimator::kColorKeys; ++i)
    {
        EXPECT_EQ(1.0f, keys[i].r);
        EXPECT_EQ(alphas[i] / 255.0f, keys[i].a);
    }
    animator.SetAutodestruct(true);
    // Setting the flag does no more than arm the animator: its object isn't destroyed while it
    // hasn't had particles to lose.
    EXPECT_EQ(ParticleAnimator::kAutodestructArmed, animator.GetAutodestructState());

    // Damping out of range in stored data reads as the nearest end of [0, 1].
    animator.damping = 0.5f;
    // Stored just ahead of the damping, this odd value serves as a marker. The search for 0.5
    // starts from it, because 0.5 alone might turn up in an earlier field.
    animator.sizeGrow = 0.375f;
    const std::vector<uint8_t> bytes = WriteObject(animator);
    const size_t at = FloatOffsetAfter(bytes, 0.5f, FloatOffsetAfter(bytes, 0.375f, 0));
    // A failed search returns the size of the data, and the copy below would then write past the
    // end.
    ASSERT_NE(bytes.size(), at);
    ParticleAnimator& read = ComponentOf<ParticleAnimator>(NewEmitter("Read", "ParticleAnimator"));
    for (const float stored : {-1.0f, 2.0f})
    {
        std::vector<uint8_t> patched = bytes;
        std::memcpy(patched.data() + at, &stored, sizeof(stored));
        // The count read must equal the whole length, which shows that the patch changed a value
        // and not the layout. Of the stored values, -1 becomes 0 and 2 becomes 1.
        EXPECT_EQ(patched.size(), ReadObject(read, patched));
        EXPECT_EQ(stored < 0.0f ? 0.0f : 1.0f, read.damping) << stored;
    }
}

// A script may store a negative damping, and a growth below -1 may come from a script or a file: the
// particles stay finite, keeping no speed or no size.
TEST_F(LegacyParticleTest, DampingAndGrowthBelowTheirRangeKeepNothingInsteadOfTurningParticlesIntoNaN)
{
    struct Case
    {
        // The last two fields are the expected results, from a starting speed of 4 and a size of
        // 1. Damping of 1 and growth of 0 change nothing, so each case isolates one bad value.
        const char* what;
        float damping;
        float sizeGrow;
        bool loaded;
        float speed;
        float size;
    };
    const Case cases[] = {
        {"damping -0.5 from a script", -0.5f, 0.0f, false, 0.0f, 1.0f},
        {"growth -2 from a script", 1.0f, -2.0f, false, 4.0f, 0.0f},
        {"growth -3 from a file", 1.0f, -3.0f, true, 4.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        EllipsoidParticleEmitter& emitter = NewEmitter(c.what, "ParticleAnimator");
        emitter.SetEmit(false);
        ParticleAnimator& animator = ComponentOf<ParticleAnimator>(emitter);
        animator.damping = c.damping;
        animator.sizeGrow = c.sizeGrow;
        if (c.loaded)
        {
            // The script's value is replaced by a marker that can be found in the bytes; the bad
            // growth is then patched in and loaded, so it arrives without passing through an
            // assignment.
            animator.sizeGrow = 0.375f;
            std::vector<uint8_t> bytes = WriteObject(animator);
            const size_t at = FloatOffsetAfter(bytes, 0.375f, 0);
            ASSERT_NE(bytes.size(), at) << c.what;
            std::memcpy(bytes.data() + at, &c.sizeGrow, sizeof(c.sizeGrow));
            EXPECT_EQ(bytes.size(), ReadObject(animator, bytes)) << c.what;
        }
        std::vector<ScriptLegacyParticle> records(1, Record(2.0f, 2.0f));
        records[0].velocity = Vector3f(4, 0, 0);
        emitter.WriteParticles(records.data(), 1);
        // The half second matters. A negative base raised to 0.5 has no real value, so an
        // unguarded power would give NaN, while a whole second would give a plain negative number
        // and hide the case.
        emitter.UpdateEmitter(0.5f);
        ASSERT_EQ(1u, emitter.GetParticles().size()) << c.what;
        const Particle& p = emitter.GetParticles()[0];
        EXPECT_EQ(c.speed, p.velocity.x) << c.what;
        EXPECT_TRUE(std::isfinite(p.position.x)) << c.what;
        EXPECT_EQ(c.size, p.size) << c.what;
        // The bad values stay stored as given. The limit is applied where they are used, so a
        // script reads back what it wrote, and a loaded growth isn't repaired, unlike loaded
        // damping.
        EXPECT_EQ(c.damping, animator.damping) << c.what;
        EXPECT_EQ(c.sizeGrow, animator.sizeGrow) << c.what;
    }
}

// ---- the renderer ----

TEST_F(LegacyParticleTest, TheTileTableRunsFromTheTopLeft)
{
    EllipsoidParticleEmitter& emitter = NewEmitter("Emitter", "ParticleRenderer");
    ParticleRenderer& renderer = ComponentOf<ParticleRenderer>(emitter);
    EXPECT_TRUE(renderer.GetUVTiles().empty());
    renderer.SetXTile(2);
    renderer.SetYTile(2);
    // Two by two tiles of half the width and height. Texture y grows upwards, so the top row,
    // which comes first, has y = 0.5.
    const Rectf expected[] = {Rectf(0, 0.5f, 0.5f, 0.5f), Rectf(0.5f, 0.5f, 0.5f, 0.5f), Rectf(0, 0, 0.5f, 0.5f), Rectf(0.5f, 0, 0.5f, 0.5f)};
    ASSERT_EQ(4u, renderer.GetUVTiles().size());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i].x, renderer.GetUVTiles()[i].x) << i;
        EXPECT_EQ(expected[i].y, renderer.GetUVTiles()[i].y) << i;
        EXPECT_EQ(expected[i].width, renderer.GetUVTiles()[i].width) << i;
    }
    renderer.SetXTile(0);
    EXPECT_EQ(1, renderer.GetXTile());
    const Rectf one(0, 0, 1, 1);
    // There is one rectangle behind the pointer, so the count must be refused before anything is
    // read. At four floats each, 0x10000000 rectangles take 2^32 bytes, a size that becomes 0 in
    // 32 bits. The table ends up empty rather than keeping the old tiles.
    renderer.SetUVTiles(&one, size_t(0x10000000));
    EXPECT_TRUE(renderer.GetUVTiles().empty());
}

TEST_F(LegacyParticleTest, TheRendererIsInTheSceneWhileItsEmitterHoldsParticles)
{
    EllipsoidParticleEmitter& emitter = NewEmitter("Emitter", "ParticleRenderer");
    emitter.GetSettings().useWorldSpace = true;
    ParticleRenderer& renderer = ComponentOf<ParticleRenderer>(emitter);
    renderer.UpdateRenderer();
    EXPECT_FALSE(renderer.HasContent());
    std::vector<ScriptLegacyParticle> records(1, Record(1.0f, 1.0f));
    records[0].position = Vector3f(1, 2, 3);
    emitter.WriteParticles(records.data(), 1);
    emitter.GetSettings().maxSize = 1.0f;
    // A step of zero moves nothing but still renews the bounds and marks the renderer as pending.
    // The renderer's own update must follow before it has content or a box.
    emitter.UpdateEmitter(0.0f);
    EXPECT_TRUE(renderer.IsTransformChangePending());
    renderer.UpdateRenderer();
    EXPECT_TRUE(renderer.HasContent());
    AABB world;
    renderer.GetWorldAABB(world);
    EXPECT_EQ(Vector3f(1, 2, 3), world.GetCenter());
    // Half the diagonal of a quad of size 1, the square root of 2 divided by 2. A margin of 0.5
    // would be too small for a quad turned by 45 degrees.
    EXPECT_FLOAT_EQ(0.70710677f, world.GetExtent().x);
}

// The stored form after the renderer's fields: the camera velocity share first, then the mode,
// the two stretch scales, the size limit and the tile group, eight 32-bit values. Values out of
// range read from the bytes are repaired by the consistency check, and the load rebuilds the
// tile table.
TEST_F(LegacyParticleTest, TheRendererStoresEightValuesCameraVelocityFirstAndRepairsWhatItReads)
{
    EllipsoidParticleEmitter& emitter = NewEmitter("Emitter", "ParticleRenderer");
    ParticleRenderer& renderer = ComponentOf<ParticleRenderer>(emitter);
    renderer.SetCameraVelocityScale(0.5f);
    renderer.SetRenderMode(kLegacyStretch);
    renderer.SetLengthScale(3.0f);
    renderer.SetVelocityScale(0.25f);
    renderer.SetMaxParticleSize(0.75f);
    renderer.SetXTile(2);
    renderer.SetYTile(3);
    renderer.SetCycles(4.0f);

    TypeTree tree;
    BuildObjectTypeTree(renderer, tree);
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "ParticleRenderer");
    EXPECT_EQ(tree.m_Version, 2);
    ASSERT_GE(tree.m_Children.size(), 6u);
    std::vector<std::string> fields;
    // Six children hold the eight values: five plain fields and one group with three inside.
    // Names, types and flags are compared together, so a reordering or a changed flag fails as
    // well.
    for (auto child = std::prev(tree.m_Children.end(), 6); child != tree.m_Children.end(); ++child)
        fields.push_back(std::string(child->m_Name.c_str()) + " " + child->m_Type.c_str() + " " + std::to_string(child->m_MetaFlags));
    EXPECT_EQ(fields, (std::vector<std::string>{"m_CameraVelocityScale float 0", "m_StretchParticles int 2048", "m_LengthScale float 2048",
                                                "m_VelocityScale float 0", "m_MaxParticleSize float 0", "UV Animation UVAnimation 0"}));
    std::vector<std::string> tiles;
    for (const TypeTree& child : tree.m_Children.back().m_Children)
        tiles.push_back(std::string(child.m_Name.c_str()) + " " + child.m_Type.c_str() + " " + std::to_string(child.m_MetaFlags));
    EXPECT_EQ(tiles, (std::vector<std::string>{"x Tile int 2048", "y Tile int 2048", "cycles float 2048"}));

    std::vector<uint8_t> bytes = WriteObject(renderer);
    ASSERT_GE(bytes.size(), 32u);
    // The eight values of four bytes are the last 32 bytes. They are copied out both as floats and
    // as integers, and each index is then read in the form its field has.
    const size_t tail = bytes.size() - 32;
    float floats[8];
    int32_t ints[8];
    std::memcpy(floats, bytes.data() + tail, sizeof(floats));
    std::memcpy(ints, bytes.data() + tail, sizeof(ints));
    EXPECT_EQ(0.5f, floats[0]);
    EXPECT_EQ(3, ints[1]);
    EXPECT_EQ(3.0f, floats[2]);
    EXPECT_EQ(0.25f, floats[3]);
    EXPECT_EQ(0.75f, floats[4]);
    EXPECT_EQ(2, ints[5]);
    EXPECT_EQ(3, ints[6]);
    EXPECT_EQ(4.0f, floats[7]);

    // A size limit, tiles and cycles out of range.
    const float negative = -1.0f;
    const int32_t zero = 0;
    const int32_t below = -3;
    const float fewCycles = -2.0f;
    // Offsets 16, 20, 24 and 28 are the fifth to eighth values: size limit, x tiles, y tiles and
    // cycles. The first four values stay good, to show that the repair leaves them alone.
    std::memcpy(bytes.data() + tail + 16, &negative, 4);
    std::memcpy(bytes.data() + tail + 20, &zero, 4);
    std::memcpy(bytes.data() + tail + 24, &below, 4);
    std::memcpy(bytes.data() + tail + 28, &fewCycles, 4);
    Tamso::GameObject& other = NewGameObject("Read", "ParticleRenderer");
    ParticleRenderer& read = *static_cast<ParticleRenderer*>(other.QueryComponentDerivedFrom(ClassID(ParticleRenderer)));
    EXPECT_EQ(bytes.size(), ReadObject(read, bytes));
    // Reading alone accepts the bytes; the repair is a step of its own. The size limit of -1 and
    // the cycles of -2 become 0, while the tile counts 0 and -3 become 1, as a table needs at
    // least one tile each way.
    read.CheckConsistency();
    EXPECT_EQ(0.5f, read.GetCameraVelocityScale());
    EXPECT_EQ(kLegacyStretch, read.GetRenderMode());
    EXPECT_EQ(0.0f, read.GetMaxParticleSize());
    EXPECT_EQ(1, read.GetXTile());
    EXPECT_EQ(1, read.GetYTile());
    EXPECT_EQ(0.0f, read.GetCycles());

    // Tiles read from the bytes make their table when the load ends.
    std::vector<uint8_t> tiled = WriteObject(renderer);
    EXPECT_EQ(tiled.size(), ReadObject(read, tiled));
    read.CheckConsistency();
    EXPECT_TRUE(read.GetUVTiles().empty());
    // Until the load ends the tile counts are in place and the table is not, so code that runs in
    // between can't rely on it. Afterwards 2 * 3 tiles give 6 rectangles.
    read.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(6u, read.GetUVTiles().size());
}

// Reset gives the defaults and leaves the tile table as it was.
TEST_F(LegacyParticleTest, ResetGivesTheRenderersDefaultsAndKeepsTheTileTable)
{
    EllipsoidParticleEmitter& emitter = NewEmitter("Emitter", "ParticleRenderer");
    ParticleRenderer& renderer = ComponentOf<ParticleRenderer>(emitter);
    renderer.SetCameraVelocityScale(0.5f);
    renderer.SetRenderMode(kLegacyVerticalBillboard);
    renderer.SetLengthScale(7.0f);
    renderer.SetVelocityScale(0.25f);
    renderer.SetMaxParticleSize(0.75f);
    renderer.SetXTile(2);
    renderer.SetYTile(2);
    renderer.SetCycles(4.0f);
    // Each field was set away from its default first, so a field that Reset forgot would fail
    // below. Reset sets both tile counts to 1 without going through the step that rebuilds the
    // table, which still has its 2 * 2 entries.
    renderer.Reset();
    EXPECT_EQ(kLegacyBillboard, renderer.GetRenderMode());
    EXPECT_EQ(2.0f, renderer.GetLengthScale());
    EXPECT_EQ(0.0f, renderer.GetVelocityScale());
    EXPECT_EQ(0.25f, renderer.GetMaxParticleSize());
    EXPECT_EQ(1, renderer.GetXTile());
    EXPECT_EQ(1, renderer.GetYTile());
    EXPECT_EQ(1.0f, renderer.GetCycles());
    EXPECT_EQ(0.0f, renderer.GetCameraVelocityScale());
    EXPECT_EQ(4u, renderer.GetUVTiles().size());
}

// In the stretch mode the bounds reach back along each particle's tail: a particle at the origin
// moving at 10 units a second along x, of size 1, with a length scale of 2 and a velocity scale
// of 0.1, reaches back to x = -3, then the size margin; the other modes keep the particle's box.
TEST_F(LegacyParticleTest, StretchedBoundsReachBackAlongTheTail)
{
    for (const LegacyParticleRenderMode mode : {kLegacyStretch, kLegacyStretchForward, kLegacyBillboard})
    {
        EllipsoidParticleEmitter& emitter = NewEmitter("Emitter", "ParticleRenderer");
        emitter.GetSettings().useWorldSpace = true;
        emitter.GetSettings().maxSize = 1.0f;
        ParticleRenderer& renderer = ComponentOf<ParticleRenderer>(emitter);
        renderer.SetRenderMode(mode);
        renderer.SetLengthScale(2.0f);
        renderer.SetVelocityScale(0.1f);
        std::vector<ScriptLegacyParticle> records(1, Record(1.0f, 1.0f));
        records[0].velocity = Vector3f(10, 0, 0);
        records[0].size = 1.0f;
        emitter.WriteParticles(records.data(), 1);
        // With a step of zero the particle stays at the origin, and the bounds come from its
        // velocity and size alone.
        emitter.UpdateEmitter(0.0f);
        renderer.UpdateRenderer();
        AABB world;
        renderer.GetWorldAABB(world);
        // The tail is size * length scale + speed * velocity scale = 1 * 2 + 10 * 0.1 = 3 long,
        // which puts the lowest x at about -3.707. The forward stretch mode is in the list to show
        // that it gets no tail.
        const float reach = mode == kLegacyStretch ? -3.0f : 0.0f;
        EXPECT_NEAR(reach - 0.70710677f, world.GetMin().x, 1e-4f) << mode;
        EXPECT_NEAR(0.70710677f, world.GetMax().x, 1e-4f) << mode;
        EXPECT_NEAR(-0.70710677f, world.GetMin().y, 1e-4f) << mode;
    }
}

// A renderer without an emitter: zero bounds, and emitter updates no longer refresh it.
TEST_F(LegacyParticleTest, ARendererWithoutAnEmitterHasZeroBoundsAndLeavesThePendingList)
{
    Tamso::GameObject& lone = NewGameObject("Lone", "ParticleRenderer");
    ParticleRenderer& renderer = *static_cast<ParticleRenderer*>(lone.QueryComponentDerivedFrom(ClassID(ParticleRenderer)));
    // Away from the origin, so that the zero centre below can't come from the transform.
    lone.GetTransform()->SetPosition(Vector3f(5, 6, 7));
    renderer.SetTransformChangePending(true);
    renderer.BoundsChanged();
    // Without an emitter the update still clears the pending mark. Were it kept, the renderer
    // would be waiting for bounds that no emitter supplies.
    renderer.UpdateRenderer();
    EXPECT_FALSE(renderer.IsTransformChangePending());
    AABB world;
    renderer.GetWorldAABB(world);
    EXPECT_EQ(Vector3f::zero, world.GetCenter());
    EXPECT_EQ(Vector3f::zero, world.GetExtent());
}

// ---- the world collider ----

// A floor at y = 0 whose hits name the collider given.
class FloorClosestRaycast final : public IRaycast
{
public:
    int Raycast(const RaycastSegment*, int, Hit*, uint32_t, bool) override { return 0; }
    bool RaycastClosest(const Ray& ray, float maxDistance, uint32_t layerMask, Hit& hit) override
    {
        // A ray that is level, rises or starts under the floor misses. The test for a level ray
        // also keeps the division below away from zero, and an empty layer mask hits nothing.
        if (layerMask == 0 || ray.direction.y >= 0.0f || ray.origin.y < 0.0f)
            return false;
        // Solves origin.y + t * direction.y = 0: from y = 0.5 straight down, t is 0.5. The
        // comparison with maxDistance takes t as a length, so the direction must have unit length.
        const float t = -ray.origin.y / ray.direction.y;
        if (t > maxDistance)
            return false;
        hit = Hit{0, ray.GetPoint(t), Vector3f(0, 1, 0), colliderID, colliderID};
        return true;
    }
    int colliderID = 0;
};

// Puts the floor in place of the engine's ray casts for the length of a test.
class LegacyColliderTest : public LegacyParticleTest
{
protected:
    LegacyColliderTest() { Seams::Set<IRaycast>(&floor); }
    // The seam holds a plain pointer to the member, so it is cleared before the floor goes. The
    // base destructor destroys the emitters after that, when there is no ray cast to call.
    ~LegacyColliderTest() override { Seams::Set<IRaycast>(nullptr); }

    // An emitter whose one particle falls at 10 units a second from just above the floor.
    EllipsoidParticleEmitter& FallingParticle(float energy = 5.0f)
    {
        // The collision listener of these tests is found under the MeshFilter class, which is why
        // that component is added here.
        EllipsoidParticleEmitter& emitter = NewEmitter("Falling", "WorldParticleCollider", "MeshFilter");
        emitter.SetEmit(false);
        std::vector<ScriptLegacyParticle> records(1, Record(energy, energy));
        // Written below the floor on purpose. There is no animator to move the particle, and the
        // collider looks back along the velocity: 0.1 s earlier it was at y = -0.5 + 10 * 0.1 =
        // 0.5, so the path of that step crosses y = 0.
        records[0].position = Vector3f(0, -0.5f, 0);
        records[0].velocity = Vector3f(0, -10, 0);
        records[0].size = 0.2f;
        emitter.WriteParticles(records.data(), 1);
        return emitter;
    }

    FloorClosestRaycast floor;
};

TEST_F(LegacyColliderTest, AFallingParticleBouncesAboveTheFloor)
{
    EllipsoidParticleEmitter& emitter = FallingParticle();
    emitter.UpdateEmitter(0.1f);
    ASSERT_EQ(1u, emitter.GetParticleCount());
    const Particle& p = emitter.GetParticles()[0];
    // The collider as created gives back half the speed: 10 downwards becomes 5 upwards. The
    // particle is set 0.51 of its size above the hit point, slightly over half, which leaves a
    // small gap to the floor.
    EXPECT_FLOAT_EQ(5.0f, p.velocity.y);
    EXPECT_NEAR(0.51f * 0.2f, p.position.y, 1e-6f);
}

TEST_F(LegacyColliderTest, BouncesThatLeaveTooLittleEnergyOrSpeedKill)
{
    const struct
    {
        float energyLoss;
        float minKillVelocity;
        unsigned collidesWith;
        // The energy is 5, so a loss of 6 kills. The speed after the bounce is 5: a limit of 5.1
        // kills and a limit of exactly 5 does not. In the last case no layer is hit, so the loss
        // of 6 isn't applied.
        size_t survivors;
    } cases[] = {{6.0f, 0.0f, ~0u, 0}, {0.0f, 5.1f, ~0u, 0}, {0.0f, 5.0f, ~0u, 1}, {6.0f, 0.0f, 0u, 1}};
    for (const auto& c : cases)
    {
        EllipsoidParticleEmitter& emitter = FallingParticle();
        WorldParticleCollider& collider = ComponentOf<WorldParticleCollider>(emitter);
        collider.collisionEnergyLoss = c.energyLoss;
        collider.minKillVelocity = c.minKillVelocity;
        collider.collidesWith = BitField(c.collidesWith);
        emitter.UpdateEmitter(0.1f);
        EXPECT_EQ(c.survivors, emitter.GetParticleCount()) << c.energyLoss << " " << c.minKillVelocity;
    }
}

TEST_F(LegacyColliderTest, BothObjectsHearOfEachBounceOnceTheWalkIsOver)
{
    Tamso::GameObject& ground = NewGameObject("Ground", "MeshFilter");
    CollisionListener& groundListener = *static_cast<CollisionListener*>(ground.QueryComponentExactType(CollisionListener::kClassID));
    // The hit names a component, while the listeners record the game objects that the messages
    // came from; the two kinds of ID must not be mixed up.
    floor.colliderID = groundListener.GetInstanceID();
    EllipsoidParticleEmitter& emitter = FallingParticle();
    ComponentOf<WorldParticleCollider>(emitter).sendCollisionMessage = true;
    CollisionListener& emitterListener = ComponentOf<CollisionListener>(emitter);
    emitter.UpdateEmitter(0.1f);
    // The update just queues the message. A receiver is free to destroy objects, and called at
    // this point it could do so while the particles are still being walked.
    EXPECT_TRUE(groundListener.senders.empty());
    ParticleEmitter::SendQueuedCollisionMessages();
    // Both sides hear of the bounce, and each is told the other's game object.
    EXPECT_EQ(std::vector<int>{emitter.GetGameObject()->GetInstanceID()}, groundListener.senders);
    EXPECT_EQ(std::vector<int>{ground.GetInstanceID()}, emitterListener.senders);
}

// ---- the mesh emitter ----

class MeshEmitterTest : public LegacyParticleTest
{
protected:
    // The mesh emitters have a generator of their own, separate from the one the base fixture
    // resets.
    MeshEmitterTest() { MeshParticleEmitter::ResetRandom(); }
    ~MeshEmitterTest() override
    {
        // This runs before the base destructor, so the emitters are still alive when their meshes
        // go; ending an emitter must not need its mesh.
        for (Mesh* mesh : m_Meshes)
            DestroyAndDeleteObject(mesh);
    }

    MeshParticleEmitter& NewMeshEmitter()
    {
        Tamso::GameObject& gameObject = NewGameObject("Mesh Emitter", "MeshParticleEmitter");
        MeshParticleEmitter& emitter =
            *static_cast<MeshParticleEmitter*>(gameObject.QueryComponentExactType(ClassID(MeshParticleEmitter)));
        emitter.GetSettings().useWorldSpace = false;
        return emitter;
    }
    Mesh& NewMesh(const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices, GfxPrimitiveType topology = kPrimitiveTriangles,
                  const std::vector<Vector3f>& normals = {})
    {
        Mesh* const mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        m_Meshes.push_back(mesh);
        mesh->SetVertices(positions.data(), positions.size());
        // Skipped when none are given, which leaves the mesh without normals; the tests use that
        // as a case of its own.
        if (!normals.empty())
            mesh->SetNormals(normals.data(), normals.size());
        mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, topology, kIndices16Bit);
        return *mesh;
    }
    // The unit square as two triangles sharing the diagonal from vertex 0 to vertex 2.
    Mesh& Square() { return NewMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)}, {0, 1, 2, 0, 2, 3}); }

private:
    std::vector<Mesh*> m_Meshes;
};

TEST_F(MeshEmitterTest, SystematicEmissionWalksTheVerticesAndRestartsOnASmallerMesh)
{
    MeshParticleEmitter& emitter = NewMeshEmitter();
    Mesh& square = Square();
    emitter.SetMesh(&square);
    emitter.systematic = true;
    // Set along with systematic to show which one wins: the particles come out on the vertices,
    // not inside the triangles.
    emitter.interpolateTriangles = true;
    emitter.EmitFromScript(6);
    const Vector3f expected[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 0), Vector3f(1, 0, 0)};
    ASSERT_EQ(6u, emitter.GetParticleCount());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], emitter.GetParticles()[i].position) << i;
    EXPECT_EQ(2, emitter.GetVertexCursor());

    std::vector<Vector3f> ten(10, Vector3f(5, 5, 5));
    emitter.SetMesh(&NewMesh(ten, {0, 1, 2}));
    emitter.EmitFromScript(5);
    // The cursor survives both the end of an emission and a change of mesh: 2 + 5 = 7. Back on the
    // square, 7 is past its four vertices, so the walk starts again at vertex 0 instead of reading
    // outside the array.
    EXPECT_EQ(7, emitter.GetVertexCursor());
    emitter.SetMesh(&square);
    emitter.EmitFromScript(1);
    EXPECT_EQ(Vector3f(0, 0, 0), emitter.GetParticles().back().position);
}

TEST_F(MeshEmitterTest, NormalsPushOnTheScaledSurfaceAndTheirAbsenceLeavesTheEmitterVelocity)
{
    MeshParticleEmitter& emitter = NewMeshEmitter();
    emitter.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
    const std::vector<Vector3f> up(4, Vector3f(0, 0, 1));
    emitter.SetMesh(&NewMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)}, {0, 1, 2, 0, 2, 3},
                             kPrimitiveTriangles, up));
    // Equal ends take the chance out of the speed. The object's scale of 2 widens the positions
    // but must not lengthen the push, which stays 3 and doesn't become 6.
    emitter.minNormalVelocity = emitter.maxNormalVelocity = 3.0f;
    emitter.interpolateTriangles = true;
    emitter.EmitFromScript(20);
    for (const Particle& p : emitter.GetParticles())
    {
        // On the square scaled to 2 x 2.
        EXPECT_EQ(0.0f, p.position.z);
        EXPECT_TRUE(p.position.x >= -1e-5f && p.position.x <= 2.0f + 1e-5f) << p.position.x;
        EXPECT_TRUE(p.position.y >= -1e-5f && p.position.y <= 2.0f + 1e-5f) << p.position.y;
        EXPECT_NEAR(0.0f, Magnitude(p.velocity - Vector3f(0, 0, 3)), 1e-5f);
    }

    MeshParticleEmitter& bare = NewMeshEmitter();
    bare.SetMesh(&Square());
    // Without normals there is no direction to push in, so this speed has no effect and the local
    // velocity is left unchanged.
    bare.minNormalVelocity = bare.maxNormalVelocity = 3.0f;
    bare.GetSettings().localVelocity = Vector3f(0, 1, 0);
    bare.EmitFromScript(5);
    for (const Particle& p : bare.GetParticles())
        EXPECT_EQ(Vector3f(0, 1, 0), p.velocity);
}

TEST_F(MeshEmitterTest, UnusableMeshesStartParticlesAtTheEmitter)
{
    // A strip of no indices and one of two.
    for (const int indexCount : {0, 2})
    {
        MeshParticleEmitter& emitter = NewMeshEmitter();
        const std::vector<uint16_t> indices = {0, 1};
        // A strip needs three indices for its first triangle. Both vertices lie away from the
        // origin, so a position of zero shows that none of them was used.
        emitter.SetMesh(&NewMesh({Vector3f(1, 1, 1), Vector3f(2, 2, 2)}, std::vector<uint16_t>(indices.begin(), indices.begin() + indexCount),
                                 kPrimitiveTriangleStrip));
        emitter.EmitFromScript(3);
        ASSERT_EQ(3u, emitter.GetParticleCount());
        for (const Particle& p : emitter.GetParticles())
            EXPECT_EQ(Vector3f::zero, p.position) << indexCount;
    }
    // No mesh at all takes the same way out: the particles asked for are still made, at the
    // emitter.
    MeshParticleEmitter& none = NewMeshEmitter();
    none.EmitFromScript(2);
    EXPECT_EQ(Vector3f::zero, none.GetParticles()[1].position);
}

TEST_F(MeshEmitterTest, StripsNeverYieldDegenerateTriangles)
{
    MeshParticleEmitter& emitter = NewMeshEmitter();
    // Triangles (0, 1, 1) and (1, 1, 2) are degenerate; only (1, 2, 3) remains.
    emitter.SetMesh(&NewMesh({Vector3f(0, 0, 0), Vector3f(10, 0, 0), Vector3f(20, 0, 0), Vector3f(20, 10, 0)}, {0, 1, 1, 2, 3},
                             kPrimitiveTriangleStrip));
    emitter.interpolateTriangles = true;
    emitter.EmitFromScript(50);
    // The remaining triangle spans x from 10 to 20. Vertex 0 is at x = 0, so a particle below 10
    // would have come from the degenerate (0, 1, 1).
    for (const Particle& p : emitter.GetParticles())
        EXPECT_GE(p.position.x, 10.0f - 1e-4f);

    MeshParticleEmitter& flat = NewMeshEmitter();
    // Both triangles, (0, 1, 1) and (1, 1, 1), are degenerate. With nothing left to choose from,
    // the search must end and place the particles at the emitter rather than go on looking.
    flat.SetMesh(&NewMesh({Vector3f(5, 5, 5), Vector3f(6, 5, 5)}, {0, 1, 1, 1}, kPrimitiveTriangleStrip));
    flat.interpolateTriangles = true;
    flat.EmitFromScript(3);
    for (const Particle& p : flat.GetParticles())
        EXPECT_EQ(Vector3f::zero, p.position);
}

// The bytes of a stored emitter just before the first float of its shape's own fields.
std::vector<uint8_t> BytesBefore(const std::vector<uint8_t>& stored, const std::vector<float>& shapeFloats, size_t count)
{
    std::vector<uint8_t> pattern(shapeFloats.size() * sizeof(float));
    std::memcpy(pattern.data(), shapeFloats.data(), pattern.size());
    const auto found = std::search(stored.begin(), stored.end(), pattern.begin(), pattern.end());
    // Returns nothing when the pattern is missing or too few bytes come before it. An expected
    // list that isn't empty then fails, instead of reading before the start of the data.
    if (found == stored.end() || static_cast<size_t>(found - stored.begin()) < count)
        return {};
    return std::vector<uint8_t>(found - static_cast<std::ptrdiff_t>(count), found);
}

TEST_F(MeshEmitterTest, BothShapesStoreTheirFieldsFromAFourByteBoundaryAfterTheEmitters)
{
    // The emitter's last three bytes are rndRotation, useWorldSpace and m_OneShot (set here).
    MeshParticleEmitter& mesh = NewMeshEmitter();
    mesh.GetSettings().oneShot = true;
    mesh.interpolateTriangles = true;
    mesh.systematic = true;
    mesh.minNormalVelocity = 1.5f;
    mesh.maxNormalVelocity = 2.5f;
    const std::vector<uint8_t> meshBytes = WriteObject(mesh);
    // Three flags of the emitter and one filler byte, then the two flags of the mesh shape and two
    // filler bytes, so that the floats start on a multiple of four.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 1, 0, 1, 1, 0, 0}), BytesBefore(meshBytes, {1.5f, 2.5f}, 8));

    EllipsoidParticleEmitter& ellipsoid = NewEmitter("Ellipsoid");
    ellipsoid.GetSettings().useWorldSpace = false;
    ellipsoid.GetSettings().oneShot = true;
    ellipsoid.SetEllipsoid(Vector3f(3.5f, 4.5f, 5.5f));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 1, 0}), BytesBefore(WriteObject(ellipsoid), {3.5f, 4.5f, 5.5f}, 4));

    MeshParticleEmitter& read = NewMeshEmitter();
    EXPECT_EQ(meshBytes.size(), ReadObject(read, meshBytes));
    EXPECT_TRUE(read.GetSettings().oneShot && read.interpolateTriangles && read.systematic);
    EXPECT_EQ(2.5f, read.maxNormalVelocity);
}
}

// ---- the renderer's quads ----
namespace
{
TEST(LegacyParticleQuads, TheSizeLimitIsAShareOfTheViewsWidthAtTheParticlesDepth)
{
    // A view 2 units wide at a near clip of 1, limit 0.25: at depth 10 a particle may be 5.
    const LegacySizeLimit perspective = LegacySizeLimitFor(2.0f, 1.0f, false, 0.25f);
    EXPECT_FLOAT_EQ(5.0f, perspective.At(-10.0f));
    // In an orthographic view the width doesn't grow with depth, so the limit is 2 * 0.25 = 0.5
    // everywhere.
    const LegacySizeLimit orthographic = LegacySizeLimitFor(2.0f, 1.0f, true, 0.25f);
    EXPECT_EQ(orthographic.At(-1.0f), orthographic.At(-100.0f));
    EXPECT_FLOAT_EQ(0.5f, orthographic.At(-3.0f));
}

TEST(LegacyParticleQuads, SortingPutsTheFarthestFirst)
{
    ParticleArray particles(kMemParticles);
    for (const float depth : {-1.0f, -5.0f, -3.0f})
    {
        Particle p = {};
        p.position = Vector3f(0, 0, depth);
        particles.push_back(p);
    }
    Matrix4x4f view;
    view.SetIdentity();
    // The view looks down -z, so the lowest z is the farthest away. Drawing in this order puts
    // near particles over far ones.
    SortLegacyParticlesByDepth(particles, view);
    EXPECT_EQ(-5.0f, particles[0].position.z);
    EXPECT_EQ(-3.0f, particles[1].position.z);
    EXPECT_EQ(-1.0f, particles[2].position.z);
}

TEST(LegacyParticleQuads, TilesRunFromTheFirstOverTheParticlesLife)
{
    // The elapsed share of life picks the tile: at energy 0.6 it is 0.4 * 4 = 1.6, so tile 1, and
    // at 0.2 it is 3.2, so tile 3. A full life gives 4, which wraps round to tile 0.
    EXPECT_EQ(0u, LegacyTileFrame(1.0f, 1.0f, 4.0f, 4));
    EXPECT_EQ(1u, LegacyTileFrame(0.6f, 1.0f, 4.0f, 4));
    EXPECT_EQ(3u, LegacyTileFrame(0.2f, 1.0f, 4.0f, 4));
    // No start energy reads as the end of life, without dividing by zero.
    EXPECT_EQ(0u, LegacyTileFrame(1.0f, 0.0f, 4.0f, 4));
}

TEST(LegacyParticleQuads, AQuarterTurnPutsTheFirstCornerAtTheTopRight)
{
    Matrix4x4f view;
    view.SetIdentity();
    Particle p = {};
    p.position = Vector3f(1, 2, -10);
    p.size = 1.0f;
    p.rotation = 1.5707964f;
    // The limit of 100 is far above the size of 1, so the corners show the rotation alone.
    const LegacySizeLimit unlimited = LegacySizeLimitFor(100.0f, 1.0f, true, 1.0f);
    Vector3f corners[4];
    // Unturned, the first corner is the top left, (0.5, 2.5) around the centre (1, 2); a positive
    // quarter turn goes clockwise and takes it to (1.5, 2.5). The tolerance is there because the
    // angle is just a rounded half pi.
    LegacyBillboardCorners(view, unlimited, p, true, corners);
    EXPECT_NEAR(1.5f, corners[0].x, 1e-6f);
    EXPECT_NEAR(2.5f, corners[0].y, 1e-6f);
    // With the flag off the particle's rotation is ignored, and the corner can be compared
    // exactly.
    LegacyBillboardCorners(view, unlimited, p, false, corners);
    EXPECT_EQ(Vector3f(0.5f, 2.5f, -10.0f), corners[0]);
}
}

/*
 * Checks the wind that single zones and the sum of all listed zones exert on a box, as a vector
 * whose x, y and z are the force and whose w is the turbulence. The fixture creates each zone on
 * its own game object and destroys those objects afterwards, because zones live in one global list
 * that the next test would otherwise find filled. Most tests pass one zone, a box and a time
 * straight to ComputeWindForce; the list matters for ComputeTotalWind and for the test of enabling
 * and disabling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Filters/WindZone.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// 1 + 0.5 · 0.333 · (cos 0 + cos 0 + cos 0): the default pulse at time 0 on the origin.
constexpr float kDefaultPulse = 1.4995f;

class WindZoneTest : public testing::Test
{
protected:
    // Destroying the game objects takes their zones out of the global list, which the test without
    // zones requires to be empty.
    ~WindZoneTest() override
    {
        for (Tamso::GameObject* gameObject : m_GameObjects)
            DestroyObjectWithChecks(gameObject);
    }

    // The zone is enabled and listed as soon as it is created. The fixture keeps the game object,
    // so callers must not destroy that themselves; destroying just the zone is fine.
    WindZone& NewZone(const Vector3f& position, const Vector3f& eulerDegrees = Vector3f::zero)
    {
        Tamso::GameObject& gameObject = CreateGameObject("Wind", "Transform", "WindZone", nullptr);
        m_GameObjects.push_back(&gameObject);
        gameObject.GetTransform()->SetPosition(position);
        gameObject.GetTransform()->SetLocalEulerAngles(eulerDegrees);
        return *static_cast<WindZone*>(gameObject.QueryComponentExactType(ClassID(WindZone)));
    }

    static std::vector<WindZone*> ListedZones()
    {
        std::vector<WindZone*> zones;
        const WindZoneList& list = GetWindZoneList();
        // The nodes are visited in list order, so comparing the result also checks the order in
        // which zones joined.
        for (const ListNode<WindZone>* node = list.Begin(); node != list.End(); node = node->GetNext())
            zones.push_back(node->GetOwner());
        return zones;
    }

private:
    std::vector<Tamso::GameObject*> m_GameObjects;
};

void ExpectWind(const Vector4f& expected, const Vector4f& wind)
{
    EXPECT_NEAR(expected.x, wind.x, 1e-5f);
    EXPECT_NEAR(expected.y, wind.y, 1e-5f);
    EXPECT_NEAR(expected.z, wind.z, 1e-5f);
    EXPECT_NEAR(expected.w, wind.w, 1e-5f);
}

TEST_F(WindZoneTest, WithoutZonesThereIsNoWind)
{
    ASSERT_TRUE(GetWindZoneList().Empty());
    EXPECT_EQ(Vector4f(0, 0, 0, 0), ComputeTotalWind(AABB(Vector3f::zero, Vector3f(1, 1, 1))));
}

TEST_F(WindZoneTest, ADefaultDirectionalZoneBlowsAlongItsForwardAxisWithThePulse)
{
    // Turned 90° about y: forward is +x.
    const WindZone& zone = NewZone(Vector3f(50, 0, 0), Vector3f(0, 90, 0));
    // The zone stands 50 units away and still blows at full strength: a directional zone has no
    // falloff. Time 0 and a box at the origin make every cosine 1.
    ExpectWind(Vector4f(kDefaultPulse, 0, 0, kDefaultPulse), ComputeWindForce(zone, AABB(Vector3f::zero, Vector3f(1, 1, 1)), 0.0f));
}

TEST_F(WindZoneTest, ThePulseMovesWithTimeAndAcrossTheGroundPlane)
{
    WindZone& zone = NewZone(Vector3f::zero);
    zone.SetWindPulseFrequency(0.5f);
    const struct
    {
        // In the first case the angle is 2 · π · 0.5 = π, in the second 0.1 · 3 + 0.1 · 4 = 0.7.
        // The height of 7 does not enter, since the pulse varies over x and z alone.
        float time;
        Vector3f center;
    } cases[] = {{2.0f, Vector3f::zero}, {0.0f, Vector3f(3, 7, 4)}, {1.0f, Vector3f(-2, 0, 5)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.time);
        const float angle = c.time * 3.1415927f * 0.5f + 0.1f * c.center.x + 0.1f * c.center.z;
        const float pulse = 1.0f + 0.5f * 0.333f * (std::cos(angle) + std::cos(0.05f * angle) + std::cos(0.375f * angle));
        // An unturned zone blows along +z, so the pulse appears in z and again as the turbulence
        // in w.
        ExpectWind(Vector4f(0, 0, pulse, pulse), ComputeWindForce(zone, AABB(c.center, Vector3f(1, 1, 1)), c.time));
    }
}

TEST_F(WindZoneTest, ASphericalZoneFallsOffToNothingAtItsRadius)
{
    WindZone& zone = NewZone(Vector3f::zero);
    zone.SetMode(WindZone::kSpherical);
    // Without the pulse the strength is exactly the falloff.
    zone.SetWindPulseMagnitude(0.0f);
    // Nearest points 20 and 25 away: nothing.
    EXPECT_EQ(Vector4f(0, 0, 0, 0), ComputeWindForce(zone, AABB(Vector3f(21, 0, 0), Vector3f(1, 1, 1)), 0.0f));
    // Past the radius the formula would turn negative, 1 - 625 / 400 = -0.56, and pull instead of
    // push; the result has to be zero there too.
    EXPECT_EQ(Vector4f(0, 0, 0, 0), ComputeWindForce(zone, AABB(Vector3f(0, 0, -26), Vector3f(1, 1, 1)), 0.0f));
    // Nearest point 10 away: falloff 1 - 100/400, aimed at the box centre raised by half its extent.
    ExpectWind(Vector4f(0.75f, 0, 0, 0.75f), ComputeWindForce(zone, AABB(Vector3f(11, 0, 0), Vector3f(1, 0, 1)), 0.0f));
    // A box holding the zone: falloff 1, towards (0, 0.5 · 2, 3).
    const Vector4f inside = ComputeWindForce(zone, AABB(Vector3f(0, 0, 3), Vector3f(4, 2, 4)), 0.0f);
    // The direction (0, 1, 3) has length √10 and is normalised, so the force has length 1, equal
    // to the turbulence.
    ExpectWind(Vector4f(0, 1.0f / std::sqrt(10.0f), 3.0f / std::sqrt(10.0f), 1.0f), inside);
}

TEST_F(WindZoneTest, EveryModeButZeroIsSpherical)
{
    WindZone& zone = NewZone(Vector3f::zero);
    zone.SetMode(static_cast<WindZone::Mode>(7));
    zone.SetWindPulseMagnitude(0.0f);
    const Vector4f wind = ComputeWindForce(zone, AABB(Vector3f(-5, 0, 0), Vector3f(1, 0, 1)), 0.0f);
    // The box lies towards -x and the wind blows at it, away from the zone. A directional zone
    // would blow along +z instead, which the check on z rules out.
    EXPECT_LT(wind.x, 0.0f);
    EXPECT_NEAR(wind.z, 0.0f, 1e-6f);
}

TEST_F(WindZoneTest, AtItsOwnAimPointASphericalZoneHasOnlyTurbulence)
{
    WindZone& zone = NewZone(Vector3f(0, 1, 0));
    zone.SetMode(WindZone::kSpherical);
    zone.SetWindPulseMagnitude(0.0f);
    // The aim point is the box centre raised by half its extent, 0 + 0.5 · 2 = 1, which is where
    // the zone stands. The direction then has no length and must come out as zero rather than NaN,
    // while the turbulence keeps its full falloff of 1.
    ExpectWind(Vector4f(0, 0, 0, 1), ComputeWindForce(zone, AABB(Vector3f::zero, Vector3f(1, 2, 1)), 0.0f));
}

TEST_F(WindZoneTest, OppositeZonesCancelInTheirDirectionAndAddTheirTurbulence)
{
    NewZone(Vector3f::zero);
    NewZone(Vector3f::zero, Vector3f(0, 180, 0));
    // No time is passed here; the expected pulse is that of time 0.
    const Vector4f total = ComputeTotalWind(AABB(Vector3f::zero, Vector3f(1, 1, 1)));
    ExpectWind(Vector4f(0, 0, 0, 2 * kDefaultPulse), total);
}

TEST_F(WindZoneTest, DisablingLeavesTheListAtOnceAndEnablingAppends)
{
    WindZone& first = NewZone(Vector3f::zero);
    WindZone& second = NewZone(Vector3f::zero);
    EXPECT_EQ((std::vector<WindZone*>{&first, &second}), ListedZones());
    first.SetEnabled(false);
    EXPECT_EQ((std::vector<WindZone*>{&second}), ListedZones());
    ExpectWind(Vector4f(0, 0, kDefaultPulse, kDefaultPulse), ComputeTotalWind(AABB(Vector3f::zero, Vector3f(1, 1, 1))));
    first.SetEnabled(true);
    // Enabling again does not restore the old place: first now follows second.
    EXPECT_EQ((std::vector<WindZone*>{&second, &first}), ListedZones());
    second.GetGameObject()->Deactivate();
    EXPECT_EQ((std::vector<WindZone*>{&first}), ListedZones());
    // Destroys only the component; its game object stays for the fixture to destroy.
    DestroyObjectWithChecks(&first);
    EXPECT_TRUE(GetWindZoneList().Empty());
}
}

/*
 * Tests wheel shapes on a small car: tyre curves, suspension, drive, brakes, steering and a wheel
 * in the air. MakeCar builds a chassis with four wheels above the fixture's floor, Step lets the
 * suspension settle, and the tests then set torques or angles and read contacts and axle speeds
 * back. The expected numbers follow from the masses, radii and spring rates in MakeCar, so a
 * change there means working them out again.
 */
#include "KitFixture.h"

#include <cmath>

#include "Platform/PhysicsKit/WheelShape.h"

using namespace PhysicsKit;

namespace
{
// A body of mass 100 on four wheels of radius 0.4 and travel 0.3 over a floor whose top is y = 0.
// The springs carry the body with a compression of 0.15; each wheel has mass 20.
class KitWheel : public KitFixture
{
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base version, so it has to be called here, before the
        // floor is made.
        KitFixture::SetUp();
        MakeStaticBox(Vector3f(0.0f, -1.0f, 0.0f), Vector3f(100.0f, 1.0f, 100.0f));
    }

    Actor& MakeCar(float height)
    {
        BoxShapeDesc chassis;
        chassis.dimensions = Vector3f(1.0f, 0.25f, 2.0f);
        WheelShapeDesc wheels[4];
        const Vector3f corners[4] = {{-1.0f, -0.25f, 1.5f}, {1.0f, -0.25f, 1.5f}, {-1.0f, -0.25f, -1.5f}, {1.0f, -0.25f, -1.5f}};
        BodyDesc body;
        body.mass = 100.0f;
        // The inertia of a solid 2 x 0.5 x 4 box of mass 100; about x, for example, 100 / 12 *
        // (0.5² + 4²) is about 135.
        body.massSpaceInertia = Vector3f(135.0f, 167.0f, 35.0f);
        ActorDesc desc;
        desc.globalPose.position = Vector3f(0.0f, height, 0.0f);
        desc.body = &body;
        // The chassis goes in first and the wheels after it, an order WheelOf relies on. The list
        // holds pointers, so the wheel descriptors live in a fixed array whose elements don't
        // move.
        desc.shapes.push_back(&chassis);
        for (int i = 0; i < 4; ++i)
        {
            wheels[i].localPose.position = corners[i];
            wheels[i].radius = 0.4f;
            wheels[i].suspensionTravel = 0.3f;
            // The spring rate is a quarter of the weight over the wanted compression: 245.25 N /
            // 0.15 m = 1635 N/m.
            wheels[i].suspension = {100.0f * 9.81f / 4.0f / 0.15f, 300.0f, 1.0f};
            wheels[i].longitudalTireForceFunction = {1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f};
            wheels[i].lateralTireForceFunction = {1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f};
            wheels[i].inverseWheelMass = 0.05f;
            wheels[i].wheelFlags = kWheelInputLateralSlipVelocity | kWheelInputLongitudinalSlipVelocity;
            wheels[i].materialIndex = 0;
            desc.shapes.push_back(&wheels[i]);
        }
        return *m_Scene->CreateActor(desc);
    }

    // Shape 0 is the chassis, so wheel 0 is shape 1. Wheels 0 and 1 are the pair at z = 1.5.
    static Wheel& WheelOf(Actor& car, int index) { return *car.GetShapes()[1 + index]->GetWheel(); }
};
}

TEST_F(KitWheel, TireCurvesRiseToTheExtremumAndSettleOnTheAsymptote)
{
    // The last value scales the force: the peak at slip 1 is 20000 * 2 = 40000, and from slip 2 on
    // the force stays at 10000 * 2 = 20000. Slip 1.5 lies midway, at 30000, and a negative slip
    // mirrors the sign.
    const TireFunctionDesc curve{1.0f, 20000.0f, 2.0f, 10000.0f, 2.0f};
    const struct
    {
        float slip;
        float force;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 20000.0f}, {1.0f, 40000.0f}, {1.5f, 30000.0f}, {2.0f, 20000.0f}, {9.0f, 20000.0f}, {-1.0f, -40000.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(curve.Evaluate(c.slip), c.force) << c.slip;
    // Its extremum lies at slip 2, beyond the asymptote at slip 1, so the curve is invalid.
    EXPECT_FALSE((TireFunctionDesc{2.0f, 1.0f, 1.0f, 1.0f, 1.0f}.IsValid()));
    WheelShapeDesc desc;
    EXPECT_TRUE(desc.IsValid());
    desc.inverseWheelMass = 0.0f;
    EXPECT_FALSE(desc.IsValid());
}

TEST_F(KitWheel, SuspensionsCarryTheBodyWithoutCollidingOrAddingMass)
{
    Actor& car = MakeCar(0.9f);
    EXPECT_FLOAT_EQ(car.GetMass(), 100.0f);
    EXPECT_EQ(m_Scene->GetStaticShapeCount(), 1u);
    Step(0.02f, 200);
    // The wheel mounts are 0.25 below the centre, the suspension keeps 0.3 - 0.15 = 0.15 of its
    // travel, and the radius is 0.4: together 0.8.
    EXPECT_NEAR(car.GetGlobalPosition().y, 0.8f, 0.02f);
    for (int i = 0; i < 4; ++i)
    {
        const WheelContactData* contact = WheelOf(car, i).GetContact();
        ASSERT_NE(contact, nullptr);
        EXPECT_NEAR(contact->contactForce, 245.25f, 10.0f);
        EXPECT_NEAR(contact->contactNormal.y, 1.0f, 1e-5f);
        EXPECT_NEAR(contact->contactPoint.y, 0.0f, 1e-4f);
        EXPECT_NEAR(contact->longitudalDirection.z, 1.0f, 1e-5f);
        EXPECT_NEAR(contact->lateralDirection.x, 1.0f, 1e-5f);
        EXPECT_EQ(contact->otherShape->GetType(), ShapeType::kBox);
    }
}

TEST_F(KitWheel, MotorTorqueDrivesTheBodyForwardAndBrakesStopIt)
{
    Actor& car = MakeCar(0.9f);
    Step(0.02f, 50);
    for (int i = 0; i < 4; ++i)
        WheelOf(car, i).SetMotorTorque(100.0f);
    // The car may have fallen asleep while settling, so it is woken for the torque to act.
    car.WakeUp();
    Step(0.02f, 50);
    EXPECT_GT(car.GetLinearVelocity().z, 0.5f);
    EXPECT_NEAR(car.GetLinearVelocity().x, 0.0f, 0.1f);
    EXPECT_GT(WheelOf(car, 0).GetAxleSpeed(), 0.0f);
    for (int i = 0; i < 4; ++i)
    {
        WheelOf(car, i).SetMotorTorque(0.0f);
        WheelOf(car, i).SetBrakeTorque(1000.0f);
    }
    Step(0.02f, 100);
    EXPECT_NEAR(car.GetLinearVelocity().z, 0.0f, 0.05f);
    EXPECT_NEAR(WheelOf(car, 0).GetAxleSpeed(), 0.0f, 1e-4f);
}

TEST_F(KitWheel, SteeringTurnsTheTyreDirectionsAndTheBody)
{
    Actor& car = MakeCar(0.9f);
    Step(0.02f, 50);
    for (int i = 0; i < 4; ++i)
        WheelOf(car, i).SetMotorTorque(100.0f);
    WheelOf(car, 0).SetSteerAngle(0.5f);
    WheelOf(car, 1).SetSteerAngle(0.5f);
    car.WakeUp();
    // A single step refreshes the contact's directions before the body has had time to turn, so
    // they show the steering angle alone.
    Step(0.02f, 1);
    const WheelContactData* contact = WheelOf(car, 0).GetContact();
    ASSERT_NE(contact, nullptr);
    EXPECT_NEAR(contact->longitudalDirection.x, std::sin(0.5f), 1e-3f);
    EXPECT_NEAR(contact->longitudalDirection.z, std::cos(0.5f), 1e-3f);
    Step(0.02f, 100);
    EXPECT_GT(car.GetLinearVelocity().x, 0.1f);
}

TEST_F(KitWheel, InTheAirAWheelHasNoContactAndItsAxleSpinsFreely)
{
    Actor& car = MakeCar(5.0f);
    WheelOf(car, 0).SetMotorTorque(32.0f);
    Step(0.02f, 1);
    // Even with the suspension fully extended the wheel's lowest point is at 5 - 0.25 - 0.3 - 0.4
    // = 4.05, well clear of the floor.
    EXPECT_EQ(WheelOf(car, 0).GetContact(), nullptr);
    // Mass 20 and radius 0.4: 32 / 3.2 radians per second squared for 0.02 s.
    EXPECT_NEAR(WheelOf(car, 0).GetAxleSpeed(), 0.2f, 1e-5f);
}

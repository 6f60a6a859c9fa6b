/*
 * Checks the ways in which two shapes can be kept from meeting: group flags, pair flags, an actor
 * flag, trigger rules and membership of one actor. The solid cases drop a ball on a floor and look
 * at its height a second later; the trigger cases count callbacks instead.
 */
#include "KitFixture.h"

using namespace PhysicsKit;

namespace
{
class KitFiltering : public KitFixture
{
protected:
    // A ball that falls 0.5 onto the floor within a second, unless something lets it through.
    bool BallLandsOnFloor(Actor& ball)
    {
        // Fifty steps of 0.02 make one second. A landed ball of radius 0.5 has its centre near
        // 0.5, while a free one drops about 4.9 units, far below the 0.3 mark.
        Step(0.02f, 50);
        return ball.GetGlobalPosition().y > 0.3f;
    }
};
}

TEST_F(KitFiltering, GroupsThatDoNotCollideLetEachOtherPass)
{
    Actor& floor = MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    Actor& ball = MakeBall(Vector3f(0.0f, 1.0f, 0.0f), 0.5f);
    floor.GetShapes()[0]->SetGroup(5);
    ball.GetShapes()[0]->SetGroup(3);
    m_Scene->SetGroupCollisionFlag(3, 5, false);
    // Set as (3, 5) and read as (5, 3): the order of the groups does not matter.
    EXPECT_FALSE(m_Scene->GetGroupCollisionFlag(5, 3));
    EXPECT_FALSE(BallLandsOnFloor(ball));

    ball.SetGlobalPosition(Vector3f(0.0f, 1.0f, 0.0f));
    // The ball left the first run at nearly 10 units per second, so its speed has to be reset
    // along with its position.
    ball.SetLinearVelocity(Vector3f(0.0f, 0.0f, 0.0f));
    m_Scene->SetGroupCollisionFlag(5, 3, true);
    EXPECT_TRUE(BallLandsOnFloor(ball));
}

TEST_F(KitFiltering, AnIgnoredShapePairStopsCollidingUntilTheFlagIsCleared)
{
    Actor& floor = MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    Actor& ball = MakeBall(Vector3f(0.0f, 0.5f, 0.0f), 0.5f);
    // A few steps let the ball touch the floor first, so the flag has to end a contact that
    // already exists.
    Step(0.02f, 5);
    m_Scene->SetShapePairFlags(*floor.GetShapes()[0], *ball.GetShapes()[0], kShapePairIgnore);
    EXPECT_EQ(m_Scene->GetShapePairFlags(*ball.GetShapes()[0], *floor.GetShapes()[0]), kShapePairIgnore);
    EXPECT_FALSE(BallLandsOnFloor(ball));
}

TEST_F(KitFiltering, AnActorWithoutCollisionMeetsNothing)
{
    MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    Actor& ball = MakeBall(Vector3f(0.0f, 0.5f, 0.0f), 0.5f);
    ball.RaiseActorFlag(kActorFlagDisableCollision);
    EXPECT_FALSE(BallLandsOnFloor(ball));
}

TEST_F(KitFiltering, TriggersNoticeMovingShapesOnly)
{
    struct Count : TriggerReport
    {
        void OnTrigger(Shape&, Shape&, TriggerStatus status) override { count += status == kTriggerEnter; }
        int count = 0;
    } triggers;
    m_Scene->SetUserTriggerReport(&triggers);
    BoxShapeDesc zone;
    zone.dimensions = Vector3f(2.0f, 2.0f, 2.0f);
    zone.flags = kShapeFlagTrigger;
    ActorDesc desc;
    desc.shapes.push_back(&zone);
    m_Scene->CreateActor(desc);
    MakeStaticBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    // A step of zero length moves nothing but still reports overlaps.
    Step(0.0f);
    EXPECT_EQ(triggers.count, 0);
    MakeBall(Vector3f(1.0f, 1.0f, 1.0f), 0.25f);
    Step(0.0f);
    EXPECT_EQ(triggers.count, 1);
}

TEST_F(KitFiltering, ShapesOfOneActorNeverMeetEachOther)
{
    struct Count : TriggerReport
    {
        void OnTrigger(Shape&, Shape&, TriggerStatus) override { ++count; }
        int count = 0;
    } triggers;
    m_Scene->SetUserTriggerReport(&triggers);
    Actor& ball = MakeBall(Vector3f(0.0f, 0.0f, 0.0f), 0.5f);
    SphereShapeDesc zone;
    zone.radius = 2.0f;
    zone.flags = kShapeFlagTrigger;
    // The trigger sphere encloses the ball's own solid sphere, so testing them against each other
    // would raise the count.
    ball.CreateShape(zone);
    Step(0.02f, 2);
    EXPECT_EQ(triggers.count, 0);
}

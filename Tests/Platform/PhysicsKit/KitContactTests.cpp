/*
 * Checks which contact and trigger events the scene reports, in which step, and with what data.
 * Two recording listeners are registered in SetUp and copy everything they are told, so the tests
 * can inspect it once the step is over. The first tests look at single records: events, normals,
 * forces, velocities and shape pairs. The later ones run 1200 frames and condense the records into
 * one word of events per step, which exposes a touch that flickers. That only works if the records
 * are emptied before each step, and PushedStep takes care of it.
 */
#include "KitFixture.h"

#include "Platform/PhysicsKit/PhysicsMaterial.h"

using namespace PhysicsKit;

namespace
{
// One notification, flattened. Shapes holds two entries per shape pair, the first actor's and then
// the second's, while the points of all pairs run together in one list.
struct ContactEventRecord
{
    Actor* first;
    Actor* second;
    uint32_t events;
    Vector3f normalForce;
    Vector3f velocities[2];
    std::vector<ContactPoint> points;
    std::vector<const Shape*> shapes;
};

class RecordingContacts : public ContactReport
{
public:
    void OnContactNotify(const ContactPair& pair, uint32_t events) override
    {
        // The members are filled by position, so this list must follow the order in which the
        // record declares them.
        ContactEventRecord record{pair.actors[0], pair.actors[1], events, pair.sumNormalForce,
                                  {pair.linearVelocities[0], pair.linearVelocities[1]}, {}, {}};
        for (uint32_t s = 0; s < pair.shapePairCount; ++s)
        {
            const ContactShapePair& shapes = pair.shapePairs[s];
            record.shapes.push_back(shapes.shapes[0]);
            record.shapes.push_back(shapes.shapes[1]);
            record.points.insert(record.points.end(), shapes.points, shapes.points + shapes.pointCount);
        }
        records.push_back(record);
    }
    std::vector<ContactEventRecord> records;
};

struct TriggerEventRecord
{
    Shape* trigger;
    Shape* other;
    TriggerStatus status;
};

class RecordingTriggers : public TriggerReport
{
public:
    void OnTrigger(Shape& trigger, Shape& other, TriggerStatus status) override { records.push_back({&trigger, &other, status}); }
    std::vector<TriggerEventRecord> records;
};

class KitContacts : public KitFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first, because m_Scene is used right after it.
        KitFixture::SetUp();
        m_Scene->SetUserContactReport(&m_Contacts);
        m_Scene->SetUserTriggerReport(&m_Triggers);
    }
    RecordingContacts m_Contacts;
    RecordingTriggers m_Triggers;
};
}

TEST_F(KitContacts, TouchingPairsReportStartPersistAndEndAsTheirGroupsAsk)
{
    Actor& floor = MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    // The ball's lowest point is 0.01 below the floor's top, so the two touch from the first step.
    Actor& ball = MakeBall(Vector3f(0.0f, 0.49f, 0.0f), 0.5f);
    m_Scene->SetActorGroupPairFlags(0, 1, kContactStartTouch | kContactEndTouch | kContactTouch);

    // Both actors are still in group 0, and only the pair 0 and 1 asks for reports, so these
    // touching steps stay silent.
    Step(0.02f, 3);
    EXPECT_TRUE(m_Contacts.records.empty());

    // The change of group makes the pair reportable, and it then begins with a start event even
    // though the bodies have been touching for three steps.
    ball.SetGroup(1);
    Step(0.02f);
    ASSERT_EQ(m_Contacts.records.size(), 1u);
    EXPECT_EQ(m_Contacts.records[0].events, kContactStartTouch);
    Step(0.02f, 2);
    ASSERT_EQ(m_Contacts.records.size(), 3u);
    EXPECT_EQ(m_Contacts.records[2].events, kContactTouch);

    // Moving the ball away ends the touch in the next step, with an event that has no contact
    // points.
    ball.SetGlobalPosition(Vector3f(0.0f, 3.0f, 0.0f));
    Step(0.02f);
    ASSERT_EQ(m_Contacts.records.size(), 4u);
    EXPECT_EQ(m_Contacts.records[3].events, kContactEndTouch);
    EXPECT_TRUE(m_Contacts.records[3].points.empty());
    // Which actor comes first is not promised, so both orders are accepted.
    EXPECT_TRUE(&floor == m_Contacts.records[3].first || &floor == m_Contacts.records[3].second);
}

TEST_F(KitContacts, NormalsPointFromTheSecondActorToTheFirstAndForcesCarryTheWeight)
{
    Actor& ball = MakeBall(Vector3f(0.0f, 0.49f, 0.0f), 0.5f, 2.0f);
    Actor& floor = MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    m_Scene->SetActorGroupPairFlags(0, 0, kContactTouch);
    Step(0.02f, 20);
    ASSERT_FALSE(m_Contacts.records.empty());
    const ContactEventRecord& last = m_Contacts.records.back();
    ASSERT_FALSE(last.points.empty());
    // Normal and force point towards the first actor. The sign turns them towards the ball
    // whichever place it has in the pair.
    const float sign = last.first == &ball ? 1.0f : -1.0f;
    EXPECT_TRUE(CompareApproximately(last.points[0].normal * sign, Vector3f(0.0f, 1.0f, 0.0f), 1e-6f));
    // At rest the floor carries the ball's weight, 2 * 9.81 = 19.62.
    EXPECT_NEAR(last.normalForce.y * sign, 2.0f * 9.81f, 0.5f);
    EXPECT_EQ(last.shapes[last.first == &ball ? 0 : 1], ball.GetShapes()[0]);
    EXPECT_EQ(last.shapes[last.first == &ball ? 1 : 0], floor.GetShapes()[0]);
}

TEST_F(KitContacts, ABounceThatStartsAndEndsInOneStepReportsBoth)
{
    MaterialDesc bouncy;
    bouncy.restitution = 1.0f;
    // With the maximum rule a restitution of 1 wins against whatever the other material has.
    bouncy.restitutionCombineMode = kCombineMaximum;
    m_Scene->GetMaterialFromIndex(0)->LoadFromDesc(bouncy);
    MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    Actor& ball = MakeBall(Vector3f(0.0f, 0.505f, 0.0f), 0.5f);
    // The gap is 0.005 and the ball covers 0.16 in one step, so it hits and leaves again within a
    // single step.
    ball.SetLinearVelocity(Vector3f(0.0f, -8.0f, 0.0f));
    m_Scene->SetActorGroupPairFlags(0, 0, kContactStartTouch | kContactEndTouch);
    Step(0.02f);
    ASSERT_EQ(m_Contacts.records.size(), 1u);
    EXPECT_EQ(m_Contacts.records[0].events, kContactStartTouch | kContactEndTouch);
    EXPECT_GT(ball.GetLinearVelocity().y, 5.0f);
}

TEST_F(KitContacts, PointsAreGroupedByTheShapesOfEachActorThatTouch)
{
    // A dumbbell of two balls on a floor of two boxes, each ball on its own box.
    BoxShapeDesc left;
    // The half width of 1 around x = -1 and x = 1 makes the boxes meet at x = 0 with their tops at
    // height 0, each under one ball.
    left.dimensions = Vector3f(1.0f, 0.5f, 1.0f);
    left.localPose.position = Vector3f(-1.0f, -0.5f, 0.0f);
    BoxShapeDesc right = left;
    right.localPose.position = Vector3f(1.0f, -0.5f, 0.0f);
    ActorDesc floorDesc;
    floorDesc.shapes = {&left, &right};
    Actor& floor = *m_Scene->CreateActor(floorDesc);

    SphereShapeDesc ballA;
    ballA.radius = 0.25f;
    ballA.localPose.position = Vector3f(-1.0f, 0.0f, 0.0f);
    SphereShapeDesc ballB = ballA;
    ballB.localPose.position = Vector3f(1.0f, 0.0f, 0.0f);
    BodyDesc body;
    body.mass = 1.0f;
    body.massSpaceInertia = Vector3f(1.0f, 1.0f, 1.0f);
    ActorDesc dumbbellDesc;
    dumbbellDesc.body = &body;
    dumbbellDesc.globalPose.position = Vector3f(0.0f, 0.3f, 0.0f);
    dumbbellDesc.shapes = {&ballA, &ballB};
    Actor& dumbbell = *m_Scene->CreateActor(dumbbellDesc);
    ASSERT_TRUE(dumbbell.UpdateMassFromShapes(0.0f, 1.0f));

    m_Scene->SetActorGroupPairFlags(0, 0, kContactTouch);
    Step(0.02f, 30);
    ASSERT_FALSE(m_Contacts.records.empty());
    const ContactEventRecord& last = m_Contacts.records.back();
    // Two shape pairs of two shapes each; a ball paired with the wrong box would add more.
    ASSERT_EQ(last.shapes.size(), 4u);
    const bool dumbbellFirst = last.first == &dumbbell;
    for (size_t pair = 0; pair < 2; ++pair)
    {
        // Entries 2 * pair and 2 * pair + 1 belong to the first and second actor, so the offset
        // depends on which of them is the dumbbell.
        const Shape* ballShape = last.shapes[pair * 2 + (dumbbellFirst ? 0 : 1)];
        const Shape* floorShape = last.shapes[pair * 2 + (dumbbellFirst ? 1 : 0)];
        const bool leftBall = ballShape == dumbbell.GetShapes()[0];
        // The two pairs may come in either order, so the box expected is worked out from the ball
        // that was found.
        EXPECT_EQ(floorShape, floor.GetShapes()[leftBall ? 0 : 1]);
    }
    // Resting shapes overlap by the skin width.
    EXPECT_NEAR(dumbbell.GetGlobalPosition().y, 0.25f - 0.025f, 0.005f);
}

TEST_F(KitContacts, TriggersReportEnterStayAndLeaveAsTheirFlagsAsk)
{
    BoxShapeDesc zone;
    zone.dimensions = Vector3f(1.0f, 0.5f, 1.0f);
    zone.flags = kShapeFlagTrigger;
    ActorDesc desc;
    desc.globalPose.position = Vector3f(0.0f, 2.0f, 0.0f);
    desc.shapes.push_back(&zone);
    Actor& trigger = *m_Scene->CreateActor(desc);
    // The ball starts with its lowest point at 2.95, above the zone's top at 2.5, so that entering
    // is seen as an event of its own.
    Actor& ball = MakeBall(Vector3f(0.0f, 3.2f, 0.0f), 0.25f);

    // Ends once the ball is below 0.5. It is clear of the zone as soon as its centre passes 1.25,
    // so the leave event has come by then.
    for (int i = 0; i < 40 && ball.GetGlobalPosition().y > 0.5f; ++i)
        Step(0.02f);
    ASSERT_GE(m_Triggers.records.size(), 3u);
    EXPECT_EQ(m_Triggers.records.front().status, kTriggerEnter);
    EXPECT_EQ(m_Triggers.records.front().trigger, trigger.GetShapes()[0]);
    EXPECT_EQ(m_Triggers.records.front().other, ball.GetShapes()[0]);
    EXPECT_EQ(m_Triggers.records.back().status, kTriggerLeave);
    // Leaves out the first and last records, which were checked as enter and leave.
    for (size_t i = 1; i + 1 < m_Triggers.records.size(); ++i)
        EXPECT_EQ(m_Triggers.records[i].status, kTriggerStay);

    m_Triggers.records.clear();
    trigger.GetShapes()[0]->SetFlag(kShapeFlagTriggerOnStay, false);
    trigger.GetShapes()[0]->SetFlag(kShapeFlagTriggerOnLeave, false);
    // Put back inside at rest, the ball sinks only a few hundredths in three steps. It stays in
    // the zone, and the silenced stay events are the ones that would have shown.
    ball.SetGlobalPosition(Vector3f(0.0f, 2.0f, 0.0f));
    ball.SetLinearVelocity(Vector3f(0.0f, 0.0f, 0.0f));
    Step(0.02f, 3);
    ASSERT_EQ(m_Triggers.records.size(), 1u);
    EXPECT_EQ(m_Triggers.records[0].status, kTriggerEnter);
}

TEST_F(KitContacts, AStepOfNoTimeReportsWithoutMovingAnything)
{
    BoxShapeDesc zone;
    zone.dimensions = Vector3f(1.0f, 1.0f, 1.0f);
    zone.flags = kShapeFlagTrigger;
    ActorDesc desc;
    desc.shapes.push_back(&zone);
    m_Scene->CreateActor(desc);
    Actor& ball = MakeBall(Vector3f(0.0f, 5.0f, 0.0f), 0.25f);
    ball.SetLinearVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    // Even a step of zero length looks for overlaps; the ball is outside the zone here, so nothing
    // may be reported.
    Step(0.0f);
    EXPECT_TRUE(m_Triggers.records.empty());
    ball.SetGlobalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    Step(0.0f);
    ASSERT_EQ(m_Triggers.records.size(), 1u);
    EXPECT_EQ(m_Triggers.records[0].status, kTriggerEnter);
    // Both values are compared exactly, because neither gravity nor the velocity may act in zero
    // time.
    EXPECT_EQ(ball.GetGlobalPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(ball.GetLinearVelocity(), Vector3f(1.0f, 0.0f, 0.0f));
}

TEST_F(KitContacts, AReleasedShapeLeavesNoReportBehind)
{
    BoxShapeDesc zone;
    zone.dimensions = Vector3f(1.0f, 1.0f, 1.0f);
    zone.flags = kShapeFlagTrigger;
    ActorDesc desc;
    desc.shapes.push_back(&zone);
    Actor& trigger = *m_Scene->CreateActor(desc);
    Actor& ball = MakeBall(Vector3f(0.0f, 0.0f, 0.0f), 0.25f);
    // Simulate and FetchResults are called separately so that the shape can be released between
    // them, after the step has begun and before its results are delivered.
    m_Scene->Simulate(0.0f);
    ball.ReleaseShape(*ball.GetShapes()[0]);
    m_Scene->FetchResults(kRigidBodyFinished, true);
    EXPECT_TRUE(m_Triggers.records.empty());
    // The following step must stay quiet as well: no late leave event may name the shape that is
    // gone.
    Step(0.02f);
    EXPECT_TRUE(m_Triggers.records.empty());
    m_Scene->ReleaseActor(trigger);
}

// The solver takes the approach speed out in the step that finds the pair: its start record keeps
// the speed the body met with, its persist records the speed after the step.
TEST_F(KitContacts, AStartRecordCarriesTheVelocityFromBeforeTheSolver)
{
    MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    // The ball starts 0.03 above the floor and moves 0.06 a step, so it meets the floor within the
    // first steps.
    Actor& ball = MakeBall(Vector3f(0.0f, 0.53f, 0.0f), 0.5f);
    ball.SetGroup(1);
    m_Scene->SetActorGroupPairFlags(0, 1, kContactStartTouch | kContactTouch);
    ball.SetLinearVelocity(Vector3f(0.0f, -3.0f, 0.0f));
    // Stops at the first record, so that the ball's state afterwards is that of the step in which
    // the touch began.
    for (int i = 0; i < 10 && m_Contacts.records.empty(); ++i)
        Step(0.02f);
    ASSERT_EQ(m_Contacts.records.size(), 1u);
    const ContactEventRecord& start = m_Contacts.records[0];
    ASSERT_EQ(start.events, kContactStartTouch);
    const int side = start.first == &ball ? 0 : 1;
    // The margin covers gravity, which adds about 0.2 to the speed in each step before the hit.
    EXPECT_NEAR(start.velocities[side].y, -3.0f, 0.3f);
    EXPECT_EQ(start.velocities[1 - side], Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_GT(ball.GetLinearVelocity().y, -1.0f);
    Step(0.02f);
    ASSERT_EQ(m_Contacts.records.size(), 2u);
    // The touch record of the next step matches the ball's velocity after that step exactly.
    EXPECT_EQ(m_Contacts.records[1].velocities[side], ball.GetLinearVelocity());
}

namespace
{
constexpr float kFrameStep = 1.0f / 60.0f;
// At 60 steps a second this is 20 seconds.
constexpr int kLongRun = 1200;

// The events each step reported for the pair of the two actors, or for the trigger and the
// shape, one word a step.
class PairHistory
{
public:
    // Merges the pair's events, in either actor order, and appends a word even when there were
    // none, so that the index in steps is the step number. It must be called once after each step.
    void Collect(const RecordingContacts& contacts, const Actor& a, const Actor& b)
    {
        uint32_t events = 0;
        for (const ContactEventRecord& record : contacts.records)
            if ((record.first == &a && record.second == &b) || (record.first == &b && record.second == &a))
                events |= record.events;
        steps.push_back(events);
    }
    // Unlike contacts, the roles are fixed here: the trigger has to be the trigger of the record.
    void Collect(const RecordingTriggers& triggers, const Shape& trigger, const Shape& other)
    {
        uint32_t events = 0;
        for (const TriggerEventRecord& record : triggers.records)
            if (record.trigger == &trigger && record.other == &other)
                events |= record.status;
        steps.push_back(events);
    }
    // Counts steps, not records: several records in one step count once.
    int Count(uint32_t event) const
    {
        int count = 0;
        for (uint32_t events : steps)
            count += (events & event) != 0;
        return count;
    }
    // The first step whose events hold the event, or -1.
    int First(uint32_t event) const
    {
        for (size_t i = 0; i < steps.size(); ++i)
            if ((steps[i] & event) != 0)
                return static_cast<int>(i);
        return -1;
    }
    // Every step from first to last (inclusive) reported exactly these events.
    bool AllBetween(int first, int last, uint32_t events) const
    {
        // Both ends must be valid step numbers, as they are not checked. An empty range, with
        // first above last, counts as true.
        for (int i = first; i <= last; ++i)
            if (steps[i] != events)
                return false;
        return true;
    }
    std::vector<uint32_t> steps;
};

class KitLongContacts : public KitContacts
{
protected:
    void SetUp() override
    {
        KitContacts::SetUp();
        // The actors in these tests stay in group 0, so this one pair of groups covers them all.
        m_Scene->SetActorGroupPairFlags(0, 0, kContactStartTouch | kContactEndTouch | kContactTouch);
    }
    // One frame step, the ball pushed by the force first.
    void PushedStep(Actor& ball, const Vector3f& force)
    {
        m_Contacts.records.clear();
        m_Triggers.records.clear();
        // A zero force is not passed on at all, which leaves the ball alone and free to fall
        // asleep.
        if (force != Vector3f(0.0f, 0.0f, 0.0f))
            ball.AddForce(force, kForceModeForce);
        Step(kFrameStep);
    }
    static void KeepAwake(Actor& ball)
    {
        // With both thresholds at zero a resting ball stays awake; asleep, it would stop reporting
        // touches.
        ball.SetSleepLinearVelocity(0.0f);
        ball.SetSleepAngularVelocity(0.0f);
    }
};
}

// A ball pushed along a floor rolls off its end: one start, a touch every step in between, one end.
TEST_F(KitLongContacts, ARollingBallStartsOnceTouchesEveryStepAndEndsOnceWhenItLeaves)
{
    // The floor ends at x = 20, so the ball has 38 units to roll before it drops off.
    Actor& floor = MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(20.0f, 0.5f, 2.0f));
    Actor& ball = MakeBall(Vector3f(-18.0f, 0.5f, 0.0f), 0.5f);
    PairHistory history;
    for (int i = 0; i < kLongRun; ++i)
    {
        PushedStep(ball, Vector3f(0.6f, 0.0f, 0.0f));
        history.Collect(m_Contacts, ball, floor);
    }
    ASSERT_LT(ball.GetGlobalPosition().y, -1.0f) << "the ball rolled off the floor";
    EXPECT_EQ(history.Count(kContactStartTouch), 1);
    EXPECT_EQ(history.Count(kContactEndTouch), 1);
    const int start = history.First(kContactStartTouch);
    const int end = history.First(kContactEndTouch);
    ASSERT_GE(start, 0);
    // 600 steps are ten seconds, long enough for a flickering contact to show itself.
    ASSERT_GT(end, start + 600) << "the ball rolled for seconds";
    EXPECT_TRUE(history.AllBetween(start + 1, end - 1, kContactTouch));
    // The last step holds the end event alone, without a touch beside it.
    EXPECT_EQ(history.steps[end], kContactEndTouch);
    EXPECT_TRUE(history.AllBetween(end + 1, kLongRun - 1, 0));
}

// A ball pushed along the floor rolls up to a wall and rests against it: the floor pair and then
// the wall pair touch every step, and neither ends.
TEST_F(KitLongContacts, ABallRestingAgainstAWallNeverPartsFromTheFloorOrTheWall)
{
    Actor& floor = MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    Actor& wall = MakeStaticBox(Vector3f(1.0f, 1.0f, 0.0f), Vector3f(0.5f, 1.0f, 5.0f));
    // The wall's near face is at x = 0.5, so a ball of radius 0.5 is stopped at x = 0 after
    // rolling 3 units.
    Actor& ball = MakeBall(Vector3f(-3.0f, 0.5f, 0.0f), 0.5f);
    KeepAwake(ball);
    PairHistory onFloor;
    PairHistory onWall;
    for (int i = 0; i < kLongRun; ++i)
    {
        PushedStep(ball, Vector3f(2.0f, 0.0f, 0.0f));
        onFloor.Collect(m_Contacts, ball, floor);
        onWall.Collect(m_Contacts, ball, wall);
    }
    // The ball is placed exactly on the floor, so the touch begins in the very first step.
    EXPECT_EQ(onFloor.First(kContactStartTouch), 0);
    EXPECT_GT(onWall.First(kContactStartTouch), 30) << "the ball rolled before it met the wall";
    // The same rule holds for both pairs: one start, then a touch in every step up to the last.
    for (const PairHistory* history : {&onFloor, &onWall})
    {
        EXPECT_EQ(history->Count(kContactStartTouch), 1);
        EXPECT_EQ(history->Count(kContactEndTouch), 0);
        const int start = history->First(kContactStartTouch);
        ASSERT_GE(start, 0);
        EXPECT_TRUE(history->AllBetween(start + 1, kLongRun - 1, kContactTouch));
    }
}

// A ball left to fall asleep on the floor goes quiet without parting.
TEST_F(KitLongContacts, ABallThatFallsAsleepOnTheFloorDoesNotEndItsTouch)
{
    Actor& floor = MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f));
    Actor& ball = MakeBall(Vector3f(0.0f, 0.5f, 0.0f), 0.5f);
    PairHistory history;
    for (int i = 0; i < kLongRun; ++i)
    {
        PushedStep(ball, Vector3f(0.0f, 0.0f, 0.0f));
        history.Collect(m_Contacts, ball, floor);
    }
    EXPECT_TRUE(ball.IsSleeping());
    EXPECT_EQ(history.Count(kContactStartTouch), 1);
    EXPECT_EQ(history.Count(kContactEndTouch), 0);
    // Touches come every step until it sleeps, none after.
    const int touches = history.Count(kContactTouch);
    // With the start in step 0 and, say, 90 touches, steps 1 to 90 must all be touches. As 90 is
    // the whole count, none can lie after them.
    EXPECT_TRUE(history.AllBetween(history.First(kContactStartTouch) + 1, touches, kContactTouch));
}

// A ball rolling through a trigger zone on the floor enters once, stays every step inside and
// leaves once; a ball resting inside another zone stays for good.
TEST_F(KitLongContacts, TriggerZonesSeeOneEnterAStayEveryStepAndOneLeave)
{
    MakeStaticBox(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(20.0f, 0.5f, 6.0f));
    const auto makeZone = [this](const Vector3f& position) -> Shape& {
        BoxShapeDesc zone;
        zone.dimensions = Vector3f(2.0f, 1.0f, 1.0f);
        zone.flags = kShapeFlagTrigger;
        ActorDesc desc;
        desc.globalPose.position = position;
        desc.shapes.push_back(&zone);
        return *m_Scene->CreateActor(desc)->GetShapes()[0];
    };
    // The zones lie at z = -3 and z = 3 and reach 1 to either side, so neither ball ever gets near
    // the other one's zone.
    Shape& passed = makeZone(Vector3f(0.0f, 0.5f, -3.0f));
    Shape& home = makeZone(Vector3f(0.0f, 0.5f, 3.0f));
    Actor& roller = MakeBall(Vector3f(-10.0f, 0.5f, -3.0f), 0.5f);
    Actor& rester = MakeBall(Vector3f(0.0f, 0.5f, 3.0f), 0.5f);
    // Only this ball needs it, since it lies still while the other one is being pushed.
    KeepAwake(rester);
    PairHistory passing;
    PairHistory resting;
    for (int i = 0; i < kLongRun; ++i)
    {
        // One call advances the whole scene, so both histories are collected from the same step.
        PushedStep(roller, Vector3f(0.6f, 0.0f, 0.0f));
        passing.Collect(m_Triggers, passed, *roller.GetShapes()[0]);
        resting.Collect(m_Triggers, home, *rester.GetShapes()[0]);
    }
    // The zone ends at x = 2 and the ball's radius is 0.5, so past 2.5 it is fully out and must
    // have left.
    ASSERT_GT(roller.GetGlobalPosition().x, 3.0f) << "the ball rolled through the zone";
    EXPECT_EQ(passing.Count(kTriggerEnter), 1);
    EXPECT_EQ(passing.Count(kTriggerLeave), 1);
    const int enter = passing.First(kTriggerEnter);
    const int leave = passing.First(kTriggerLeave);
    ASSERT_GT(leave, enter + 10);
    EXPECT_TRUE(passing.AllBetween(enter + 1, leave - 1, kTriggerStay));

    EXPECT_EQ(resting.Count(kTriggerEnter), 1);
    EXPECT_EQ(resting.Count(kTriggerLeave), 0);
    EXPECT_TRUE(resting.AllBetween(resting.First(kTriggerEnter) + 1, kLongRun - 1, kTriggerStay));
}

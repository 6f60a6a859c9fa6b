/*
 * Steps the world with touching colliders and checks which enter, stay and exit messages reach the
 * recorder components. The helpers put a recorder on the floor and the ball; what it receives
 * lands in a log shared by the whole test, so a test clears it before the phase it wants to look
 * at. A touching pair reports twice, once in each direction, as the message name followed by two
 * object names. Alongside the log, the tests look at the listener's records, which hold one entry
 * per pair of colliders and must go away when the pair ends.
 */
#include "Physics2DFixture.h"

#include <algorithm>
#include <array>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"

namespace
{
class ContactTest : public Physics2DFixture
{
protected:
    // A wide floor on the ground body with its top at y = 0.
    BoxCollider2D& MakeFloor(const char* name = "Floor")
    {
        // The floor gets no Rigidbody2D, which is what puts its box on the ground body.
        Tamso::GameObject& floor = MakeGameObject(name);
        AddComponentOfClass(floor, RecorderClassID());
        BoxCollider2D& box = AddComponent<BoxCollider2D>(floor);
        // With its centre at y = -0.5 the box covers x from -20 to 20 and y from -1 to 0.
        box.SetSize(Vector2f(40.0f, 1.0f));
        box.SetCenter(Vector2f(0.0f, -0.5f));
        return box;
    }
    // A ball of radius 0.5 resting on the floor.
    CircleCollider2D& MakeBall(const char* name = "Ball", const Vector3f& position = Vector3f(0.0f, 0.5f, 0.0f))
    {
        Tamso::GameObject& ball = MakeGameObject(name, position);
        AddComponentOfClass(ball, RecorderClassID());
        // The body comes before the collider, so the circle finds it as soon as it is added. At
        // the default height its lowest point is 0.5 - 0.5 = 0, so it touches the floor in the
        // first step.
        AddComponent<Rigidbody2D>(ball);
        return AddComponent<CircleCollider2D>(ball);
    }
    // Compares whole lines, so "Ball Floor" and "Floor Ball" are counted apart.
    static int Count(const std::string& line)
    {
        const std::vector<std::string> lines = ReceivedLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(ContactTest, ARestingBallGetsOneEnterThenAStayPerStepThenOneExit)
{
    BoxCollider2D& floor = MakeFloor();
    CircleCollider2D& ball = MakeBall();
    FixedSteps(1);
    const std::vector<std::string> first = ReceivedLines();
    ASSERT_EQ(first.size(), 2u);
    // Collider A's game object first, whichever that is.
    const Collision2DRecord* record = GetCollisionListener2D()->FindRecord(floor, ball);
    ASSERT_TRUE(record != nullptr);
    const std::string a = record->colliderA->GetGameObject()->GetName();
    const std::string b = record->colliderB->GetGameObject()->GetName();
    EXPECT_EQ(first[0], "OnCollisionEnter2D " + a + " " + b);
    EXPECT_EQ(first[1], "OnCollisionEnter2D " + b + " " + a);
    // The swapped flag tells the two directions of one pair apart: it is set on the message sent
    // first and clear on the second.
    EXPECT_TRUE(ReceivedMessages()[0].swapped);
    EXPECT_FALSE(ReceivedMessages()[1].swapped);
    EXPECT_GE(record->pointCount, 1);

    // The log is not cleared here, so besides three stays in each direction the count of one enter
    // also proves that no further enter was sent.
    FixedSteps(3);
    EXPECT_EQ(Count("OnCollisionStay2D Ball Floor"), 3);
    EXPECT_EQ(Count("OnCollisionStay2D Floor Ball"), 3);
    EXPECT_EQ(Count("OnCollisionEnter2D Ball Floor"), 1);

    ReceivedMessages().clear();
    // At a height of 5 the ball cannot fall back to the floor within the next step, so the contact
    // ends and stays ended.
    TransformOf(*ball.GetGameObject()).SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
    FixedSteps(1);
    EXPECT_EQ(ReceivedLines(), (std::vector<std::string>{"OnCollisionExit2D " + a + " " + b, "OnCollisionExit2D " + b + " " + a}));
    // The record has to be gone only after one more step, not already in the step that sends the
    // exit.
    FixedSteps(1);
    EXPECT_EQ(GetCollisionListener2D()->GetRecordCount(), 0u);
}

TEST_F(ContactTest, PairsTouchingWhileNoClassTakesContactMessagesGoOnStayingAndEndOnce)
{
    // All six messages are switched together, since a single one left on would mean that the
    // recorder class still takes contact messages.
    const std::array<const MessageIdentifier*, 6> messages = {&kOnCollisionEnter2D, &kOnCollisionExit2D,
                                                             &kOnCollisionStay2D,  &kOnTriggerEnter2D,
                                                             &kOnTriggerExit2D,    &kOnTriggerStay2D};
    const auto setRecorders = [&messages](bool enabled) {
        // The switch works on the class, so it silences the recorders of the floor and the ball at
        // once.
        for (const MessageIdentifier* message : messages)
            GetMessageHandler().SetMessageEnabled(RecorderClassID(), message->messageID, enabled);
    };
    MakeFloor();
    CircleCollider2D& ball = MakeBall();
    // Nothing takes a collision or trigger message while the pair starts touching.
    setRecorders(false);
    FixedSteps(3);
    setRecorders(true);
    EXPECT_TRUE(ReceivedMessages().empty());
    // The pair is tracked although nobody was told of it. Without this record the next step would
    // report an enter instead of a stay.
    EXPECT_EQ(GetCollisionListener2D()->GetRecordCount(), 1u);

    FixedSteps(1);
    // The pair entered unheard: it stays, in both directions, and does not enter again.
    EXPECT_EQ(ReceivedMessages().size(), 2u);
    EXPECT_EQ(Count("OnCollisionStay2D Ball Floor"), 1);
    EXPECT_EQ(Count("OnCollisionStay2D Floor Ball"), 1);
    EXPECT_EQ(Count("OnCollisionEnter2D Ball Floor"), 0);

    // The pair ends while nothing listens: it goes, and no exit comes later.
    ReceivedMessages().clear();
    setRecorders(false);
    TransformOf(*ball.GetGameObject()).SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
    FixedSteps(1);
    setRecorders(true);
    // Unlike in the test above, the record must be gone after this single step.
    EXPECT_EQ(GetCollisionListener2D()->GetRecordCount(), 0u);
    // The extra step, with the recorders on again, would bring out an exit that had only been put
    // off.
    FixedSteps(1);
    EXPECT_TRUE(ReceivedMessages().empty());
}

TEST_F(ContactTest, APairThatEndsAndBeginsWithinOneStepStays)
{
    CircleCollider2D& ball = MakeBall();
    MakeFloor();
    FixedSteps(1);
    ReceivedMessages().clear();
    // Box2D ends and begins the contact again when the fixture is made anew within the step.
    GetCollisionListener2D()->EndContact(ball.GetFixtures()[0]->GetBody()->GetContactList()->contact);
    GetCollisionListener2D()->BeginContact(ball.GetFixtures()[0]->GetBody()->GetContactList()->contact);
    FixedSteps(1);
    // What counts is the state at dispatch: an end followed by a begin leaves the pair touching,
    // so it gets a plain stay.
    EXPECT_EQ(Count("OnCollisionStay2D Ball Floor"), 1);
    EXPECT_EQ(Count("OnCollisionExit2D Ball Floor"), 0);
    EXPECT_EQ(Count("OnCollisionEnter2D Ball Floor"), 0);
}

TEST_F(ContactTest, ASecondFixtureOfOneColliderSendsASecondEnter)
{
    MakeFloor();
    // At this height the left square's underside is at 0.6 - 0.6 = 0 and the right one's at 0.6 -
    // 0.3 = 0.3. At equal density the table balances at x = (0.6 * -1.5 + 0.3 * 1.5) / 0.9 = -0.5,
    // outside the support between -2 and -1, so it tips to the right.
    Tamso::GameObject& table = MakeGameObject("Table", Vector3f(0.0f, 0.6f, 0.0f));
    AddComponentOfClass(table, RecorderClassID());
    AddComponent<Rigidbody2D>(table);
    PolygonCollider2D& legs = AddComponent<PolygonCollider2D>(table);
    // Two separate squares: one touches the floor now, the other (higher) a few steps later.
    const Vector2f left[] = {Vector2f(-2.0f, -0.6f), Vector2f(-1.0f, -0.6f), Vector2f(-1.0f, 0.0f), Vector2f(-2.0f, 0.0f)};
    const Vector2f right[] = {Vector2f(1.0f, -0.3f), Vector2f(2.0f, -0.3f), Vector2f(2.0f, 0.0f), Vector2f(1.0f, 0.0f)};
    legs.SetPathCount(2);
    legs.SetPath(0, left, 4);
    legs.SetPath(1, right, 4);
    ASSERT_GE(legs.GetShapeCount(), 2);
    FixedSteps(1);
    EXPECT_EQ(Count("OnCollisionEnter2D Table Floor"), 1);
    FixedSteps(40);
    // The pair was already touching, yet the second fixture sends its own enter. A handler
    // therefore cannot take the number of enters as the number of colliders.
    EXPECT_EQ(Count("OnCollisionEnter2D Table Floor"), 2);
}

TEST_F(ContactTest, DisablingOrDeactivatingAColliderEndsItsPairsWithoutExit)
{
    MakeFloor();
    // The balls stand 6 units apart, so the floor is the only thing either of them touches.
    CircleCollider2D& disabled = MakeBall("Disabled", Vector3f(-3.0f, 0.5f, 0.0f));
    CircleCollider2D& deactivated = MakeBall("Deactivated", Vector3f(3.0f, 0.5f, 0.0f));
    FixedSteps(2);
    ReceivedMessages().clear();
    disabled.SetEnabled(false);
    deactivated.GetGameObject()->Deactivate();
    FixedSteps(2);
    // Searching for "Exit" covers collision and trigger exits in both directions. The two steps
    // before it leave time for a late one to show up.
    for (const std::string& line : ReceivedLines())
        EXPECT_EQ(line.find("Exit"), std::string::npos) << line;
    EXPECT_EQ(GetCollisionListener2D()->GetRecordCount(), 0u);
}

TEST_F(ContactTest, DeactivatingAColliderFromAHandlerEndsItsPairsAfterTheirVisit)
{
    MakeFloor();
    CircleCollider2D& left = MakeBall("Left", Vector3f(-3.0f, 0.5f, 0.0f));
    MakeBall("Right", Vector3f(3.0f, 0.5f, 0.0f));
    FixedSteps(1);
    // The action runs inside the dispatch, while the listener is visiting its records. Destroying
    // the left ball's fixtures there must not upset the visit, whichever pair's message happens to
    // come first.
    OnNextMessage([&left] { left.GetGameObject()->Deactivate(); });
    ReceivedMessages().clear();
    FixedSteps(1);
    EXPECT_EQ(left.GetShapeCount(), 0);
    // The step in which the handler ran may hold messages from before the change, so the log is
    // cleared and only the following step is judged.
    ReceivedMessages().clear();
    FixedSteps(1);
    EXPECT_EQ(Count("OnCollisionStay2D Right Floor"), 1);
    EXPECT_EQ(Count("OnCollisionStay2D Left Floor") + Count("OnCollisionExit2D Left Floor"), 0);
    EXPECT_EQ(GetCollisionListener2D()->GetRecordCount(), 1u);
}

TEST_F(ContactTest, TriggerPairsCarryTheOtherColliderAndNoPoints)
{
    MakeFloor();
    CircleCollider2D& ball = MakeBall("Sensor");
    // Set before the first step, so the pair's record starts out as a trigger pair.
    ball.SetIsTrigger(true);
    FixedSteps(1);
    EXPECT_EQ(Count("OnTriggerEnter2D Sensor Floor"), 1);
    EXPECT_EQ(Count("OnTriggerEnter2D Floor Sensor"), 1);
    // Box2D computes no contact points for sensors, so the messages have none to carry.
    for (const Received2D& received : ReceivedMessages())
        EXPECT_EQ(received.pointCount, 0);
    FixedSteps(1);
    EXPECT_EQ(Count("OnTriggerStay2D Sensor Floor"), 1);
}

TEST_F(ContactTest, ARecordKeepsTheFamilyItWasCreatedWith)
{
    BoxCollider2D& floor = MakeFloor();
    CircleCollider2D& ball = MakeBall();
    FixedSteps(1);
    ReceivedMessages().clear();
    // The rebuilt sensor touches again before the next dispatch: the record survives.
    ball.SetIsTrigger(true);
    FixedSteps(1);
    const Collision2DRecord* record = GetCollisionListener2D()->FindRecord(floor, ball);
    ASSERT_TRUE(record != nullptr);
    // The record was made for a collision and stays one, although the ball's fixture is by now a
    // sensor.
    EXPECT_EQ(record->trigger, 0);
    // The log was cleared after the first step, so this is a second enter, caused by the new
    // fixture and still sent as a collision message.
    EXPECT_EQ(Count("OnCollisionEnter2D Ball Floor"), 1);
    EXPECT_EQ(Count("OnTriggerEnter2D Ball Floor"), 0);
}

TEST_F(ContactTest, LayersKeptApartByTheMatrixNeverTouch)
{
    BoxCollider2D& floor = MakeFloor();
    CircleCollider2D& ball = MakeBall();
    floor.GetGameObject()->SetLayer(3);
    ball.GetGameObject()->SetLayer(5);
    Settings().IgnoreLayerCollision(3, 5, true);
    // Making the collider again gives it a fixture that has known only the new layers and matrix.
    ball.Create(nullptr);
    FixedSteps(20);
    EXPECT_TRUE(ReceivedMessages().empty());
    // A ball held by the floor would rest at 0.5; a height below 0 means it fell through.
    EXPECT_LT(TransformOf(*ball.GetGameObject()).GetPosition().y, 0.0f);
}

TEST_F(ContactTest, TheFilterRefusesTheFixturesOfADisabledCollider)
{
    BoxCollider2D& floor = MakeFloor();
    CircleCollider2D& ball = MakeBall();
    ContactFilter2D filter;
    b2Fixture* floorFixture = floor.GetFixtures()[0];
    b2Fixture* ballFixture = ball.GetFixtures()[0];
    EXPECT_TRUE(filter.ShouldCollide(floorFixture, ballFixture));
    // The ball stays on layer 0, so 0 and 2 is the pair to ignore. The fixture pointers are used
    // again after this, which relies on a layer change leaving the fixtures in place.
    floor.GetGameObject()->SetLayer(2);
    Settings().IgnoreLayerCollision(0, 2, true);
    EXPECT_FALSE(filter.ShouldCollide(floorFixture, ballFixture));
    // Box2D may hand over the two fixtures in either order, so the answer has to be the same both
    // ways.
    EXPECT_FALSE(filter.ShouldCollide(ballFixture, floorFixture));
    Settings().IgnoreLayerCollision(0, 2, false);
    EXPECT_TRUE(filter.ShouldCollide(floorFixture, ballFixture));

    // A fixture whose collider is switched off is refused, whatever the layers say.
    ball.SetEnabled(false);
    // Disabling the ball destroyed its fixture, so ballFixture must not be used any more. A
    // fixture made by hand takes its place, with user data that leads to the disabled collider.
    b2CircleShape shape;
    shape.m_radius = 0.5f;
    b2FixtureDef definition;
    definition.shape = &shape;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(&ball);
    // Box2D copies the shape and the definition, so both may be local variables.
    b2Fixture* orphan = GetPhysics2DGroundBody()->CreateFixture(&definition);
    EXPECT_FALSE(filter.ShouldCollide(floorFixture, orphan));
    EXPECT_FALSE(filter.ShouldCollide(orphan, floorFixture));
    // No collider owns this fixture, so nothing else would remove it, and the ground body would be
    // left with user data pointing at the ball.
    GetPhysics2DGroundBody()->DestroyFixture(orphan);
}
}

/*
 * Decides which Bullet objects may meet, and turns the manifolds of a step into trigger and
 * contact reports. CollectReports gathers the pairs found, sorts them by key and merges them with
 * the sorted pairs kept from the step before, which tells new, lasting and ended pairs apart. The
 * results wait in pending lists until DeliverReports hands them to the user's callbacks and
 * empties the lists. Shapes and actors that go away have to pass through ForgetShape and
 * ForgetActor, because the lists hold plain pointers to them.
 */
#include "Platform/PhysicsKit/KitSceneState.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/KitObjects.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"

namespace PhysicsKit
{
namespace
{
btDefaultCollisionConstructionInfo ConstructionInfo(const SDKDesc& desc)
{
    btDefaultCollisionConstructionInfo info;
    // The budget is given in bytes but Bullet wants a number of manifolds; a budget smaller than
    // one manifold still yields 1.
    info.m_defaultMaxPersistentManifoldPoolSize =
        std::max(1, static_cast<int>(desc.manifoldPoolBytes / sizeof(btPersistentManifold)));
    info.m_defaultMaxCollisionAlgorithmPoolSize = static_cast<int>(desc.collisionAlgorithmPoolSize);
    return info;
}

// The kit shape a contact point names on one side of a manifold: the object's own geometry, or
// a child of its compound.
Shape* ShapeAt(const btCollisionObject& object, int childIndex)
{
    const btCollisionShape& geometry = *object.getCollisionShape();
    // The child index has no meaning for a single shape and is ignored.
    if (!geometry.isCompound())
        return ShapeOf(&geometry);
    const btCompoundShape& compound = static_cast<const btCompoundShape&>(geometry);
    // An index that names no child gives null: FindPairs then skips the point, while
    // AddContactReport lists that side as deleted.
    if (childIndex < 0 || childIndex >= compound.getNumChildShapes())
        return nullptr;
    return ShapeOf(compound.getChildShape(childIndex));
}

// Velocity of the body's material point at a world position, turning included. Bullet wants the
// offset from the centre of mass, hence the subtraction; an object that is not a rigid body counts
// as still.
btVector3 VelocityAt(const btCollisionObject& object, const btVector3& point)
{
    const btRigidBody* body = btRigidBody::upcast(&object);
    return body != nullptr ? body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

// Whether a pair the pass found touching still touches when the step is over: some point of the
// pass, carried along the normal by the bodies' speeds after the solver, stays within the
// manifold's reach. The manifold's own points are left as the pass made them: moving them to the
// end poses drops points of rolling and sliding bodies, whose material points move on, and would
// part pairs that go on touching.
bool TouchesAtStepEnd(const btPersistentManifold& manifold, float timeStep)
{
    const btScalar reach = manifold.getContactBreakingThreshold();
    for (int p = 0; p < manifold.getNumContacts(); ++p)
    {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        const btVector3 relative = VelocityAt(*manifold.getBody0(), point.getPositionWorldOnA()) -
                                   VelocityAt(*manifold.getBody1(), point.getPositionWorldOnB());
        // The normal points from B towards A, so a positive speed along it means parting. At
        // distance 0 and a reach of 0.02, parting at 3 over a step of 0.02 gives 0.06 and the
        // point is lost; at 0.5 it gives 0.01 and still touches.
        if (point.getDistance() + relative.dot(point.m_normalWorldOnB) * timeStep <= reach)
            return true;
    }
    return false;
}

// Actors that are not dynamic count as asleep, so a sleeping body resting on a static one makes a
// pair that is asleep on both sides.
bool IsAsleep(const Actor& actor)
{
    return !actor.IsDynamic() || actor.IsSleeping();
}

template<class Record>
bool KeyLess(const Record& a, const Record& b)
{
    return a.key < b.key;
}
}

KitCollisionConfiguration::KitCollisionConfiguration(const btDefaultCollisionConstructionInfo& info)
    : btDefaultCollisionConfiguration(info)
{
    // Tells the create function that the box comes first in this order of the pair.
    m_BoxSphere.m_swapped = true;
}

btCollisionAlgorithmCreateFunc* KitCollisionConfiguration::getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1)
{
    if (proxyType0 == SPHERE_SHAPE_PROXYTYPE && proxyType1 == BOX_SHAPE_PROXYTYPE)
        return &m_SphereBox;
    if (proxyType0 == BOX_SHAPE_PROXYTYPE && proxyType1 == SPHERE_SHAPE_PROXYTYPE)
        return &m_BoxSphere;
    return btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(proxyType0, proxyType1);
}

// The tests run from cheap to costly: ownership, triggers, actor flags, movement and, last,
// groups. A pair refused here gets no manifold, so FindPairs does not see it either.
bool KitOverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const ObjectOwner a = OwnerOf(*static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const ObjectOwner b = OwnerOf(*static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    // Objects without a kit owner meet nothing, and an actor's trigger does not meet the actor's
    // own body.
    if (a.actor == nullptr || b.actor == nullptr || a.actor == b.actor)
        return false;
    // Two triggers do not notice each other.
    if (a.trigger != nullptr && b.trigger != nullptr)
        return false;
    if (a.actor->ReadActorFlag(kActorFlagDisableCollision) || b.actor->ReadActorFlag(kActorFlagDisableCollision))
        return false;
    if (a.trigger != nullptr || b.trigger != nullptr)
    {
        // A trigger notices anything that moves, and a moving trigger notices anything.
        if (!a.actor->IsDynamic() && !b.actor->IsDynamic())
            return false;
    }
    else
    {
        // Contacts need one body that the solver moves.
        const bool aMoves = a.actor->IsDynamic() && !a.actor->ReadBodyFlag(kBodyFlagKinematic);
        const bool bMoves = b.actor->IsDynamic() && !b.actor->ReadBodyFlag(kBodyFlagKinematic);
        if (!aMoves && !bMoves)
            return false;
    }
    // With two single shapes the exact test on groups and ignored pairs can be made at once. A
    // compound has several shapes, so only its groups can be weighed here.
    const btCollisionShape* geometryA = static_cast<const btCollisionObject*>(proxy0->m_clientObject)->getCollisionShape();
    const btCollisionShape* geometryB = static_cast<const btCollisionObject*>(proxy1->m_clientObject)->getCollisionShape();
    // Two single shapes meet without a compound between them: their pair is the shape pair.
    if (!geometryA->isCompound() && !geometryB->isCompound())
        return ShapesMayCollide(*ShapeOf(geometryA), *ShapeOf(geometryB));
    // One bit for each group: a trigger in group 3 gives 1 << 3 = 8, while a body contributes the
    // mask of its solid shapes. Ignored shape pairs play no part in this coarser test.
    const uint32_t maskA = a.trigger != nullptr ? 1u << a.trigger->GetGroup() : SolidGroupMask(*a.actor);
    const uint32_t maskB = b.trigger != nullptr ? 1u << b.trigger->GetGroup() : SolidGroupMask(*b.actor);
    return a.actor->GetScene().GroupMasksCollide(maskA, maskB);
}

bool ShapesMayCollide(const Shape& a, const Shape& b)
{
    const Scene& scene = a.GetScene();
    return scene.GetGroupCollisionFlag(a.GetGroup(), b.GetGroup()) && (scene.GetShapePairFlags(a, b) & kShapePairIgnore) == 0;
}

ObjectOwner OwnerOf(const btCollisionObject& object)
{
    // The user index says what the user pointer points to, so the two must be set together:
    // reading a trigger's shape as an actor would be undefined. Any other index yields an owner
    // with two nulls, which the filter and FindPairs pass over.
    switch (object.getUserIndex())
    {
        case kObjectActor:
            return {static_cast<Actor*>(object.getUserPointer()), nullptr};
        case kObjectTrigger:
        {
            Shape* shape = static_cast<Shape*>(object.getUserPointer());
            return {&shape->GetActor(), shape};
        }
        default:
            return {nullptr, nullptr};
    }
}

SceneState& SceneState::Of(const Scene& scene)
{
    return *scene.m_State;
}

// The dispatcher and the world take addresses of the members built before them, so these members
// must be declared in that order. The world body has mass 0 and neither motion state nor shape.
SceneState::SceneState(Scene& owner, const SDKDesc& sdkDesc)
    : scene(owner),
      configuration(ConstructionInfo(sdkDesc)),
      dispatcher(&configuration),
      world(owner, &dispatcher, &broadphase, &solver, &configuration),
      worldBody(0.0f, nullptr, nullptr)
{
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

SceneState::~SceneState() = default;

// FindPairs must come first, as the other two consume the lists it fills. Contacts also need the
// solver's results: the applied impulses and the speeds after it.
void SceneState::CollectReports(float timeStep)
{
    FindPairs();
    ReportTriggers();
    ReportContacts(timeStep);
}

// The manifolds of the pass that have points: trigger overlaps, and touching actor pairs whose
// groups ask for reports.
void SceneState::FindPairs()
{
    // After the last ReportTriggers foundOverlaps holds the list of an older step, swapped in
    // there, so it must be emptied before use.
    foundContacts.clear();
    foundOverlaps.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // A manifold can exist for bodies that are merely near each other; without points there is
        // nothing to report.
        if (manifold->getNumContacts() == 0)
            continue;
        const ObjectOwner a = OwnerOf(*manifold->getBody0());
        const ObjectOwner b = OwnerOf(*manifold->getBody1());
        if (a.actor == nullptr || b.actor == nullptr)
            continue;
        // Solid pairs with both objects inactive are left to endPrevious, which keeps them
        // touching if both actors are asleep. Trigger pairs are not skipped: ReportTriggers has no
        // such exception and would report a missing overlap as left.
        if (a.trigger == nullptr && b.trigger == nullptr && !manifold->getBody0()->isActive() &&
            !manifold->getBody1()->isActive())
            continue;
        if (a.trigger != nullptr || b.trigger != nullptr)
        {
            const bool triggerFirst = a.trigger != nullptr;
            for (int p = 0; p < manifold->getNumContacts(); ++p)
            {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                // Manifolds also keep points that are still slightly apart; a trigger counts only
                // those at distance 0 or less.
                if (point.getDistance() > 0.0f)
                    continue;
                Shape* other = triggerFirst ? ShapeAt(*manifold->getBody1(), point.m_index1)
                                            : ShapeAt(*manifold->getBody0(), point.m_index0);
                if (other == nullptr)
                    continue;
                Shape* trigger = triggerFirst ? a.trigger : b.trigger;
                // Each overlapping point adds an entry, so the same pair can appear many times;
                // ReportTriggers removes the repeats.
                foundOverlaps.push_back({PairKey(trigger->m_ID, other->m_ID), trigger, other});
            }
            continue;
        }
        // Pairs without report flags are not recorded at all. If flags are set while two actors
        // already touch, the pair therefore counts as a new touch at the next pass.
        if (scene.GetActorGroupPairFlags(a.actor->GetGroup(), b.actor->GetGroup()) != 0)
            foundContacts.push_back({PairKey(a.actor->m_ID, b.actor->m_ID), manifold});
    }
}

void SceneState::ReportTriggers()
{
    std::sort(foundOverlaps.begin(), foundOverlaps.end(), KeyLess<TriggerOverlap>);
    // std::unique removes only neighbouring repeats, so it depends on the sort above.
    foundOverlaps.erase(std::unique(foundOverlaps.begin(), foundOverlaps.end(),
                                    [](const TriggerOverlap& x, const TriggerOverlap& y) { return x.key == y.key; }),
                        foundOverlaps.end());
    // The status value doubles as the shape flag that asks for it. A trigger without that flag
    // gets no report, but its overlap is still tracked.
    const auto report = [this](const TriggerOverlap& overlap, TriggerStatus status) {
        if (overlap.trigger->GetFlag(static_cast<ShapeFlag>(status)))
            pendingTriggers.push_back({overlap.trigger, overlap.other, status});
    };
    // Merges two lists in key order. Old keys 3 and 7 with found keys 7 and 9 give leave for 3,
    // stay for 7 and enter for 9.
    size_t previous = 0;
    for (const TriggerOverlap& found : foundOverlaps)
    {
        while (previous < overlaps.size() && overlaps[previous].key < found.key)
            report(overlaps[previous++], kTriggerLeave);
        if (previous < overlaps.size() && overlaps[previous].key == found.key)
        {
            report(found, kTriggerStay);
            ++previous;
        }
        else
        {
            report(found, kTriggerEnter);
        }
    }
    // Old overlaps with keys above the last one found have ended too.
    while (previous < overlaps.size())
        report(overlaps[previous++], kTriggerLeave);
    // The sorted list without repeats becomes the old list of the next step, whose merge relies on
    // that order.
    overlaps.swap(foundOverlaps);
}

// Merges found and remembered pairs as ReportTriggers does, but one pair may own several
// manifolds, and a touch can begin and end within a single step.
void SceneState::ReportContacts(float timeStep)
{
    std::stable_sort(foundContacts.begin(), foundContacts.end(), KeyLess<FoundManifold>);
    KitVector<TouchingPair> stillTouching;
    stillTouching.reserve(touching.size());
    size_t previous = 0;
    // Deals with a remembered pair that the pass did not find. An end report made here has no
    // points or shape pairs, as there is no manifold left to read.
    const auto endPrevious = [&](const TouchingPair& pair) {
        // Resting pairs are not looked at by the pass: they go on touching.
        if (IsAsleep(*pair.actors[0]) && IsAsleep(*pair.actors[1]))
        {
            stillTouching.push_back(pair);
            return;
        }
        const uint32_t events = scene.GetActorGroupPairFlags(pair.actors[0]->GetGroup(), pair.actors[1]->GetGroup()) & kContactEndTouch;
        if (events != 0)
            AddContactReport(pair.actors[0], pair.actors[1], nullptr, 0, events, timeStep);
    };

    for (size_t first = 0; first < foundContacts.size();)
    {
        const uint64_t key = foundContacts[first].key;
        // After the loop, first up to but not including last spans all manifolds of this actor
        // pair.
        size_t last = first;
        while (last < foundContacts.size() && foundContacts[last].key == key)
            ++last;
        while (previous < touching.size() && touching[previous].key < key)
            endPrevious(touching[previous++]);
        const bool wasTouching = previous < touching.size() && touching[previous].key == key;
        if (wasTouching)
            ++previous;

        btPersistentManifold& manifold = *foundContacts[first].manifold;
        Actor* actors[2] = {OwnerOf(*manifold.getBody0()).actor, OwnerOf(*manifold.getBody1()).actor};
        // What could happen to this pair in this step: a known pair cannot start again, a new one
        // cannot yet be lasting, and either may end.
        const uint32_t possible = wasTouching ? uint32_t(kContactTouch | kContactEndTouch)
                                              : uint32_t(kContactStartTouch | kContactEndTouch);
        const uint32_t wanted = scene.GetActorGroupPairFlags(actors[0]->GetGroup(), actors[1]->GetGroup()) & possible;
        // The report is built on the chance that a wanted event occurs, with events still 0; they
        // are filled in below, or the report is dropped again.
        if (wanted != 0)
            AddContactReport(actors[0], actors[1], &foundContacts[first], last - first, 0, timeStep);
        bool touchesAfterStep = false;
        for (size_t m = first; m < last && !touchesAfterStep; ++m)
            touchesAfterStep = TouchesAtStepEnd(*foundContacts[m].manifold, timeStep);
        // A new pair that bounces off within the step gets start and end together; a new pair that
        // stays gets start alone. A known pair gets touch if it stays and end if it parts. The
        // mask then leaves what the groups asked for.
        uint32_t events = wasTouching ? 0u : uint32_t(kContactStartTouch);
        events |= touchesAfterStep ? (wasTouching ? uint32_t(kContactTouch) : 0u) : uint32_t(kContactEndTouch);
        events &= wanted;
        if (events != 0)
        {
            // Events can be non-zero only if wanted was, so the last pending report is the one
            // just added for this pair.
            PendingContact& contact = pendingContacts.back();
            contact.events = events;
            if ((events & kContactStartTouch) != 0)
            {
                // A starting touch reports the speeds of the impact; those taken by
                // AddContactReport already include the solver's response.
                contact.velocities[0] = actors[0]->m_VelocityBeforeSolver;
                contact.velocities[1] = actors[1]->m_VelocityBeforeSolver;
            }
        }
        else if (wanted != 0)
            DropLastContactReport();
        // A pair that parted is not remembered, so finding it again in the next pass counts as a
        // new start.
        if (touchesAfterStep)
            stillTouching.push_back({key, {actors[0], actors[1]}});
        first = last;
    }
    while (previous < touching.size())
        endPrevious(touching[previous++]);
    // The next merge walks touching in key order.
    std::sort(stillTouching.begin(), stillTouching.end(), KeyLess<TouchingPair>);
    touching.swap(stillTouching);
}

// The report's points are those of the pass, grouped by shape pair in the order the pairs are
// met; forces are the step's impulses over its time.
void SceneState::AddContactReport(Actor* first, Actor* second, const FoundManifold* manifolds, size_t count,
                                  uint32_t events, float timeStep)
{
    // Points of different shape pairs can arrive interleaved, but a report needs each pair's
    // points in one run, so they are gathered here with their pair's index and sorted afterwards.
    struct GatheredPoint
    {
        uint32_t shapePair;
        ContactPoint point;
    };
    KitVector<GatheredPoint> gathered;
    PendingContact contact{{first, second}, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f),
                           static_cast<uint32_t>(pendingShapePairs.size()), 0, events,
                           {first->GetLinearVelocity(), second->GetLinearVelocity()}};
    // A step of no length gives zero forces instead of a division by zero.
    const float perSecond = timeStep > 0.0f ? 1.0f / timeStep : 0.0f;
    for (size_t m = 0; m < count; ++m)
    {
        const btPersistentManifold& manifold = *manifolds[m].manifold;
        // Manifolds of one actor pair may list the bodies in either order. Where the order is
        // reversed, shapes are exchanged and normals and friction negated, so that the whole
        // report speaks from the first actor's side.
        const bool swapped = OwnerOf(*manifold.getBody0()).actor != first;
        const float sign = swapped ? -1.0f : 1.0f;
        for (int p = 0; p < manifold.getNumContacts(); ++p)
        {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            Shape* shape0 = ShapeAt(*manifold.getBody0(), point.m_index0);
            Shape* shape1 = ShapeAt(*manifold.getBody1(), point.m_index1);
            if (swapped)
                std::swap(shape0, shape1);
            // The search begins at this report's own first entry: the same two shapes in an
            // earlier report must not receive these points.
            uint32_t slot = contact.firstShapePair;
            while (slot < pendingShapePairs.size() &&
                   (pendingShapePairs[slot].shapes[0] != shape0 || pendingShapePairs[slot].shapes[1] != shape1))
                ++slot;
            if (slot == pendingShapePairs.size())
                pendingShapePairs.push_back({{shape0, shape1}, {shape0 == nullptr, shape1 == nullptr}, 0, 0});
            const Vector3f normal = FromBullet(point.m_normalWorldOnB) * sign;
            const Vector3f position = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            // The slot is an index, not a pointer, because pendingShapePairs may move as it grows.
            gathered.push_back({slot, {position, normal, point.getDistance()}});
            // An impulse of 0.5 over a step of 0.02 becomes 0.5 x 50 = 25 of force.
            contact.normalForce += normal * (point.getAppliedImpulse() * perSecond);
            const btVector3 friction = point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                       point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2;
            contact.frictionForce += FromBullet(friction) * (sign * perSecond);
        }
    }
    // Slots 4, 5, 4 become 4, 4, 5; the stable sort keeps the points of each pair in the order
    // they were met.
    std::stable_sort(gathered.begin(), gathered.end(),
                     [](const GatheredPoint& a, const GatheredPoint& b) { return a.shapePair < b.shapePair; });
    for (const GatheredPoint& point : gathered)
    {
        PendingShapePair& pair = pendingShapePairs[point.shapePair];
        // The first point of a pair fixes where its run begins; the sort guarantees that the rest
        // follow directly.
        if (pair.pointCount == 0)
            pair.firstPoint = static_cast<uint32_t>(pendingPoints.size());
        ++pair.pointCount;
        pendingPoints.push_back(point.point);
    }
    contact.shapePairCount = static_cast<uint32_t>(pendingShapePairs.size()) - contact.firstShapePair;
    pendingContacts.push_back(contact);
}

// Undoes the latest AddContactReport. This works only for the last report, whose shape pairs and
// points form the tail of their lists.
void SceneState::DropLastContactReport()
{
    const PendingContact& contact = pendingContacts.back();
    if (contact.shapePairCount != 0)
    {
        const PendingShapePair& first = pendingShapePairs[contact.firstShapePair];
        // With 10 pending points and a first pair starting at 7, the list shrinks to 7. It must
        // happen before the shape pairs are cut, since the start is read from one of them.
        pendingPoints.resize(first.pointCount != 0 ? first.firstPoint : pendingPoints.size());
        pendingShapePairs.resize(contact.firstShapePair);
    }
    pendingContacts.pop_back();
}

// Triggers are delivered before contacts. The lists are emptied even when no receiver is set, so
// old reports do not pile up.
void SceneState::DeliverReports()
{
    if (TriggerReport* report = scene.GetUserTriggerReport())
    {
        for (const PendingTrigger& trigger : pendingTriggers)
            report->OnTrigger(*trigger.trigger, *trigger.other, trigger.status);
    }
    if (ContactReport* report = scene.GetUserContactReport())
    {
        KitVector<ContactShapePair> shapePairs;
        for (const PendingContact& contact : pendingContacts)
        {
            // The array is reused for each contact and the points are cleared at the end, so a
            // receiver must copy what it wants to keep beyond the call.
            shapePairs.clear();
            for (uint32_t s = 0; s < contact.shapePairCount; ++s)
            {
                const PendingShapePair& pair = pendingShapePairs[contact.firstShapePair + s];
                shapePairs.push_back({{pair.shapes[0], pair.shapes[1]},
                                      {pair.shapeDeleted[0], pair.shapeDeleted[1]},
                                      pendingPoints.data() + pair.firstPoint,
                                      pair.pointCount});
            }
            const ContactPair pair{{contact.actors[0], contact.actors[1]},
                                   contact.normalForce,
                                   contact.frictionForce,
                                   {contact.velocities[0], contact.velocities[1]},
                                   shapePairs.data(),
                                   static_cast<uint32_t>(shapePairs.size())};
            report->OnContactNotify(pair, contact.events);
        }
    }
    pendingTriggers.clear();
    pendingContacts.clear();
    pendingShapePairs.clear();
    pendingPoints.clear();
}

// The shape's overlaps vanish without a leave report. Removing entries keeps the rest in key
// order, as the next merge requires.
void SceneState::ForgetShape(const Shape& shape)
{
    const auto names = [&shape](const TriggerOverlap& overlap) { return overlap.trigger == &shape || overlap.other == &shape; };
    overlaps.erase(std::remove_if(overlaps.begin(), overlaps.end(), names), overlaps.end());
    pendingTriggers.erase(std::remove_if(pendingTriggers.begin(), pendingTriggers.end(),
                                         [&shape](const PendingTrigger& t) { return t.trigger == &shape || t.other == &shape; }),
                          pendingTriggers.end());
    for (PendingShapePair& pair : pendingShapePairs)
    {
        for (int side = 0; side < 2; ++side)
        {
            if (pair.shapes[side] == &shape)
            {
                // The entry stays, emptied and marked, because contacts find their shape pairs by
                // index and erasing one would shift all that follow.
                pair.shapes[side] = nullptr;
                pair.shapeDeleted[side] = true;
            }
        }
    }
}

// No end report is made for the actor's touching pairs. The shape pairs and points of removed
// contacts stay in their lists until delivery clears them, so the indices of the other contacts
// still hold.
void SceneState::ForgetActor(const Actor& actor)
{
    touching.erase(std::remove_if(touching.begin(), touching.end(),
                                  [&actor](const TouchingPair& p) { return p.actors[0] == &actor || p.actors[1] == &actor; }),
                   touching.end());
    pendingContacts.erase(std::remove_if(pendingContacts.begin(), pendingContacts.end(),
                                         [&actor](const PendingContact& c) { return c.actors[0] == &actor || c.actors[1] == &actor; }),
                          pendingContacts.end());
}
}

#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/PhysicsKit/PhysicsTypes.h"

// Character controllers: upright capsules moved by explicit displacements. A move slides along
// what it touches, climbs steps up to the step offset, refuses slopes steeper than the limit,
// keeps the skin width between the capsule and the world, and reports each shape it touched.
// Each controller's capsule is a kinematic actor of its scene, so bodies collide with it.
namespace PhysicsKit
{
class Actor;
class Controller;
class Scene;
class Shape;

// A position in double precision.
struct ExtendedVec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The flags a move returns, from what it touched.
enum ControllerFlag : uint32_t
{
    kControllerCollisionSides = 0x1,  // something at the sides
    kControllerCollisionUp = 0x2,     // something above
    kControllerCollisionDown = 0x4    // walkable ground below
};

enum class ControllerAction : int
{
    kNone = 0,
    kPush = 1
};

// How a controller meets other controllers: always, never, or as the collision groups say.
enum class ControllerInteraction : uint32_t
{
    kInclude = 0,
    kExclude = 1,
    kUseFilter = 2
};

// Constrained climbing refuses what the step offset does not reach; easy climbing (this kit's
// moves work the same in both modes) is kept for descriptions that ask for it.
enum class ClimbingMode : int
{
    kEasy = 0,
    kConstrained = 1
};

// A shape touched during a move, with the move it happened in.
struct ControllerShapeHit
{
    Controller* controller;
    Shape* shape;
    ExtendedVec3 worldPosition;
    Vector3f worldNormal;
    Vector3f direction;  // unit direction of the whole move
    float length;        // length of the whole move
};

struct ControllersHit
{
    Controller* controller;
    Controller* other;
};

// The callbacks of a move, called after the move has placed the controller.
class ControllerHitReport
{
public:
    virtual ControllerAction OnShapeHit(const ControllerShapeHit& hit) = 0;
    virtual ControllerAction OnControllerHit(const ControllersHit& hit) = 0;

protected:
    ~ControllerHitReport() = default;
};

// Where the controller manager takes its memory from.
class ControllerAllocator
{
public:
    virtual void* Allocate(size_t size) = 0;
    virtual void* AllocateDebug(size_t size, const char* file, int line) = 0;
    virtual void* Reallocate(void* memory, size_t size) = 0;
    virtual void Free(void* memory) = 0;

protected:
    ~ControllerAllocator() = default;
};

// The capsule stands on world Y; height is the distance between the centres of its caps.
struct CapsuleControllerDesc
{
    ExtendedVec3 position;           // the capsule's centre
    float slopeLimit = 0.707f;       // cosine of the steepest walkable slope; 0 walks any slope
    float skinWidth = 0.1f;          // distance kept between the capsule and what it touches
    float stepOffset = 0.5f;         // highest step climbed
    ControllerHitReport* callback = nullptr;
    ControllerInteraction interactionFlag = ControllerInteraction::kInclude;
    void* userData = nullptr;
    float radius = 0.0f;
    float height = 0.0f;
    ClimbingMode climbingMode = ClimbingMode::kEasy;

    // A finite position, a positive radius and height, and a slope limit, skin width and step
    // offset that are finite and not negative.
    bool IsValid() const;
};

class Controller
{
public:
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    void* userData = nullptr;

    // Moves by the displacement against the shapes of the active groups (bit per collision
    // group), and returns the ControllerFlag bits. A move shorter than minDistance does nothing
    // and returns 0. The sharpness (smoothing of the vertical motion) is 1 for none, which is
    // all this kit does.
    uint32_t Move(const Vector3f& displacement, uint32_t activeGroups, float minDistance, float sharpness);
    // Moves put the controller where their sweeps allow; scene changes need no notice here.
    void ReportSceneChanged() {}

    // Teleports the capsule's centre.
    bool SetPosition(const ExtendedVec3& position);
    const ExtendedVec3& GetPosition() const { return m_Position; }
    Actor& GetActor() const { return *m_Actor; }
    // Off: other bodies and controllers pass through the capsule.
    void SetCollision(bool enabled);
    bool GetCollision() const { return m_Collision; }
    void SetStepOffset(float offset) { m_StepOffset = offset; }
    float GetStepOffset() const { return m_StepOffset; }
    // Positive and finite only.
    bool SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    bool SetHeight(float height);
    float GetHeight() const { return m_Height; }
    float GetSlopeLimit() const { return m_SlopeLimit; }
    float GetSkinWidth() const { return m_SkinWidth; }
    ControllerInteraction GetInteraction() const { return m_Interaction; }
    ClimbingMode GetClimbingMode() const { return m_ClimbingMode; }
    ControllerHitReport* GetCallback() const { return m_Callback; }

private:
    friend class ControllerManager;
    struct Touch;
    struct Touches;
    enum class Pass;

    Controller(class ControllerManager& manager, Actor& actor, const CapsuleControllerDesc& desc);
    ~Controller();

    uint32_t TryMove(ExtendedVec3& position, const Vector3f& displacement, float stepUp, uint32_t groups, Touches& touches,
                     bool& unwalkable) const;
    bool Slide(ExtendedVec3& position, const Vector3f& motion, Pass pass, uint32_t groups, Touches& touches,
               Vector3f& normal) const;
    bool IsWalkable(const Vector3f& normal) const;

    class ControllerManager& m_Manager;
    Actor* m_Actor;
    ExtendedVec3 m_Position;
    float m_SlopeLimit;
    float m_SkinWidth;
    float m_StepOffset;
    float m_Radius;
    float m_Height;
    ControllerHitReport* m_Callback;
    ControllerInteraction m_Interaction;
    ClimbingMode m_ClimbingMode;
    bool m_Collision = true;
};

// Creates and releases the controllers; its own memory and the controllers' come from its
// allocator.
class ControllerManager
{
public:
    ControllerManager(const ControllerManager&) = delete;
    ControllerManager& operator=(const ControllerManager&) = delete;

    // Null, with an error, for a description the kit refuses.
    Controller* CreateController(Scene& scene, const CapsuleControllerDesc& desc);
    void ReleaseController(Controller& controller);
    void PurgeControllers();
    uint32_t GetControllerCount() const { return m_Count; }
    Controller* GetController(uint32_t index) const { return index < m_Count ? m_Controllers[index] : nullptr; }
    // The controller whose capsule the actor is, else null.
    Controller* FindController(const Actor& actor) const;
    ControllerAllocator& GetAllocator() const { return m_Allocator; }

private:
    friend ControllerManager* CreateControllerManager(ControllerAllocator& allocator);
    friend void ReleaseControllerManager(ControllerManager& manager);

    explicit ControllerManager(ControllerAllocator& allocator) : m_Allocator(allocator) {}
    ~ControllerManager();

    ControllerAllocator& m_Allocator;
    Controller** m_Controllers = nullptr;
    uint32_t m_Count = 0;
};

ControllerManager* CreateControllerManager(ControllerAllocator& allocator);
// Releases the controllers that are left, then the manager.
void ReleaseControllerManager(ControllerManager& manager);
}

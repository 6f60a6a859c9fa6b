#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/PhysicsTypes.h"

// What a cloth is made from: its cooked mesh, the buffers it reports its vertices into and its
// settings. Each starts at the kit's defaults.
namespace PhysicsKit
{
class ClothMesh;

enum ClothFlag : uint32_t
{
    kClothPressure = 0x1,          // a closed mesh keeps pressure times its rest volume
    kClothStatic = 0x2,            // the vertices stay where they are
    kClothDisableCollision = 0x4,  // no collision with the scene's shapes
    kClothSelfCollision = 0x8,     // vertices keep the self-collision thickness apart
    kClothGravity = 0x20,
    kClothBending = 0x40,          // neighbouring triangles resist folding
    kClothDamping = 0x100,         // stretching motion along the edges is damped
    kClothCollisionTwoWay = 0x200, // collisions push the bodies back
    kClothTearable = 0x1000        // edges stretched beyond the tear factor split a vertex
};

enum ClothMeshFlag : uint32_t
{
    kClothMesh16BitIndices = 0x2,
    kClothMeshTearable = 0x100  // cooked with the room tearing needs
};

enum ClothAttachmentFlag : uint32_t
{
    kClothAttachmentTwoWay = 0x1,   // the cloth pulls on the shape's body
    kClothAttachmentTearable = 0x2  // the attachment lets go when its edges overstretch
};

enum ClothReceiveFlag : uint32_t
{
    kClothReceive16BitIndices = 0x1
};

// The points and triangles a cloth mesh is cooked from.
struct ClothMeshDesc
{
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    uint32_t pointStrideBytes = 0;
    uint32_t triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0;  // ClothMeshFlag bits
};

// Where a cloth writes its state at the end of every simulate call in which it moved: as many
// vertices and indices as the buffers hold, their counts, and for each vertex the vertex it was
// torn from (itself for the mesh's own). Buffers left null are not written.
struct ClothReceiveBuffers
{
    void* positions = nullptr;
    uint32_t positionStrideBytes = 0;
    void* normals = nullptr;
    uint32_t normalStrideBytes = 0;
    uint32_t maxVertices = 0;
    uint32_t* vertexCount = nullptr;
    void* indices = nullptr;
    uint32_t indexStrideBytes = 0;
    uint32_t maxIndices = 0;
    uint32_t* indexCount = nullptr;
    void* parentIndices = nullptr;
    uint32_t parentIndexStrideBytes = 0;
    uint32_t maxParentIndices = 0;
    uint32_t* parentIndexCount = nullptr;
    uint32_t flags = 0;  // ClothReceiveFlag bits
};

// How far a skinned vertex may go from the position it is constrained to: within maxDistance
// of that position moved along its normal by maxDistanceBias x maxDistance, and, with a
// positive collisionSphereDistance, outside the sphere of collisionSphereRadius that far
// behind it. A maxDistance of 0 holds the vertex on its position.
struct ClothConstrainCoefficients
{
    float maxDistance;
    float maxDistanceBias;
    float collisionSphereRadius;
    float collisionSphereDistance;
};

struct ClothDesc
{
    Pose globalPose;
    ClothMesh* clothMesh = nullptr;
    ClothReceiveBuffers meshData;
    float thickness = 0.01f;               // distance kept from the scene's shapes
    float selfCollisionThickness = 0.2f;
    float density = 1.0f;                  // mass per unit of area
    float bendingStiffness = 1.0f;         // 0-1
    float stretchingStiffness = 1.0f;      // 0-1
    float dampingCoefficient = 0.5f;       // 0-1
    float friction = 0.5f;                 // 0-1
    float pressure = 1.0f;                 // times the rest volume
    float tearFactor = 1.5f;               // above 1: stretch, relative to rest, that tears an edge
    float collisionResponseCoefficient = 0.2f;
    float attachmentResponseCoefficient = 0.2f;  // 0-1
    float attachmentTearFactor = 1.5f;     // at least 1
    uint32_t solverIterations = 5;
    Vector3f externalAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    float wakeUpCounter = 0.4f;
    float sleepLinearVelocity = -1.0f;     // below 0: from the SDK's parameter
    uint16_t collisionGroup = 0;           // 0-31
    uint32_t flags = kClothGravity;        // ClothFlag bits
    void* userData = nullptr;

    // A mesh, receive buffers with room for the mesh's vertices and indices, and every value
    // finite and within its range.
    bool IsValid() const;
};
}

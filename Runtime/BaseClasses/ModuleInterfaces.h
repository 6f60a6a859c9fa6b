#pragma once

// The interfaces of the optional subsystems as the core sees them: one global pointer each, set
// by the owning subsystem when its manager is created and cleared when it is destroyed. Null means
// the subsystem is absent, and every core caller skips the call. Each owner adds the operations
// its interface offers; the core calls only those declared here.

class IAudio
{
public:
    virtual ~IAudio() = default;
    virtual void SetPause(bool pause) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual void StopVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void PauseVideoTextures() = 0;
};

class Matrix4x4f;
class MemoryStream;
class Mesh;

// Collision meshes come in two kinds: 0 a triangle mesh, 1 a convex mesh. Cooked data and the
// meshes made from it belong to the physics module; the core only hands them back.
class IPhysics
{
public:
    virtual ~IPhysics() = default;
    // A new stream holding the mesh's untransformed positions and triangles cooked into the kind.
    virtual MemoryStream* CookCollisionMesh(Mesh& mesh, int kind) = 0;
    // Cooks the mesh (its positions transformed by the matrix when transform is set) and makes
    // a collision mesh of the kind; null when the mesh has no vertices, its data is not readable
    // or cooking fails.
    virtual void* CreateCollisionMesh(Mesh& mesh, int kind, const Matrix4x4f& matrix, bool transform) = 0;
    // A convex mesh for kind 1, else a triangle mesh, from cooked data.
    virtual void* CreateCollisionMeshFromCooked(int kind, MemoryStream& cooked) = 0;
    // Null is ignored.
    virtual void DeleteCookedData(MemoryStream* cooked) = 0;
    virtual void ReleaseTriangleMesh(void* mesh) = 0;
    virtual void ReleaseConvexMesh(void* mesh) = 0;
};

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
};

class IRaycast
{
public:
    virtual ~IRaycast() = default;
};

class IAnimation
{
public:
    virtual ~IAnimation() = default;
};

class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
};

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
};

IAudio* GetIAudio();
void SetIAudio(IAudio* audio);
IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* physics);
// Stored only: no core code reads it.
void SetIPhysics2D(IPhysics2D* physics);
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* raycast);
IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* animation);
ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* terrain);
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);


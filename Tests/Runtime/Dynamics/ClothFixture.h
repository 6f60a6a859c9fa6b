#pragma once

#include <functional>
#include <vector>

#include "DynamicsFixture.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Settings/TimeManager.h"

class SkinnedMeshRenderer;

// Cloth components over meshes made for the test, with a time manager of 0.02 s frames and fixed
// steps.
class ClothTest : public DynamicsFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    Mesh& NewMesh(const std::vector<Vector3f>& positions, const std::vector<uint16_t>& triangles, bool normals,
                  const std::vector<Vector2f>* uv = nullptr);
    // An n x n sheet, spacing apart, lying at height 1 around the origin, normals up, texture
    // coordinates 0 to 1 across.
    Mesh& SheetMesh(int n, float spacing, bool normals = true);
    // The closed surface of the unit cube around the origin, eight corners, outward normals.
    Mesh& CubeMesh();

    // An interactive cloth on a new game object; configure runs before the mesh is set, then the
    // component wakes as after loading.
    Tamso::InteractiveCloth& MakeInteractiveCloth(Mesh& mesh, const std::function<void(Tamso::InteractiveCloth&)>& configure = {},
                                                  const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f));
    // A skinned cloth on a new game object with a skinned mesh renderer of the mesh.
    Tamso::SkinnedCloth& MakeSkinnedCloth(Mesh& mesh, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f));
    static SkinnedMeshRenderer& RendererOf(Tamso::Component& component);

    // The behaviours' fixed pass, then the simulation, as the player's fixed step runs them.
    static void FixedSteps(int count);
    // One frame: the time advances 0.02 s, the late behaviours run, then the cloth pass.
    void Frame();

    TimeManager* m_Time = nullptr;
};

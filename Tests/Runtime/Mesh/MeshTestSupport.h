#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/MessageHandler.h"

// A component that uses meshes, registered as MeshFilter (33): it records the mesh messages it
// receives, and may unlink itself from the mesh's users when told the mesh goes away.
class TestMeshUser : public Tamso::Component
{
public:
    typedef Tamso::Component Super;
    static constexpr int kClassID = ClassID(MeshFilter);
    TestMeshUser(MemLabelId label, ObjectCreationMode mode) : Tamso::Component(label, mode), node(this) {}
    int GetClassIDVirtual() const override { return kClassID; }
    static void InitializeClass();

    // A component is named after its game object; these users have no game object.
    const char* GetName() const override { return name.c_str(); }
    void Use(Mesh& mesh) { mesh.GetObjectUsers().PushBack(node); }

    std::string name;
    MeshUserNode node;
    std::vector<std::string> messages;
    bool unlinkOnDelete = false;
};

// An intermediate renderer's part: records the events.
class TestIntermediateUser : public IntermediateUser
{
public:
    TestIntermediateUser() : node(this) {}
    void OnAssetDeleted() override { events.push_back(0); }
    void OnAssetBoundsChanged() override { events.push_back(1); }

    IntermediateUserNode node;
    std::vector<int> events;
};

// A mesh made from code, destroyed through the object model with the fixture.
class MeshTest : public testing::Test
{
protected:
    ~MeshTest() override;

    Mesh& NewMesh(const char* name = "Test");
    TestMeshUser& NewUser(Mesh& mesh);
    // Positions (i, 2i, 3i) for vertex i.
    static std::vector<Vector3f> Positions(size_t count);
    // A mesh with four vertices of a unit quad in z = 0 and two triangles.
    Mesh& NewQuad(const char* name = "Quad");

    std::vector<Object*> m_Objects;
};

// Binary write and read of a mesh through memory, with the transfer options.
std::vector<uint8_t> WriteMesh(Mesh& mesh, TransferOptions options = kNoTransferOptions);
void ReadMesh(Mesh& mesh, const std::vector<uint8_t>& bytes, TransferOptions options = kNoTransferOptions);

/*
 * Checks the built-in meshes from two sides: a level script looks up the cube and leaves what it
 * found in static fields, and the test then loads a list of meshes by name through the engine. The
 * helpers read the script's fields through Mono's embedding calls, so they work only once the
 * player has started its scripts. One frame is stepped before the fields are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "Bindings/EngineBindings.h"
#include "Support/PlayerTestStartup.h"
#include "LogCapture.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Loading/BuiltinResourceManager.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// Mono keeps static fields per domain and reaches them through the class's vtable, so a read needs
// both the returned field and the vtable passed back by reference.
MonoClassField* FinderField(const char* name, MonoVTable*& vtable)
{
    MonoClass* finder = mono_class_from_name(GetMonoManager().GetScriptImage(MonoManager::kFirstScriptAssembly), "",
                                             "MeshFinder");
    vtable = mono_class_vtable(mono_domain_get(), finder);
    return mono_class_get_field_from_name(finder, name);
}

// Mono copies the field's bytes straight into the value, so T must have the size and layout of the
// managed type: int for an int, MonoString* for a string.
template<class T>
T FinderValue(const char* name)
{
    MonoVTable* vtable = nullptr;
    MonoClassField* field = FinderField(name, vtable);
    T value{};
    mono_field_static_get_value(vtable, field, &value);
    return value;
}

std::string FinderString(const char* name)
{
    MonoString* value = FinderValue<MonoString*>(name);
    // A string the script never set is null and reads as empty, so a comparison fails instead of
    // crashing.
    return value != nullptr ? ScriptingStringToStdString(AsScripting(value)) : std::string();
}

TEST(BuiltinMeshes, ALevelScriptFindsTheBuiltinCubeAndThePlayerLoadsEveryBuiltinMesh)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();

    LogCapture capture;
    ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_BUILTIN_MESHES_APP, &RegisterEngineBindings)) << capture.Text();
    ASSERT_TRUE(PlayerStepFrame());

    const int cubeID = FinderValue<int>("cubeInstanceID");
    ASSERT_NE(cubeID, 0) << capture.Text();
    EXPECT_EQ(FinderString("cubeTypeName"), "TamsoEngine.Mesh");
    EXPECT_TRUE(FinderValue<bool>("unknownNameIsNull"));
    // The instance ID the script stored leads to the native object behind the script's mesh.
    const Mesh* cube = dynamic_cast<Mesh*>(Object::IDToPointer(cubeID));
    ASSERT_NE(cube, nullptr);
    EXPECT_STREQ(cube->GetName(), "Cube.fbx");
    // The six faces have four vertices each, unshared because their normals differ: 24. Two
    // triangles a face make 36 indices.
    EXPECT_EQ(cube->GetVertexCount(), 24u);
    EXPECT_EQ(cube->GetSubMesh(0).indexCount, 36u);
    EXPECT_NE(cube->GetMeshID(), 0);

    // Vertex counts by resource name. The names with and without "New-" must both resolve, and
    // each such pair has the same count.
    const std::pair<const char*, uint32_t> meshes[] = {
        {"New-Sphere.fbx", 425}, {"New-Capsule.fbx", 450}, {"New-Cylinder.fbx", 84}, {"New-Plane.fbx", 121},
        {"Quad.fbx", 4},         {"Sphere.fbx", 425},      {"Capsule.fbx", 450},     {"Cylinder.fbx", 84},
        {"Plane.fbx", 121},      {"icosphere.fbx", 162},   {"icosahedron.fbx", 60},  {"pyramid.fbx", 16}};
    for (const auto& [name, vertices] : meshes)
    {
        const Mesh* mesh = dynamic_cast<Mesh*>(FindBuiltinResource(ClassID(Mesh), name));
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_EQ(mesh->GetVertexCount(), vertices) << name;
        EXPECT_GT(mesh->GetTotalIndexCount(), 0u) << name;
        // The mask has one bit per channel; only the tangent bit is asked for, so other channels
        // are free to vary.
        EXPECT_NE(mesh->GetAvailableChannels() & ChannelBit(kShaderChannelTangent), 0u) << name;
    }
    for (const char* fault : {"Script error", "could not be loaded", "is loaded without", "Exception:"})
        EXPECT_FALSE(capture.Contains(fault)) << capture.Text();
    StopPreloading();
}
}

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Support/MesaDeviceFixture.h"

namespace Tamso
{
class GameObject;
}

// What a user of a terrain asset heard: its game object, the flags, and the heightmap width of
// the watched asset at that moment (-1 when none is watched).
struct TerrainMessage
{
    int gameObjectID;
    int flags;
    int watchedWidth;

    bool operator==(const TerrainMessage&) const = default;
};

// A component that records every "OnTerrainChanged" its game object receives; registered in the
// terrain collider's place, which the terrain tests do not otherwise use.
class TerrainChangeRecorder : public Tamso::Component
{
public:
    typedef Tamso::Component Super;
    static constexpr int kClassID = ClassID(TerrainCollider);
    TerrainChangeRecorder(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    static void InitializeClass();

    static std::vector<TerrainMessage> s_Messages;
    static const TerrainData* s_Watched;
    // Called at every message, after it is recorded: what a test reads of the asset at that moment.
    static std::function<void()> s_OnMessage;
};

// Terrain assets and users made from code, destroyed with their maker; the recorded messages
// start empty.
class TerrainObjects
{
public:
    TerrainObjects();
    ~TerrainObjects();
    TerrainObjects(const TerrainObjects&) = delete;
    TerrainObjects& operator=(const TerrainObjects&) = delete;

    // A new asset sized by SetResolution.
    TerrainData& NewTerrainData(int resolution = 33, const char* name = "Terrain");
    // A game object with a transform and a recorder, listed as a user of the asset.
    Tamso::GameObject& NewUser(TerrainData& terrainData, const char* name = "User");
    // Destroys an object made here before the maker goes.
    void Destroy(Object& object);
    // Destroys everything made here, last made first.
    void DestroyAll();
    // Destroyed with the others, in reverse order.
    void Keep(Object& object) { m_Objects.push_back(&object); }

protected:
    std::vector<Object*> m_Objects;
};

class TerrainTest : public testing::Test, public TerrainObjects
{
};

// A tree billboard shader, "Tree Billboard", that draws the mesh in its _Color.
inline constexpr const char* kFlatTreeBillboardShader =
    "Shader \"Tree Billboard\" { Properties { _Color (\"Main Color\", Color) = (1,1,1,1) } SubShader { Pass { "
    "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main () { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform lowp vec4 _Color;\n"
    "void main () { gl_FragColor = _Color; }\n"
    "#endif\n"
    "\" } } } } }";

// The terrain's settings changed by the edit, then taken through SetSettings.
template<class Edit>
void EditSettings(TerrainInstance& terrain, Edit edit)
{
    TerrainSettings settings = terrain.GetSettings();
    edit(settings);
    terrain.SetSettings(settings);
}

// The heights of the whole grid, normalized, row by row as the heightmap writes them.
std::vector<float> ReadAllHeights(const Heightmap& heightmap);

class Camera;
class Shader;
namespace Tamso
{
class Material;
}

// Terrains drawn through cameras over the GLES2 device on a 64 x 64 Mesa target, with the render
// manager, light manager, time manager and a script mapper running. Everything made here goes
// before the device does.
class TerrainRenderTest : public MesaDeviceFixture, public TerrainObjects
{
protected:
    static constexpr int kTargetSize = 64;

    TerrainRenderTest() : MesaDeviceFixture(kTargetSize) {}

    void SetUp() override;
    void TearDown() override;

    // A shader from its text, known to the script mapper under the name.
    Shader& NewShader(const char* text, const char* name);
    // A camera at the position looking along +z turned by the Euler angles in degrees.
    Camera& NewCamera(const Vector3f& position, const Vector3f& eulerDegrees = Vector3f(0.0f, 0.0f, 0.0f));
    // A game object at the position with a terrain state of the asset, enabled in the manager.
    TerrainInstance& NewTerrain(TerrainData* terrainData, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f));
    // A 4 x 4 texture of one colour.
    Texture2D& NewSolidTexture(const ColorRGBA32& color);
    // The camera's terrain pass, cull and render, as one frame of the player.
    void RenderFrame(Camera& camera);
    // Makes the camera the current one and runs the terrain manager's pass for its mask.
    void PrepareTerrains(Camera& camera);
    // Advances the rendered-frame count by one.
    void NextFrame();

    // The state of every terrain made here, destroyed (disabled first) at the end.
    std::vector<TerrainInstance*> terrains;
    ScreenManager screen;
};

/*
 * Checks a projector from its stored fields to the pixels it paints. The first tests compare
 * numbers and names: the queue, the corrected planes, the matrices and the serialized fields. The
 * two rendering tests fill a CullResults by hand, pass it to Render and compare the names logged
 * in drawn, and the last one reads pixels back as well. Both make a camera current on the render
 * manager before rendering, since Render is given none, and unset it at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Render/CameraRenderFixture.h"
#include "Runtime/Camera/Effects/Projector.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
class ProjectorTest : public CameraRenderFixture
{
protected:
    Projector& MakeProjector(const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        return static_cast<Projector&>(AddComponentOfClass(MakeGameObject("Projector", position), ClassID(Projector)));
    }
    // The queue the render manager holds the projector at; -1 when it does not.
    int QueueOf(const Projector& projector)
    {
        for (const auto& [queue, renderable] : GetRenderManager().GetRenderables())
            if (renderable == &projector)
                return queue;
        return -1;
    }
};

TEST_F(ProjectorTest, TheMaterialsQueueDecidesWhereTheProjectorDraws)
{
    Projector& projector = MakeProjector();
    Shader& shader = MakeShader(ColorShader("Projected"));
    Tamso::Material& material = MakeMaterial(shader, 1, 1, 1);
    // Each pair is the material's queue and the expected one. This is no plain lower limit: 2000
    // becomes 2501, yet 2400 stays 2400.
    const std::pair<int, int> cases[] = {{2000, 2501}, {3000, 3000}, {2400, 2400}};
    for (const auto& [materialQueue, drawn] : cases)
    {
        material.SetCustomRenderQueue(materialQueue);
        projector.SetMaterial(&material);
        // Nothing removes the projector between rounds, so adding it again must move it: an entry
        // left at the old queue could be the one QueueOf finds first.
        projector.AddToManager();
        EXPECT_EQ(QueueOf(projector), drawn) << materialQueue;
    }
    projector.SetMaterial(nullptr);
    projector.AddToManager();
    // Without a material the projector goes to 2501. The round before left it at 2400, so a stale
    // entry would show.
    EXPECT_EQ(QueueOf(projector), 2501);
    projector.RemoveFromManager();
    // One removal has to undo all four additions.
    EXPECT_EQ(QueueOf(projector), -1);
}

TEST_F(ProjectorTest, LoadedClipPlanesKeepARangeOfAHundredth)
{
    Projector& projector = MakeProjector();
    projector.SetNearClipPlane(0.0f);
    projector.SetFarClipPlane(0.0f);
    projector.CheckConsistency();
    // Near rises from 0 to 0.01, and far is then kept 0.01 away from the corrected near plane,
    // which gives 0.02 and not 0.01.
    EXPECT_FLOAT_EQ(projector.GetNearClipPlane(), 0.01f);
    EXPECT_FLOAT_EQ(projector.GetFarClipPlane(), 0.02f);

    projector.SetOrthographic(true);
    projector.SetNearClipPlane(5.0f);
    projector.SetFarClipPlane(5.0f);
    projector.CheckConsistency();
    EXPECT_FLOAT_EQ(projector.GetFarClipPlane(), 5.01f);
    // Far may lie in front of near, and the side is kept: 4.995 - 5 = -0.005 is too small a range
    // and widens to -0.01, hence 4.99 rather than 5.01.
    projector.SetFarClipPlane(4.995f);
    projector.CheckConsistency();
    EXPECT_FLOAT_EQ(projector.GetFarClipPlane(), 4.99f);

    projector.SetFieldOfView(0.0f);
    // A tiny value grows to a magnitude of 1e-8 but keeps its sign, and a zero, as in the field of
    // view, counts as positive.
    projector.SetAspectRatio(-1e-12f);
    projector.CheckConsistency();
    EXPECT_EQ(projector.GetFieldOfView(), 1e-8f);
    EXPECT_EQ(projector.GetAspectRatio(), -1e-8f);
}

TEST_F(ProjectorTest, TheProjectorsAxisMapsToTheTextureCentre)
{
    Projector& projector = MakeProjector(Vector3f(1.0f, 2.0f, 3.0f));
    // A quarter turn about y, which takes the forward axis from +z to +x.
    projector.GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    ProjectorRenderData data;
    projector.SetupRenderData(nullptr, data);
    // Ten along the projector's forward axis (+x in the world).
    const Vector3f point(11.0f, 2.0f, 3.0f);
    // The matrix is stored by columns, so row r is m[r], m[r + 4], m[r + 8] and m[r + 12]. Row 3
    // gives the w that the perspective divide needs; row 2 plays no part in the texture position.
    const float* m = data.projectorMatrix.GetPtr();
    const float x = m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12];
    const float y = m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13];
    const float w = m[3] * point.x + m[7] * point.y + m[11] * point.z + m[15];
    EXPECT_NEAR(x / w, 0.5f, 1e-4f);
    EXPECT_NEAR(y / w, 0.5f, 1e-4f);
    // Distance and clip range along the axis: 10 / far and (10 - near) / (far - near).
    EXPECT_NEAR(data.distanceMatrix.MultiplyPoint3(point).x, 0.1f, 1e-5f);
    // The test sets neither plane, so it relies on a new projector's 0.1 and 100. The result, 9.9
    // / 99.9 or about 0.0991, differs from the distance value 0.1 by far more than the tolerance,
    // so swapped matrices would fail.
    EXPECT_NEAR(data.clipMatrix.MultiplyPoint3(point).x, (10.0f - 0.1f) / (100.0f - 0.1f), 1e-5f);
}

TEST_F(ProjectorTest, TheComponentStoresItsFieldsAfterTheBehaviourAndReadsOldNames)
{
    Projector& projector = MakeProjector();
    TypeTree tree;
    BuildObjectTypeTree(projector, tree);
    const std::vector<std::string> names = ChildNames(tree);
    // The inherited fields come first, so the projector's own are the last eight.
    const std::vector<std::string> fields(names.end() - 8, names.end());
    EXPECT_EQ(fields, (std::vector<std::string>{"m_NearClipPlane", "m_FarClipPlane", "m_FieldOfView", "m_AspectRatio",
                                                "m_Orthographic", "m_OrthographicSize", "m_Material", "m_IgnoreLayers"}));
    EXPECT_TRUE(IsFieldRenaming("Projector", "m_IsOrthoGraphic", "m_Orthographic"));
    EXPECT_TRUE(IsFieldRenaming("Projector", "m_OrthoGraphicSize", "m_OrthographicSize"));
}

// Draws the projector's material over every renderer it reaches, logging who drew.
TEST_F(ProjectorTest, IgnoredLayersAndSlotsWhoseShaderIgnoresProjectorsAreSkipped)
{
    Camera& camera = MakeCamera();
    GetRenderManager().SetCurrentCamera(&camera);
    Projector& projector = MakeProjector();
    projector.SetFarClipPlane(20.0f);
    Tamso::Material& projected = MakeMaterial(MakeShader(ColorShader("Projected")), 1, 0, 0);
    projector.SetMaterial(&projected);
    Tamso::Material& plain = MakeMaterial(MakeShader(ColorShader("Plain")), 1, 1, 1);
    Tamso::Material& ignoring =
        MakeMaterial(MakeShader(ColorShader("Ignoring", "Tags { \"IgnoreProjector\"=\"True\" }")), 1, 1, 1);
    CullResults results;
    AddQuad(results, "reached", {&plain});
    AddQuad(results, "ignoring", {&ignoring});
    // Slots are judged one by one: the first is skipped, the second still draws, and the renderer
    // is logged once.
    AddQuad(results, "mixed", {&ignoring, &plain});
    // It is 10 away, nearer than the far plane at 20, so it drops out for its side and not for its
    // distance.
    AddQuad(results, "behind", {&plain}, Vector3f(0.0f, 0.0f, -10.0f));
    projector.Render(results);
    EXPECT_EQ(drawn, (std::vector<std::string>{"reached", "mixed"}));
    // The log grows across Render calls; without this the names from the first call would still be
    // there.
    drawn.clear();
    // The value is a bit mask: 1u is bit 0, the layer the quads are on.
    projector.SetIgnoreLayers(1u);
    projector.Render(results);
    EXPECT_TRUE(drawn.empty());
    GetRenderManager().SetCurrentCamera(nullptr);
}
}

namespace
{
// Red where the projector's texture coordinates fall inside its picture, black elsewhere.
std::string ProjectedShader()
{
    // The vertex position goes out untransformed, so the quad's coordinates are clip coordinates
    // whatever the camera. The depth test cannot reject anything, which leaves the texture
    // coordinates alone to decide the colour.
    return "Shader \"Test/Projected\" { SubShader { Pass { Cull Off ZTest Always ZWrite Off "
           "BindChannels { Bind \"vertex\", vertex } Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n"
           "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform highp mat4 _Projector;\nvarying highp vec4 uv;\n"
           "void main() { gl_Position = _glesVertex; uv = _Projector * _glesVertex; }\n#endif\n"
           "#ifdef FRAGMENT\nvarying highp vec4 uv;\nvoid main() { highp vec2 p = uv.xy / uv.w;\n"
           "gl_FragColor = all(greaterThan(p, vec2(0.0))) && all(lessThan(p, vec2(1.0))) ? vec4(1.0, 0.0, 0.0, 1.0) "
           ": vec4(0.0, 0.0, 0.0, 1.0); }\n#endif\n\" } } } } }";
}

TEST_F(ProjectorTest, AnOrthographicProjectorPaintsTheRendererOnlyWithinItsPicture)
{
    // The quad's corners, at depth 0 in the world, lie one in front of the projector; its
    // picture covers the middle half of the quad across and down.
    Camera& camera = MakeCamera();
    GetRenderManager().SetCurrentCamera(&camera);
    Projector& projector = MakeProjector(Vector3f(0.0f, 0.0f, -1.0f));
    projector.SetOrthographic(true);
    // Half the picture's height: it spans -0.5 to 0.5, so the texture coordinate is x + 0.5. In
    // the 16-pixel target the centre of pixel 5 is at x = -0.3125 and maps to 0.1875, inside;
    // pixel 1 is at -0.8125 and maps to -0.3125, outside.
    projector.SetOrthographicSize(0.5f);
    projector.SetFarClipPlane(10.0f);
    projector.SetMaterial(&MakeMaterial(MakeShader(ProjectedShader()), 1, 1, 1));
    CullResults results;
    AddQuad(results, "quad", {&MakeMaterial(MakeShader(ColorShader("Plain")), 1, 1, 1)}, Vector3f(0.0f, 0.0f, 0.0f));
    // Blue is a colour the shader never writes, so a black pixel below proves that the quad was
    // drawn there and not merely left out.
    ClearTo(0.0f, 0.0f, 1.0f);
    projector.Render(results);
    EXPECT_EQ(drawn, (std::vector<std::string>{"quad"}));
    for (const auto& [x, y] : {std::pair{8, 8}, {5, 10}, {10, 5}})
        EXPECT_TRUE(Near(Read(x, y), 255, 0, 0)) << x << ", " << y << ": " << testing::PrintToString(Read(x, y));
    for (const auto& [x, y] : {std::pair{1, 8}, {14, 8}, {8, 1}, {8, 14}})
        EXPECT_TRUE(Near(Read(x, y), 0, 0, 0)) << x << ", " << y << ": " << testing::PrintToString(Read(x, y));
    GetRenderManager().SetCurrentCamera(nullptr);
}
}

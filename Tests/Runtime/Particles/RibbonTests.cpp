#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/GameClock.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Renderers/MeshDrawingEnvironment.h"
#include "Runtime/Filters/Renderers/MeshDrawingFixture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Particles/Lines/LineRenderer.h"
#include "Runtime/Particles/Lines/TrailRenderer.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/FunctionGameClock.h"

namespace
{
void SupplyRibbonClasses()
{
    RegisterLineRendererClass();
    RegisterTrailRendererClass();
    RegisterTimeManagerClass();
}

double s_ClockTime = 0.0;

double ClockTime()
{
    return s_ClockTime;
}

int ClockFrame()
{
    return 0;
}

// The drawing classes with the ribbons, a time manager set by the tests and delayed calls on a
// clock of their own.
class RibbonEnvironment : public MeshDrawingEnvironment
{
public:
    RibbonEnvironment() : MeshDrawingEnvironment(&SupplyRibbonClasses) {}
    void SetUp() override
    {
        MeshDrawingEnvironment::SetUp();
        SetManagerPtrInContext(kTimeManagerSlot, Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        Seams::Set<IGameClock>(&m_Clock);
        SetManagerPtrInContext(kDelayedCallManagerSlot,
                               Object::Produce(ClassID(DelayedCallManager), 0, kMemManager, kCreateObjectDefault));
    }
    void TearDown() override
    {
        Seams::Set<IGameClock>(nullptr);
        MeshDrawingEnvironment::TearDown();
    }

private:
    TestSupport::FunctionGameClock m_Clock{&ClockTime, &ClockFrame};
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new RibbonEnvironment);

// The vertex colour, unlit and on both faces.
const char kVertexColorShader[] = R"(Shader "Test/Ribbon" {
SubShader {
    Lighting Off Cull Off ZTest Always ZWrite Off Fog { Mode Off }
    Pass {
        Program "vp" {
            SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main ()
{
    gl_FragColor = xlv_COLOR;
}
#endif
"
            }
        }
    }
}
})";

// Ribbons on game objects of their own, seen by a camera five units behind the origin looking
// along +z with a 60 degree view; the game time starts at 0.
class RibbonTest : public MeshDrawingTest
{
protected:
    void SetUp() override
    {
        MeshDrawingTest::SetUp();
        screen.SetScreenSize(static_cast<float>(Size()), static_cast<float>(Size()));
        Seams::Set<ScreenManager>(&screen);
        InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(Size()), static_cast<float>(Size())));
        Tamso::GameObject& holder = NewGameObject("Camera", nullptr);
        holder.GetTransform()->SetPosition(Vector3f(0, 0, -5));
        camera = static_cast<Camera*>(holder.QueryComponentExactType(ClassID(Camera)));
        GetRenderManager().SetCurrentCamera(camera);
        device->SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
        device->SetProjectionMatrix(camera->GetProjectionMatrix());
        // Steps of a quarter second, exact in binary.
        GetTimeManager().ResetTime();
        GetTimeManager().SetCaptureFramerate(4);
        GetTimeManager().SetTimeScale(1.0f);
    }
    void TearDown() override
    {
        MeshDrawingTest::TearDown();
        CleanupRenderManager();
        Seams::Set<ScreenManager>(nullptr);
    }

    LineRenderer& NewLine()
    {
        Tamso::GameObject& gameObject = NewGameObject("LineRenderer", nullptr);
        return *static_cast<LineRenderer*>(gameObject.QueryComponentExactType(ClassID(LineRenderer)));
    }
    TrailRenderer& NewTrail()
    {
        Tamso::GameObject& gameObject = NewGameObject("TrailRenderer", nullptr);
        return *static_cast<TrailRenderer*>(gameObject.QueryComponentExactType(ClassID(TrailRenderer)));
    }
    static Transform& TransformOf(Renderer& renderer) { return *renderer.GetGameObject()->GetTransform(); }
    // The game time moved on to the time, then one frame's renderer refresh.
    static void Frame(double time)
    {
        while (GetTimeManager().GetCurTime() < time)
            GetTimeManager().Update();
        Renderer::FlushTransformChanges();
    }
    // The renderer drawn alone through the vertex-colour pass on the blue screen.
    void Draw(Renderer& renderer)
    {
        ClearTo(0, 0, 1);
        Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
        shader->AssignNewInstanceID();
        shader->Reset();
        shader->SetScriptText(TextAsset::ScriptString(kVertexColorShader));
        Tamso::Material& material = NewMaterial(*shader);
        const VertexChannelBindings* const channels = material.SetPass(0, shader->GetActiveSubShaderIndex());
        ASSERT_NE(channels, nullptr);
        renderer.Render(0, *channels);
    }

    ScreenManager screen;
    Camera* camera = nullptr;
};

TEST_F(RibbonTest, ANewLineHasTheResetPointsColoursAndSpace)
{
    const LineRenderer& line = NewLine();
    ASSERT_EQ(line.GetVertexCount(), 2);
    EXPECT_EQ(line.GetPosition(0), Vector3f(0, 0, 0));
    EXPECT_EQ(line.GetPosition(1), Vector3f(0, 0, 1));
    EXPECT_EQ(line.GetStartColor(), ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(line.GetEndColor(), ColorRGBA32(255, 255, 255, 255));
    EXPECT_TRUE(line.GetUseWorldSpace());
    EXPECT_EQ(line.GetStartWidth(), 1.0f);
    EXPECT_TRUE(line.HasContent());
}

TEST_F(RibbonTest, TheVertexCountDecidesWhetherTheLineIsDrawnAndKeepsTheFirstPoints)
{
    LineRenderer& line = NewLine();
    LogCapture capture;
    line.SetVertexCount(-3);
    EXPECT_EQ(capture.Count("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!"), 1);
    EXPECT_EQ(line.GetVertexCount(), 0);
    EXPECT_FALSE(line.HasContent());
    line.SetVertexCount(1);
    EXPECT_FALSE(line.HasContent());
    line.SetVertexCount(2);
    EXPECT_TRUE(line.HasContent());
    EXPECT_EQ(line.GetPosition(1), Vector3f(0, 0, 0));

    line.SetPosition(0, Vector3f(1, 2, 3));
    line.SetPosition(1, Vector3f(4, 5, 6));
    line.SetVertexCount(4);
    EXPECT_EQ(line.GetPosition(0), Vector3f(1, 2, 3));
    EXPECT_EQ(line.GetPosition(1), Vector3f(4, 5, 6));
    EXPECT_EQ(line.GetPosition(3), Vector3f(0, 0, 0));

    line.SetVertexCount(2);
    capture.Clear();
    line.SetPosition(2, Vector3f(7, 7, 7));
    line.SetPosition(-1, Vector3f(7, 7, 7));
    EXPECT_EQ(capture.Count("LineRenderer.SetPosition index out of bounds!"), 2);
    EXPECT_EQ(line.GetPosition(1), Vector3f(4, 5, 6));
}

TEST_F(RibbonTest, ColoursAreClampedAndRoundedToBytes)
{
    LineRenderer& line = NewLine();
    line.SetColors(ColorRGBAf(1.2f, -0.5f, 0.5f, 1.0f), ColorRGBAf(0.0f, 1.0f, 0.2f, 0.0f));
    EXPECT_EQ(line.GetStartColor(), ColorRGBA32(255, 0, 128, 255));
    EXPECT_EQ(line.GetEndColor(), ColorRGBA32(0, 255, 51, 0));
}

TEST_F(RibbonTest, LocalPointsMoveAndScaleWithTheTransformAndWorldPointsDoNot)
{
    LineRenderer& line = NewLine();
    line.SetPosition(0, Vector3f(-1, 0, 0));
    line.SetPosition(1, Vector3f(1, 0, 0));
    Transform& transform = TransformOf(line);
    transform.SetPosition(Vector3f(0, 3, 0));
    transform.SetLocalScale(Vector3f(2, 2, 2));
    AABB world;
    line.GetWorldAABB(world);
    EXPECT_EQ(world.m_Center, Vector3f(0, 0, 0));
    EXPECT_EQ(world.m_Extent, Vector3f(1, 0, 0));

    line.SetUseWorldSpace(false);
    line.GetWorldAABB(world);
    EXPECT_EQ(world.m_Center, Vector3f(0, 3, 0));
    EXPECT_EQ(world.m_Extent, Vector3f(2, 0, 0));
}

TEST_F(RibbonTest, ALineNarrowingToNothingShowsItsEndColoursAndEndsInAPoint)
{
    LineRenderer& line = NewLine();
    line.SetPosition(0, Vector3f(-2, 0, 0));
    line.SetPosition(1, Vector3f(2, 0, 0));
    line.SetWidth(1.0f, 0.0f);
    line.SetColors(ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1));
    Draw(line);
    EXPECT_EQ(device->GetDynamicVBO().GetChunkVertexCount(), 4u);
    // The view is 2 x 5 x tan 30 = 5.77 units wide: the start at 0.153 of it, the end at 0.847.
    const int startX = static_cast<int>(Size() * 0.16f);
    const int endX = static_cast<int>(Size() * 0.84f);
    const int middle = Size() / 2;
    EXPECT_TRUE(Near(Read(startX, middle), 255, 0, 0, 12)) << testing::PrintToString(Read(startX, middle));
    // Three quarters of the way along: mostly the end colour.
    const Pixel late = Read(endX - 4, middle);
    EXPECT_TRUE(late.g > 3 * late.r && late.b == 0) << testing::PrintToString(late);
    // Half a unit wide at the start, nothing near the end.
    EXPECT_TRUE(Near(Read(startX, middle + Size() / 24), 255, 0, 0, 30));
    EXPECT_TRUE(Near(Read(endX - 1, middle + Size() / 24), 0, 0, 255));
}

TEST_F(RibbonTest, ATrailAddsAPointOnlyPastTheMinimumDistanceAndExpiresOldOnes)
{
    TrailRenderer& trail = NewTrail();
    EXPECT_EQ(trail.GetTime(), 5.0f);
    EXPECT_EQ(trail.GetMinVertexDistance(), 0.1f);
    EXPECT_EQ(trail.GetColors().keys[4], ColorRGBA32(255, 255, 255, 0));
    Frame(10.0);
    ASSERT_EQ(trail.GetPointCount(), 1);
    EXPECT_EQ(trail.GetPointTime(0), 10.0f);

    Transform& transform = TransformOf(trail);
    transform.SetPosition(Vector3f(0.1f, 0, 0));
    Frame(11.0);
    EXPECT_EQ(trail.GetPointCount(), 1) << "exactly the minimum distance adds nothing";
    transform.SetPosition(Vector3f(0.125f, 0, 0));
    Frame(12.0);
    ASSERT_EQ(trail.GetPointCount(), 2);
    EXPECT_EQ(trail.GetPoint(0), Vector3f(0.125f, 0, 0));

    Frame(15.0);
    EXPECT_EQ(trail.GetPointCount(), 2) << "a point lives its whole time";
    Frame(15.25);
    ASSERT_EQ(trail.GetPointCount(), 1);
    EXPECT_EQ(trail.GetPointTime(0), 12.0f);
}

TEST_F(RibbonTest, FrozenGameTimeExpiresNothing)
{
    TrailRenderer& trail = NewTrail();
    Frame(1.0);
    GetTimeManager().SetTimeScale(0.0f);
    for (int frame = 0; frame < 3; ++frame)
    {
        TransformOf(trail).SetPosition(Vector3f(static_cast<float>(frame), 0, 0));
        GetTimeManager().Update();
        Renderer::FlushTransformChanges();
    }
    EXPECT_EQ(trail.GetPointCount(), 3);
    EXPECT_EQ(GetTimeManager().GetCurTime(), 1.0);
}

TEST_F(RibbonTest, AnAutodestructingTrailGoesOnceItsMovedObjectHasStoodStill)
{
    TrailRenderer& still = NewTrail();
    still.SetAutodestruct(true);
    TrailRenderer& moving = NewTrail();
    moving.SetAutodestruct(true);
    const int stillID = still.GetGameObject()->GetInstanceID();
    const Tamso::GameObject* const movingObject = moving.GetGameObject();
    const int movingID = movingObject->GetInstanceID();
    Frame(0.0);
    TransformOf(moving).SetPosition(Vector3f(1, 0, 0));
    Frame(1.0);
    ASSERT_EQ(moving.GetPointCount(), 2);
    Frame(5.5);
    ASSERT_EQ(moving.GetPointCount(), 1);
    Frame(20.0);
    s_ClockTime = 20.0;
    GetDelayedCallManager().Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(Object::IDToPointer(movingID), nullptr);
    EXPECT_NE(Object::IDToPointer(stillID), nullptr);
    std::erase(m_GameObjects, movingObject);
}

TEST_F(RibbonTest, ATrailStartsAtTheObjectInTheFirstKeyAndFadesToTheLast)
{
    TrailRenderer& trail = NewTrail();
    TrailGradient colors;
    colors.keys[0] = ColorRGBA32(255, 0, 0, 255);
    for (int i = 1; i < TrailGradient::kKeyCount; ++i)
        colors.keys[i] = ColorRGBA32(0, 255, 0, 255);
    trail.SetColors(colors);
    Transform& transform = TransformOf(trail);
    transform.SetPosition(Vector3f(2, 0, 0));
    Frame(0.0);
    transform.SetPosition(Vector3f(-2, 0, 0));
    Frame(0.5);
    // Moved on without a new sample: the ribbon still starts at the object.
    transform.SetPosition(Vector3f(-1.5f, 0, 0));
    Draw(trail);
    const int middle = Size() / 2;
    const int objectX = static_cast<int>(Size() * (0.5f - 1.5f / 5.7735f)) + 1;
    const int oldestX = static_cast<int>(Size() * (0.5f + 2.0f / 5.7735f)) - 2;
    EXPECT_TRUE(Near(Read(objectX, middle), 255, 0, 0, 40)) << testing::PrintToString(Read(objectX, middle));
    EXPECT_TRUE(Near(Read(oldestX, middle), 0, 255, 0, 30)) << testing::PrintToString(Read(oldestX, middle));
    EXPECT_TRUE(Near(Read(objectX - 3, middle), 0, 0, 255)) << "nothing before the object";
}
}

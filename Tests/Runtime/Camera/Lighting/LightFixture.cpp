/*
 * Builds lit scenes for tests, runs light culling on them, and can put a real GLES2 device in
 * place. Cull derives scene and shadow data from the camera at each call, so edits to lights and
 * camera show in the next result. The device class replaces process-wide state, and its destructor
 * clears or restores it in a fixed order.
 */
#include "LightFixture.h"

#include "LogCapture.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionShaderGLES20.h"
#include "Runtime/GfxDevice/GLES20/FramebufferCacheGLES20.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Math/ProjectionPlanes.h"

Quaternionf LookRotation(const Vector3f& direction)
{
    Quaternionf rotation = Quaternionf::identity();
    // Within about 8 degrees of the y axis the usual up vector is nearly parallel to the direction
    // and gives no stable side axis, so x stands in.
    const Vector3f up = std::fabs(direction.y) > 0.99f * Magnitude(direction) ? Vector3f(1.0f, 0.0f, 0.0f) : Vector3f(0.0f, 1.0f, 0.0f);
    LookRotationToQuaternion(direction, up, rotation);
    return rotation;
}

void LightFixture::SetUp()
{
    CameraFixture::SetUp();
    CreateLightManager();
}

void LightFixture::TearDown()
{
    // The manager outlives the camera fixture's teardown, so lights destroyed with their objects
    // can still reach it.
    CameraFixture::TearDown();
    DestroyLightManager();
}

Light& LightFixture::MakeLight(LightType type, const Vector3f& position, const Quaternionf& rotation)
{
    Tamso::GameObject& gameObject = MakeGameObject("Light", position);
    gameObject.GetTransform()->SetRotation(rotation);
    Light& light = static_cast<Light&>(AddComponentOfClass(gameObject, ClassID(Light)));
    light.SetType(type);
    return light;
}

std::vector<Light*> LightFixture::ManagerLights() const
{
    std::vector<Light*> lights;
    const List<Light>& list = GetLightManager().GetAllLights();
    for (const List<Light>::Node* node = list.Begin(); node != list.End(); node = node->GetNext())
        lights.push_back(node->GetOwner());
    return lights;
}

void LightFixture::MakeCullInputs(Camera& camera, SceneCullingParameters& scene, ShadowCullData& shadow) const
{
    scene.worldToClipMatrix = camera.GetWorldToClipMatrix();
    ExtractProjectionPlanes(scene.worldToClipMatrix, scene.cullingPlanes);
    scene.cullingPlaneCount = 6;
    scene.cullingMask = camera.GetCullingMask();
    scene.position = camera.GetPosition();

    shadow.camera = &camera;
    shadow.worldToClip = camera.GetWorldToClipMatrix();
    shadow.cameraPosition = camera.GetPosition();
    // The camera looks along -z in its own space, so that axis is turned into world space.
    shadow.viewDir = Normalize(camera.GetCameraToWorldMatrix().MultiplyVector3(Vector3f(0.0f, 0.0f, -1.0f)));
    shadow.shadowDistance = 0.0f;
    shadow.projectionNear = camera.GetNear();
    shadow.projectionFar = camera.GetFar();
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), shadow.shadowCullPlanes);
    // The shadow data keeps bare pointers to the scene and the camera, so both must outlive it;
    // Cull holds the two structures in one scope.
    shadow.sceneCullParameters = &scene;
}

ActiveLights LightFixture::Cull(Camera& camera) const
{
    SceneCullingParameters scene;
    ShadowCullData shadow;
    MakeCullInputs(camera, scene, shadow);
    ActiveLights lights;
    CullLights(scene, shadow, lights);
    return lights;
}

ScopedMesaDevice::ScopedMesaDevice() : m_SavedCaps(GetGraphicsCaps())
{
    ReleaseFixedFunctionProgramCaches();
    FramebufferCacheGLES20::Clear();
    EXPECT_TRUE(m_Context.Create(16, 16));
    const LogCapture quiet;
    m_Device = CreateGLES20GfxDevice(GLES2HostInfo{4096, 0, "1.0"});
    SetGfxDevice(m_Device.get());
    m_Device->SetViewport(0, 0, 16, 16);
}

ScopedMesaDevice::~ScopedMesaDevice()
{
    // Cached GL programs go while their device and context still exist; the context member is
    // destroyed only after this body.
    ReleaseFixedFunctionProgramCaches();
    SetGfxDevice(nullptr);
    m_Device.reset();
    FramebufferCacheGLES20::Clear();
    GetGraphicsCaps() = m_SavedCaps;
}

Vector4f ScopedMesaDevice::Vector(const char* name) const
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam(name, index)) << name;
    // An unknown name has already failed the check above; the fallback avoids a lookup at index
    // -1.
    return index >= 0 ? m_Device->GetBuiltinParamValues().GetVectorParam(index) : Vector4f(-99.0f, -99.0f, -99.0f, -99.0f);
}

#pragma once

#include "Runtime/Camera/CameraFixture.h"
#include "Platform/GLContext/HeadlessGLContext.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Culling/ShadowCullData.h"
#include "Runtime/Math/Quaternion.h"

// Cameras and lights on game objects over a fresh light manager; a 1024x768 camera at the origin
// looks along +z with near 0.3 and far 1000.
class LightFixture : public CameraFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An enabled light on its own active game object, reset, loaded and registered.
    Light& MakeLight(LightType type, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f),
                     const Quaternionf& rotation = Quaternionf::identity());
    // The lights the manager lists, in order.
    std::vector<Light*> ManagerLights() const;

    // The camera's shadow data and scene parameters as the camera's render makes them.
    void MakeCullInputs(Camera& camera, SceneCullingParameters& scene, ShadowCullData& shadow) const;
    ActiveLights Cull(Camera& camera) const;
};

// The GLES2 device on a small Mesa context, current while it lives; the capability record is
// restored afterwards.
class ScopedMesaDevice
{
public:
    ScopedMesaDevice();
    ~ScopedMesaDevice();
    ScopedMesaDevice(const ScopedMesaDevice&) = delete;
    ScopedMesaDevice& operator=(const ScopedMesaDevice&) = delete;

    GfxDeviceGLES20& operator*() const { return *m_Device; }
    GfxDeviceGLES20* operator->() const { return m_Device.get(); }
    // The built-in vector of the name.
    Vector4f Vector(const char* name) const;

private:
    GraphicsCaps m_SavedCaps;
    HeadlessGLContext m_Context;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> m_Device;
};

// The rotation that turns +z towards the direction.
Quaternionf LookRotation(const Vector3f& direction);

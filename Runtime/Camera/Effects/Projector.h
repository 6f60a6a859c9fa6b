#pragma once

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/Files/PPtr.h"

class Shader;
namespace Tamso
{
class Material;
}

// The matrices with which a projector's material maps a renderer's vertices into projector
// texture space, projector distance and clip range, and the material it draws with.
struct ProjectorRenderData
{
    Matrix4x4f projectorMatrix;
    Matrix4x4f distanceMatrix;
    Matrix4x4f clipMatrix;
    Matrix4x4f frustumMatrix;
    Tamso::Material* material = nullptr;
    Shader* shader = nullptr;
    int reserved = 0;
    int passCount = 0;
};

// Throws its material onto the visible renderers inside its frustum, the way a slide projector
// throws an image: each renderer it touches is drawn again with the material. While enabled it
// is one of the render manager's renderables, at its material's queue.
class Projector : public Behaviour, public Renderable
{
    TAMSO_OBJECT_CLASS(Projector, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    Projector(MemLabelId label, ObjectCreationMode mode);
    ~Projector() override;

    static void InitializeClass();
    static void CleanupClass();

    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void RenderRenderable(const CullResults& results) override { Render(results); }

    void GetProjectionMatrix(Matrix4x4f& out) const;
    void SetupRenderData(Tamso::Material* material, ProjectorRenderData& out) const;
    // Draws the projection for the current camera.
    void Render(const CullResults& results);
    // The queue the projector is drawn at: its material's, 2501 for 2000 or without a material.
    int GetRenderQueue() const;

    float GetNearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float value) { m_NearClipPlane = value; }
    float GetFarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float value) { m_FarClipPlane = value; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float value) { m_FieldOfView = value; }
    float GetAspectRatio() const { return m_AspectRatio; }
    void SetAspectRatio(float value) { m_AspectRatio = value; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value) { m_OrthographicSize = value; }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; }
    Tamso::Material* GetMaterial() const;
    void SetMaterial(Tamso::Material* material);

private:
    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    PPtr<Tamso::Material> m_Material;
    BitField m_IgnoreLayers = BitField(0);
};

void RegisterProjectorClass();

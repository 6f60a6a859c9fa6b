#pragma once

#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/Files/PPtr.h"

class Camera;
namespace Tamso
{
class Material;
}

// A camera's own sky material, used instead of the scene's while it is enabled and has one.
// It has no per-frame work: the material is looked up on every sky draw.
class Skybox : public Behaviour
{
    TAMSO_OBJECT_CLASS(Skybox, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    Skybox(MemLabelId label, ObjectCreationMode mode);

    void AddToManager() override {}
    void RemoveFromManager() override {}

    void SetMaterial(Tamso::Material* material);
    // The material, loaded when needed; null when there is none.
    Tamso::Material* GetMaterial() const;

private:
    PPtr<Tamso::Material> m_CustomSkybox;
};

// Draws the material as a sky for the camera: a cube of ten times the far distance around the
// camera, its depth just inside the far end of the depth range. A six-pass shader draws one face
// per pass with the face's 0..1 texture coordinates, any other pass count the whole cube per pass
// with the cube directions as texture coordinates. Nothing for a null material; the device's
// matrices are restored afterwards.
void RenderSkybox(Tamso::Material* material, const Camera& camera);

void RegisterSkyboxClass();

/*
 * Implements the IRendererComponents seam by forwarding each call to the concrete renderer
 * classes, so that callers need only the interface. One static, stateless object serves all calls
 * between registration and unregistration.
 */
#include "Runtime/Filters/RendererComponentAccess.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Scene/RendererComponents.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
class RendererComponents final : public IRendererComponents
{
public:
    void SetMeshFilterMesh(Tamso::Component& meshFilter, Object* mesh) override
    {
        // The component cast is unchecked and relies on the caller, whereas an object that is not
        // a mesh becomes null through dynamic_cast.
        static_cast<MeshFilter&>(meshFilter).SetSharedMeshObject(dynamic_cast<Mesh*>(mesh));
    }
    void SetMeshRendererMesh(Tamso::Component& meshRenderer, Mesh& mesh) override
    {
        static_cast<MeshRenderer&>(meshRenderer).SetSharedMesh(PPtr<Mesh>(&mesh));
    }
    Object* GetDefaultMaterial() override { return Tamso::Material::GetDefaultDiffuseMaterial(); }
    void SetRendererMaterial(Tamso::Component& renderer, Object* material, int index) override
    {
        static_cast<Renderer&>(renderer).SetMaterial(PPtr<Tamso::Material>(dynamic_cast<Tamso::Material*>(material)),
                                                     index);
    }
};

RendererComponents s_RendererComponents;
}

void RegisterRendererComponents()
{
    Seams::Set<IRendererComponents>(&s_RendererComponents);
}

void UnregisterRendererComponents()
{
    // Clears the seam only while it still holds this object, so an implementation installed later
    // by someone else stays in place.
    if (Seams::Get<IRendererComponents>() == &s_RendererComponents)
        Seams::Set<IRendererComponents>(nullptr);
}

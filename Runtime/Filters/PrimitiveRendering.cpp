#include "Runtime/Filters/PrimitiveRendering.h"

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Scene/PrimitiveObjects.h"
#include "Runtime/Shaders/Material.h"

namespace
{
void SetSharedMesh(Tamso::Component& meshFilter, Object* mesh)
{
    static_cast<MeshFilter&>(meshFilter).SetSharedMeshObject(dynamic_cast<Mesh*>(mesh));
}

Object* GetDefaultMaterial()
{
    return Tamso::Material::GetDefaultDiffuseMaterial();
}

void SetMaterial(Tamso::Component& renderer, Object* material, int index)
{
    static_cast<Renderer&>(renderer).SetMaterial(PPtr<Tamso::Material>(dynamic_cast<Tamso::Material*>(material)),
                                                 index);
}
}

void InstallPrimitiveRenderingServices()
{
    PrimitiveObjectServices& services = GetPrimitiveObjectServices();
    services.setSharedMesh = &SetSharedMesh;
    services.getDefaultMaterial = &GetDefaultMaterial;
    services.setMaterial = &SetMaterial;
}

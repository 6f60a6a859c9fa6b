#pragma once

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/Seam.h"

class MeshRenderer;

class MeshFilter;

// What follows the mesh of mesh filters from above this layer.
class IMeshFilterChangeListener
{
public:
    virtual void OnMeshChanged(MeshFilter& filter) = 0;

protected:
    ~IMeshFilterChangeListener() = default;
};
template<> Seam<IMeshFilterChangeListener> Seams::Slot<IMeshFilterChangeListener>;

// The component that names the mesh its game object shows, and hands it to the game object's
// mesh renderer (class MeshRenderer exactly) whenever it changes, after load and when a
// renderer is added later. Main thread only.
class MeshFilter : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(MeshFilter, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    MeshFilter(MemLabelId label, ObjectCreationMode mode);

    // The renamings of old type trees ("m_LodMesh", "PPtr<LodMesh>") and the component-added
    // handler.
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Stores the mesh and hands it to the renderer and the mesh-changed callback.
    void SetSharedMesh(PPtr<Mesh> mesh);
    void SetSharedMeshObject(Mesh* mesh) { SetSharedMesh(PPtr<Mesh>(mesh)); }
    // The same from a caller that found the game object's first mesh renderer (null when it has
    // none): neither it nor the mesh is looked up again.
    void SetSharedMeshObject(Mesh* mesh, MeshRenderer* renderer);
    // The filter's private copy of its mesh, made on first use and shown from then on.
    Mesh* GetInstantiatedMesh();
    // Gives the renderer the filter's mesh when it shows another one.
    void AssignMeshToRenderer();

    // Told of every change of a filter's mesh, for the components above this layer that follow
    // it (the mesh particle emitter); one at a time, none by default.

private:
    PPtr<Mesh> m_Mesh;
};

void RegisterMeshFilterClass();

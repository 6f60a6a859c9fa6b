/*
 * Keeps the mesh reference of a game object and passes it on to the object's mesh renderer. The
 * setters store the mesh, then update the renderer, then tell the change listener if one is
 * installed. Loading and added components go through AssignMeshToRenderer instead, which only
 * brings the renderer into line and tells no listener.
 */
#include "Runtime/Filters/MeshFilter.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IMeshFilterChangeListener> Seams::Slot<IMeshFilterChangeListener>{"IMeshFilterChangeListener", SeamNeed::kRequired};

namespace
{
const SeamListing s_MeshChangeListenerListing{Seams::Slot<IMeshFilterChangeListener>};

// Asks for the exact class, which is what makes the static cast valid.
MeshRenderer* FindMeshRenderer(const Tamso::GameObject& gameObject)
{
    return static_cast<MeshRenderer*>(gameObject.QueryComponentExactType(ClassID(MeshRenderer)));
}

// Does not look at which component was added; the comparison in AssignMeshToRenderer makes
// unrelated additions harmless.
void OnDidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}
}

MeshFilter::MeshFilter(MemLabelId label, ObjectCreationMode mode) : Component(label, mode)
{
}

void MeshFilter::InitializeClass()
{
    RegisterFieldRenaming("MeshFilter", "m_LodMesh", "m_Mesh");
    RegisterAllowedTypeNameConversion("PPtr<LodMesh>", "PPtr<Mesh>");
    RegisterMessageCallback(kClassID, kOnDidAddComponent, &OnDidAddComponent);
}

template<class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", kMetaFlagEditableSetting);
}

IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

void MeshFilter::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Stored before the game object test, so a filter without a game object still keeps its mesh.
    m_Mesh = mesh;
    const Tamso::GameObject* const gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    if (MeshRenderer* const renderer = FindMeshRenderer(*gameObject))
        renderer->SetSharedMesh(m_Mesh);
    // Comes after the renderer has the mesh, so a listener that looks at the renderer finds the
    // new one.
    if (IMeshFilterChangeListener* const listener = Seams::Get<IMeshFilterChangeListener>())
        listener->OnMeshChanged(*this);
}

void MeshFilter::SetSharedMeshObject(Mesh* mesh, MeshRenderer* renderer)
{
    m_Mesh = PPtr<Mesh>(mesh);
    if (GetGameObject() == nullptr)
        return;
    if (renderer != nullptr)
        renderer->SetSharedMeshObject(mesh);
    if (IMeshFilterChangeListener* const listener = Seams::Get<IMeshFilterChangeListener>())
        listener->OnMeshChanged(*this);
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* const current = m_Mesh;
    // The :: is needed, since the member function of the same name hides the global one.
    Mesh* const instance = ::GetInstantiatedMesh(current, this);
    // A different pointer means a copy was made, so it replaces the shared mesh here and in the
    // renderer.
    if (instance != current)
        SetSharedMeshObject(instance);
    return instance;
}

void MeshFilter::AssignMeshToRenderer()
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    if (gameObject == nullptr)
        return;
    MeshRenderer* const renderer = FindMeshRenderer(*gameObject);
    // Equal instance IDs mean the renderer already has this mesh, and nothing is set again.
    if (renderer != nullptr && renderer->GetSharedMesh().GetInstanceID() != m_Mesh.GetInstanceID())
        renderer->SetSharedMesh(m_Mesh);
}

void RegisterMeshFilterClass()
{
    RegisterClassImplementation<MeshFilter>(&MeshFilter::InitializeClass);
}

/*
 * Carries a mesh through loading, saving, change notices, device upload and destruction. One
 * transfer function reads and writes it, with the geometry either as raw arrays or quantised in a
 * CompressedMesh, and a read ends in checks that drop inconsistent parts instead of failing the
 * load. Waking then finishes the collision data, uploads the vertices and takes a mesh ID. Later
 * edits set dirty flags and message the linked users, and cleanup tells those users before it
 * releases what they may hold. At the end, an owner gets a mesh of its own.
 */
#include "Runtime/Mesh/Mesh.h"

#include <cassert>
#include <type_traits>

#include "Runtime/Allocator/IndexPool.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Mesh/CompressedMesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/SkinningSplit.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SerializedStateCopy.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Mesh IDs: from 1 up, the last freed handed out first. Outside the start-up registry's
// initialize and cleanup calls there is no pool: meshes get no ID and return none.
IndexPool s_MeshIDs;
bool s_MeshIDPoolExists = false;

void CreateMeshIDPool()
{
    s_MeshIDs.Create();
    s_MeshIDPoolExists = true;
}

void DestroyMeshIDPool()
{
    s_MeshIDs.Clear();
    s_MeshIDPoolExists = false;
}

int AllocateMeshID()
{
    // 0 stands for "no ID": waking and cleanup both test for it.
    return s_MeshIDPoolExists ? s_MeshIDs.Allocate() : 0;
}

void FreeMeshID(int meshID)
{
    if (s_MeshIDPoolExists)
        s_MeshIDs.Free(meshID);
}

const RegisterInitCleanupCallbacks s_MeshIDPoolCallbacks(&CreateMeshIDPool, &DestroyMeshIDPool, 0);

// The reason comes before the dropped part in the arguments but after it in the text, as in: The
// mesh "Rock" is loaded without bone weights: its bone weights do not match its vertices.
void ReportDropped(const Mesh& mesh, const char* reason, const char* dropped)
{
    ErrorStringWithID(FormatString("The mesh \"%s\" is loaded without %s: %s.", mesh.GetName(), dropped, reason).c_str(), mesh.GetInstanceID());
}
}

Mesh::Mesh(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_SubMeshes.push_back(SubMesh());
}

Mesh::~Mesh()
{
    // The users must still be linked here to hear of the deletion, so the lists are cleared only
    // afterwards.
    CleanupOnMainThread();
    m_ObjectUsers.Clear();
    m_IntermediateUsers.Clear();
}

template<class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(8);
    Super::Transfer(transfer);
    transfer.Transfer(m_SubMeshes, "m_SubMeshes");
    transfer.Transfer(m_Shapes, "m_Shapes");
    transfer.Transfer(m_BindPose, "m_BindPose");
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes");
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash");
    transfer.Transfer(m_MeshCompression, "m_MeshCompression");
    transfer.Transfer(m_StreamCompression, "m_StreamCompression");
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_KeepVertices, "m_KeepVertices");
    transfer.Transfer(m_KeepIndices, "m_KeepIndices");
    transfer.Align();

    constexpr bool kTypeTree = std::is_same_v<TransferFunction, ::GenerateTypeTree>;
    // Has to follow the transfer of m_MeshCompression, since a read decides by the level just
    // read. Level 2 in an ordinary write gives empty raw arrays and a filled CompressedMesh; the
    // same mesh with kTransferCloning keeps its raw arrays, so a clone loses no precision.
    const bool stored = kTypeTree || m_MeshCompression == 0 || (transfer.GetOptions() & kTransferCloning) != 0;
    if constexpr (TransferFunction::IsReading())
    {
        // Everything derived from the old geometry is dropped before the new geometry arrives, and
        // both dirty flags make the next buffer update take the new data.
        DropSkinningCaches();
        m_PlacedVertexRuns.clear();
        m_VerticesDirty = true;
        m_IndicesDirty = true;
    }
    if (stored)
    {
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(m_Skin, "m_Skin");
        transfer.Transfer(m_VertexData, "m_VertexData");
    }
    else
    {
        // In their places: empty fields when writing, fields thrown away when reading.
        dynamic_array<uint8_t> indexBuffer(kMemTempAlloc);
        dynamic_array<BoneInfluence> skin(kMemTempAlloc);
        VertexData vertexData;
        transfer.Transfer(indexBuffer, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(skin, "m_Skin");
        transfer.Transfer(vertexData, "m_VertexData");
    }
    transfer.Align();

    // Transferred in either case, and left empty for a mesh stored raw, so the sequence of fields
    // does not depend on the compression level.
    CompressedMesh compressed;
    if constexpr (TransferFunction::IsWriting())
    {
        if (!stored)
            CompressMesh(compressed, *this, m_MeshCompression);
    }
    transfer.Transfer(compressed, "m_CompressedMesh");
    if constexpr (TransferFunction::IsReading())
    {
        // Runs before CheckLoadedData, so restored geometry passes the same checks as raw
        // geometry.
        if (!stored)
            DecompressMesh(compressed, *this);
    }
    transfer.Transfer(m_LocalAABB, "m_LocalAABB");
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags");

    if constexpr (TransferFunction::IsReading())
        CheckLoadedData();
}

IMPLEMENT_OBJECT_SERIALIZE(Mesh)

void Mesh::CheckLoadedData()
{
    if (const char* failure = m_VertexData.TakeReadFailure())
        ReportDropped(*this, failure, "vertices");
    // Taken after the read failure is collected; the checks below all measure against this count.
    const uint32_t vertexCount = GetVertexCount();

    if (!m_Skin.empty() && m_Skin.size() != vertexCount)
    {
        ReportDropped(*this, "its bone weights do not match its vertices", "bone weights");
        m_Skin.clear();
    }

    // Submeshes follow each other inside the index buffer and use only existing vertices.
    const char* indexFailure = nullptr;
    if (m_IndexBuffer.size() % 2 != 0)
        indexFailure = "its index buffer holds an odd number of bytes";
    // The first submesh may start anywhere in the buffer; each later one must start where the one
    // before ended. With firstByte 0 and 6 indices the end is 12, so the next must have firstByte
    // 12.
    uint64_t expectedFirstByte = m_SubMeshes.empty() ? 0 : m_SubMeshes[0].firstByte;
    for (const SubMesh& subMesh : m_SubMeshes)
    {
        if (indexFailure != nullptr)
            break;
        // Computed in 64 bits, because a large indexCount times 2 would wrap in 32 bits and could
        // pass the size test.
        const uint64_t end = static_cast<uint64_t>(subMesh.firstByte) + 2ull * subMesh.indexCount;
        if (subMesh.firstByte % 2 != 0 || subMesh.firstByte != expectedFirstByte || end > m_IndexBuffer.size())
            indexFailure = "its submeshes lie outside its index buffer";
        else if (subMesh.indexCount != 0 &&
                 static_cast<uint64_t>(subMesh.firstVertex) + subMesh.vertexCount > vertexCount)
            indexFailure = "its submeshes use vertices it does not have";
        expectedFirstByte = end;
    }
    const uint16_t* const indices = GetIndexBufferData();
    // Goes through the whole buffer, including indices that no submesh covers, and only when the
    // ranges above were found sound.
    for (uint32_t i = 0; indexFailure == nullptr && i < GetTotalIndexCount(); ++i)
    {
        if (indices[i] >= vertexCount)
            indexFailure = "its indices refer to vertices it does not have";
    }
    if (indexFailure != nullptr)
    {
        ReportDropped(*this, indexFailure, "indices");
        m_IndexBuffer.clear();
        // The submeshes keep their number and lose only their ranges, so submesh numbers held
        // elsewhere still exist.
        for (SubMesh& subMesh : m_SubMeshes)
        {
            subMesh.firstByte = 0;
            subMesh.indexCount = 0;
            subMesh.firstVertex = 0;
            subMesh.vertexCount = 0;
        }
    }

    if (const char* failure = m_Shapes.FindInconsistency(vertexCount))
    {
        ReportDropped(*this, failure, "blend shapes");
        m_Shapes.Clear();
    }
}

// Users are told first, while the collision meshes and the device buffer still exist. Zeroing
// m_MeshID keeps a second call, such as the destructor's, from returning the same ID twice.
bool Mesh::CleanupOnMainThread()
{
    ReleaseDeviceToken();
    NotifyUsers(kOnDidModifyMeshDelete);
    IntermediateUsers::Notify(m_IntermediateUsers, kIntermediateAssetDeleted);
    ReleaseCollisionData();
    DeleteVBO();
    if (m_MeshID != 0)
    {
        FreeMeshID(m_MeshID);
        m_MeshID = 0;
    }
    return true;
}

void Mesh::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    PrepareCollisionData();
}

void Mesh::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    FinishCollisionData(awakeMode);
    // A readable mesh passes false, which leaves its flag alone; an unreadable one stays
    // unreadable.
    UploadMeshData(!m_IsReadable);
    // A mesh woken again keeps the ID it has.
    if (m_MeshID == 0)
        m_MeshID = AllocateMeshID();
}

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    if (markNoLongerReadable)
        m_IsReadable = false;
    DropSkinningCaches();
    RefreshVertexLayout();
    // Uses the channels as they are after the new layout. Skinned meshes are left out, and without
    // a device nothing is uploaded.
    if (m_Skin.empty() && GetUncheckedGfxDevice() != nullptr)
        UpdateVBO(GetAvailableChannels());
}

void Mesh::NotifyUsers(const MessageIdentifier& message)
{
    MessageData data = MessageData::FromPointer(this, ClassID(Mesh));
    for (MeshUserNode* node = m_ObjectUsers.Begin(); node != nullptr && node != m_ObjectUsers.End();)
    {
        // Fetched before sending, since the receiver may unlink its own node and this one could
        // then no longer lead on.
        MeshUserNode* const next = node->GetNext();
        SendMessageToObject(*node->GetOwner(), message, data);
        node = next;
    }
}

void Mesh::NotifyBoundsChanged()
{
    NotifyUsers(kOnDidModifyMeshBounds);
    IntermediateUsers::Notify(m_IntermediateUsers, kIntermediateAssetBoundsChanged);
}

void Mesh::SetChannelsDirty(uint32_t changedChannels, bool indicesChanged)
{
    if (changedChannels != 0)
        m_VerticesDirty = true;
    if (indicesChanged)
        m_IndicesDirty = true;
    // Collision data and per-bone boxes depend on positions and indices alone, so a change of
    // colours or uv keeps them.
    if ((changedChannels & ChannelBit(kShaderChannelVertex)) != 0 || indicesChanged)
    {
        MarkCollisionStale();
        DropBonesBoundsCache();
    }
    // An index change keeps the runs, because triangle lists set after a combining still read
    // their boxes from them.
    if ((changedChannels & ChannelBit(kShaderChannelVertex)) != 0)
        m_PlacedVertexRuns.clear();
    NotifyUsers(kOnDidModifyMesh);
}

void Mesh::SetDeviceToken(uint32_t token)
{
    m_DeviceToken = token;
    // A flag of its own marks validity, so 0 can be a token like any other.
    m_DeviceTokenValid = true;
}

void Mesh::ReleaseDeviceToken()
{
    if (!m_DeviceTokenValid)
        return;
    // Every change of the mesh comes here first: skinning jobs that read it must have run.
    assert(GetPendingSkinningJobCount() == 0);
    // Without a device the token is simply forgotten.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->BufferHook119(m_DeviceToken);
    m_DeviceTokenValid = false;
}

namespace
{
// Gives only an allocated object with an instance ID; the caller fills, names and assigns it.
Mesh* CreateMeshFromCode()
{
    Mesh* const mesh = TAMSO_NEW_ALIGNED(Mesh, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    mesh->AssignNewInstanceID();
    return mesh;
}
}

Mesh* GetInstantiatedMesh(Mesh* mesh, Object* owner)
{
    // No owner counts as ID 0, which is also a new mesh's m_OwnerID, so such a mesh comes back
    // unchanged for a null owner.
    const int ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
    const char* const ownerName = owner != nullptr ? owner->GetName() : "";
    if (mesh != nullptr && mesh->GetOwnerID() == ownerID)
        return mesh;
    if (mesh == nullptr)
    {
        Mesh* const created = CreateMeshFromCode();
        created->Reset();
        created->SetName(ownerName);
        created->SetOwnerID(ownerID);
        created->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return created;
    }
    if (mesh->HasVertexData())
    {
        Mesh* const copy = CreateMeshFromCode();
        CopySerializedState(*mesh, *copy);
        // The suffix is added at each copy: "Rock" gives "Rock Instance", and copying that for
        // another owner gives "Rock Instance Instance".
        copy->SetName((EngineString(mesh->GetName()) + " Instance").c_str());
        copy->SetOwnerID(ownerID);
        return copy;
    }
    // With no vertex data there is nothing to preserve, so the object itself is reused and the
    // caller's pointer stays valid.
    mesh->Reset();
    mesh->SetName(ownerName);
    mesh->SetOwnerID(ownerID);
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return mesh;
}

void RegisterMeshClass()
{
    RegisterClassImplementation<Mesh>();
}

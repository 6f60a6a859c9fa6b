// The navigation-mesh asset: its serialized form and the build of its runtime objects.
#include "Runtime/NavMesh/NavMesh.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Lifts the height query's start slightly above the walkable climb: a climb of 0.4 gives an offset
// of 0.42.
constexpr float kHeightOffsetOfClimb = 1.05f;
}

NavMesh::NavMesh(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_QueryExtents(0.0f, 0.0f, 0.0f), m_MeshData(kMemNavigation), m_Heightmaps(kMemNavigation)
{
}

NavMesh::~NavMesh()
{
    Cleanup();
}

template<class TransferFunction>
void NavMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MeshData, "m_MeshData");
    // The byte array can end at any offset, so the stream is aligned before the heightmaps follow.
    transfer.Align();
    TransferHeightmaps(transfer, m_Heightmaps);
}

IMPLEMENT_OBJECT_SERIALIZE(NavMesh)

void NavMesh::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    Create();
}

// Only replaces the bytes; the runtime objects stay as they were until Create runs.
void NavMesh::SetMeshData(const uint8_t* data, size_t size)
{
    m_MeshData.assign(data, data + size);
}

// An existing height query holds the address of this member and so sees the new terrains at once.
// If none was built, only Create can add one.
void NavMesh::SetHeightmaps(const HeightmapData* heightmaps, size_t count)
{
    m_Heightmaps.assign(heightmaps, heightmaps + count);
}

// Builds in order of dependence: mesh, query over the mesh, then the height query attached to that
// query. A failed step undoes the earlier ones through Cleanup, so no half-built set remains.
void NavMesh::Create()
{
    Cleanup();
    if (m_MeshData.empty())
        return;

    m_TiledMesh = TiledNavMesh::Create();
    if (m_TiledMesh == nullptr || NavStatusFailed(m_TiledMesh->LoadTileSet(m_MeshData.data(), m_MeshData.size())))
    {
        ErrorString("Creating NavMesh failed");
        Cleanup();
        return;
    }
    // A set with no slots is valid but empty, so it ends without an error, and GetTile(0) below is
    // never reached.
    if (m_TiledMesh->GetMaxTiles() == 0)
    {
        Cleanup();
        return;
    }
    m_Query = NavMeshQuery::Create(m_TiledMesh.get(), kQueryNodes);
    if (m_Query == nullptr)
    {
        ErrorString("Creating NavMesh failed");
        Cleanup();
        return;
    }

    // The first slot's header stands for the whole mesh: extents, climb and the height-mesh flag
    // are all read from it.
    const NavMeshTileHeader* header = m_TiledMesh->GetTile(0)->header;
    if (header == nullptr)
    {
        m_QueryExtents = Vector3f(1.0f, 1.0f, 1.0f);
        return;
    }
    m_QueryExtents = Vector3f(header->walkableRadius, header->walkableHeight, header->walkableRadius);
    if ((header->flags & kNavTileHeightMesh) != 0 || !m_Heightmaps.empty())
    {
        m_HeightQuery = TAMSO_NEW_OWNED(HeightMeshQuery, kMemNavigation)();
        m_HeightQuery->Init(&m_Heightmaps, header->walkableClimb * kHeightOffsetOfClimb);
        m_Query->SetHeightQuery(m_HeightQuery.get());
    }
}

// The manager is told while the mesh still exists, and only if there was one, so calling this
// twice does no harm.
void NavMesh::Cleanup()
{
    if (m_TiledMesh != nullptr)
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->OnTiledNavMeshDestroyed(m_TiledMesh.get());
    m_TiledMesh.reset();
    m_Query.reset();
    m_HeightQuery.reset();
}

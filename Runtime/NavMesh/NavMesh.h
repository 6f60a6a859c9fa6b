#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/HeightmapData.h"
#include "Runtime/Serialize/ObjectSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

class HeightMeshQuery;
class NavMeshQuery;
class TiledNavMesh;

// A level's baked navigation data: the tile set bytes and the terrains the mesh was baked over.
// Loading builds the runtime mesh, its query and, when precise heights are needed, a height query.
class NavMesh : public NamedObject
{
    TAMSO_OBJECT_CLASS(NavMesh, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kQueryNodes = 2048;

    NavMesh(MemLabelId label, ObjectCreationMode mode);
    ~NavMesh() override;

    void AwakeAfterLoad(int awakeMode) override;

    // Rebuilds the runtime objects from the bytes; damaged bytes log "Creating NavMesh failed".
    void Create();
    // Tells the navigation manager, then frees the runtime objects.
    void Cleanup();

    TiledNavMesh* GetTiledNavMesh() const { return m_TiledMesh; }
    NavMeshQuery* GetQuery() const { return m_Query; }
    const HeightMeshQuery* GetHeightQuery() const { return m_HeightQuery; }
    const Vector3f& GetQueryExtents() const { return m_QueryExtents; }
    const dynamic_array<uint8_t>& GetMeshData() const { return m_MeshData; }
    const dynamic_array<HeightmapData>& GetHeightmaps() const { return m_Heightmaps; }
    void SetMeshData(const uint8_t* data, size_t size);
    void SetHeightmaps(const HeightmapData* heightmaps, size_t count);

private:
    Vector3f m_QueryExtents;
    dynamic_array<uint8_t> m_MeshData;
    dynamic_array<HeightmapData> m_Heightmaps;
    TiledNavMesh* m_TiledMesh = nullptr;
    NavMeshQuery* m_Query = nullptr;
    HeightMeshQuery* m_HeightQuery = nullptr;
};

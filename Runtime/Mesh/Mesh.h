#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/SubMesh.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/GfxDevice/DeviceOwners.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/BoneInfluence.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/IntermediateUsers.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

class MemoryStream;
namespace PhysicsKit
{
class CollisionMesh;
}
struct CompressedMesh;
struct TriangleListSpan;
struct MessageIdentifier;
class VBO;

// The components that use a mesh (mesh filters, renderers, colliders, emitters) link a node of
// this list to it and are told of its changes by engine message.
typedef ListNode<Object> MeshUserNode;
typedef List<Object> MeshUserList;

// Options of Mesh::SetIndices.
enum SetIndicesOptions
{
    kIndices16Bit = 1,          // the indices are 16-bit (else 32-bit)
    kIndicesMarkCollisionStale = 4,
    kIndicesOnlySizeRange = 8,  // size the submesh's range, copy and check no index
    kIndicesDontScan = 16       // vertex range: every vertex; bounds: the mesh's
};

// Bits of m_MeshUsageFlags: collision data prepared while loading.
enum MeshUsageFlags
{
    kMeshUsageConvexCollision = 2,
    kMeshUsageTriangleCollision = 4
};

// The kinds of collision mesh the physics module makes.
enum CollisionMeshKind
{
    kTriangleCollisionMesh = 0,
    kConvexCollisionMesh = 1
};

// A run of vertices that a combining placed, with the corners of the box of their positions
// taken in order.
struct PlacedVertexRun
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    Vector3f lowest;
    Vector3f highest;
};

// The mesh asset: vertex data, a 16-bit index buffer cut into submeshes, bounds, skinning data
// and blend shapes, with the device buffer and the collision meshes made from them. Main thread
// only, except reading and AwakeAfterLoadThreaded on the loading thread before the mesh is
// published.
class Mesh : public NamedObject
{
    TAMSO_OBJECT_CLASS(Mesh, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    Mesh(MemLabelId label, ObjectCreationMode mode);
    ~Mesh() override;

    // ---- Life cycle (the object model) ----
    // Tells the users the mesh goes away, releases the collision meshes and the device buffer
    // and returns the mesh ID.
    bool CleanupOnMainThread() override;
    // Finishes the collision data, re-lays-out the vertices for the device, uploads the device
    // buffer of an unskinned mesh and takes a mesh ID.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Cooks the collision data m_MeshUsageFlags asks for (loading thread).
    void AwakeAfterLoadThreaded() override;
    bool ExcludeFromReferenceScan() const override { return true; }

    // Marks the mesh no longer readable when asked; drops the skinning caches, re-lays-out the
    // vertices and, without bone weights, brings the device buffer up to date. The data stays.
    void UploadMeshData(bool markNoLongerReadable);

    // ---- Users ----
    MeshUserList& GetObjectUsers() { return m_ObjectUsers; }
    IntermediateUserList& GetIntermediateUsers() { return m_IntermediateUsers; }
    // Sends the message to every object user; a receiver may unlink its own node.
    void NotifyUsers(const MessageIdentifier& message);
    // "OnDidModifyMeshBounds" to the object users, event 1 to the intermediate users.
    void NotifyBoundsChanged();
    // Sets the dirty flags, marks the collision data stale and drops the per-bone bounds when
    // positions or indices changed, then "OnDidModifyMesh".
    void SetChannelsDirty(uint32_t changedChannels, bool indicesChanged);

    // ---- Identity, options ----
    int GetMeshID() const { return m_MeshID; }
    int GetOwnerID() const { return m_OwnerID; }
    void SetOwnerID(int instanceID) { m_OwnerID = instanceID; }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    int GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(int level) { m_MeshCompression = static_cast<uint8_t>(level); }
    int GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(int compression) { m_StreamCompression = static_cast<uint8_t>(compression); }
    bool GetKeepVertices() const { return m_KeepVertices; }
    bool GetKeepIndices() const { return m_KeepIndices; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }
    // Whether the colour channel's bytes are in the device's swizzled order rather than RGBA;
    // set where colours are copied raw from device-ordered data, as combining does.
    bool GetColorsSwizzled() const { return m_ColorsSwizzled; }
    void SetColorsSwizzled(bool swizzled) { m_ColorsSwizzled = swizzled; }

    // Records a frame token of the device that drew the mesh from its data; every change of
    // the mesh first hands a valid token to the device and forgets it.
    void SetDeviceToken(uint32_t token);
    void ReleaseDeviceToken();

    // ---- Vertices ----
    const VertexData& GetVertexData() const { return m_VertexData; }
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    bool HasVertexData() const { return m_VertexData.GetDataPtr() != nullptr; }
    // Re-lays-out to the layout the mesh wants when the count, the channels or the layout
    // differ; returns the channels added. With bone weights the weights follow the count.
    uint32_t ResizeVertices(uint32_t vertexCount, uint32_t channels);
    // ResizeVertices for a caller that then writes every vertex of every channel as floats: the
    // old vertices are dropped instead of copied, and the new ones are not cleared first. In
    // another layout than the float one it is ResizeVertices.
    void ResizeVerticesForOverwrite(uint32_t vertexCount, uint32_t channels);
    // ResizeVertices with the current count and channels.
    void RefreshVertexLayout();
    // The runs a combining just placed, in ascending order of first vertex, kept until the
    // positions change: the triangle lists set next over exactly such a run take its box from
    // here instead of reading its positions again.
    void KeepPlacedVertexRuns(dynamic_array<PlacedVertexRun>&& runs);
    // The runs kept, if the positions have not changed since; nothing is kept afterwards.
    dynamic_array<PlacedVertexRun> TakePlacedVertexRuns();
    // Adds a white colour channel when the request contains colour and the mesh has none.
    void EnsureColorChannel(uint32_t requestedChannels);

    StridedIterator<Vector3f> GetVertexBegin() const { return m_VertexData.GetVector3Iterator(kShaderChannelVertex); }
    StridedIterator<Vector3f> GetNormalBegin() const { return m_VertexData.GetVector3Iterator(kShaderChannelNormal); }
    StridedIterator<ColorRGBA32> GetColorBegin() const { return m_VertexData.GetColorIterator(); }
    StridedIterator<Vector2f> GetUvBegin(int uvIndex = 0) const
    {
        return m_VertexData.GetUVIterator(uvIndex == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1);
    }
    StridedIterator<Vector4f> GetTangentBegin() const { return m_VertexData.GetTangentIterator(); }

    // Channel setters; every one does nothing while m_StreamCompression is non-zero. Refusals
    // are logged and leave the mesh unchanged.
    // At most 65535 positions; fewer than the triangles reference are refused.
    void SetVertices(const Vector3f* positions, size_t count);
    // A null array or a count of 0 removes the channel; another count than the vertex count is
    // refused.
    void SetNormals(const Vector3f* normals, size_t count);
    void SetTangents(const Vector4f* tangents, size_t count);
    void SetUv(int uvIndex, const Vector2f* uv, size_t count);
    void SetColors32(const ColorRGBA32* colors, size_t count);
    void SetColors(const ColorRGBAf* colors, size_t count);
    // Vertex count colours; white without a colour channel.
    void GetColors32(ColorRGBA32* out) const;
    void GetColors(ColorRGBAf* out) const;
    // All positions, or one uv channel, packed.
    void CopyPositions(Vector3f* out) const;
    void CopyUv(int uvIndex, Vector2f* out) const;

    // ---- Indices and submeshes ----
    // Sets the submesh's indices (32-bit unless kIndices16Bit) and topology; returns false with
    // the reason logged when refused.
    bool SetIndices(const void* indices, uint32_t count, uint32_t subMesh, GfxPrimitiveType topology, int options = 0);
    // Sets every submesh's 16-bit triangle list from one run of indices: submesh i takes the next
    // counts[i] (kKeepSubMeshIndices, or i beyond subMeshCount, leaves it as it is). Each list is
    // checked and scanned as SetIndices does it, and one that is refused keeps its indices; the
    // users hear of the change once.
    // With spans, a list whose span is known takes its vertex range from it and its bounds from
    // the span (when it has them) or from the span's vertices in order, without reading its
    // indices; the caller vouches that the list draws every vertex of the span and no other. The
    // bounds are the same numbers its indices would give; a corner at zero may take the other sign.
    // The run is handed over: when every list is taken, it becomes the mesh's index buffer as it
    // is, with no copy.
    static constexpr uint32_t kKeepSubMeshIndices = 0xFFFFFFFFu;
    void SetTriangleLists16(dynamic_array<uint8_t> indices, const uint32_t* counts, uint32_t subMeshCount,
                            const TriangleListSpan* spans = nullptr);
    // The submesh's triangles (strips and quads converted), or every submesh's in order.
    void GetTriangles(dynamic_array<uint32_t>& triangles, uint32_t subMesh) const;
    void GetTriangles(dynamic_array<uint32_t>& triangles) const;
    // The submesh's indices as stored.
    void GetIndices(dynamic_array<uint32_t>& indices, uint32_t subMesh) const;
    // The three indices of triangle number index among all triangles; false beyond them.
    bool GetTriangle(uint32_t index, uint32_t out[3]) const;
    uint32_t GetSubMeshCount() const { return static_cast<uint32_t>(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(uint32_t index) const { return m_SubMeshes[index]; }
    uint32_t GetTotalIndexCount() const { return static_cast<uint32_t>(m_IndexBuffer.size() / 2); }
    // The submesh's first index; null when the index buffer is empty or its range starts beyond it.
    const uint16_t* GetSubMeshBuffer(uint32_t subMesh) const;
    const uint16_t* GetIndexBufferData() const;
    const dynamic_array<uint8_t>& GetIndexBuffer() const { return m_IndexBuffer; }
    uint32_t GetPrimitiveCount() const;
    // Adds empty submeshes or drops trailing ones; growing recomputes the bounds.
    void SetSubMeshCount(uint32_t count);
    // The same without recomputing anything: for a caller that sets every added submesh and has
    // set the mesh's box for its vertices.
    void ResizeSubMeshes(uint32_t count);

    // ---- Bounds and normals ----
    const AABB& GetBounds() const { return m_LocalAABB; }
    void SetBounds(const AABB& bounds);
    void RecalculateBounds();
    void RecalculateSubMeshBounds(uint32_t subMesh);
    void RecalculateSubMeshVertexRange(uint32_t subMesh);
    void RecalculateNormals();

    // ---- Clearing and copying ----
    // One empty submesh, no indices, blend shapes or bone weights; keepVertexLayout keeps the
    // channels with zero vertices, else the vertex data goes.
    void Clear(bool keepVertexLayout);
    // This mesh becomes the source transformed by the matrix (normals and tangents by the
    // inverse transpose, renormalised; bounds copied as they are).
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // ---- Skinning and blend shapes ----
    const dynamic_array<BoneInfluence>& GetBoneWeights() const { return m_Skin; }
    // Count 0 removes the weights; another count than the vertex count is refused (false).
    bool SetBoneWeights(const BoneInfluence* weights, size_t count);
    const dynamic_array<Matrix4x4f>& GetBindposes() const { return m_BindPose; }
    void SetBindposes(const Matrix4x4f* poses, size_t count);
    const dynamic_array<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    void SetBoneNameHashes(const uint32_t* hashes, size_t count);
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    // m_Skin for 4 bones per vertex, the reduced influences for 2 and 1 (built on first
    // request), null for other counts or without bone weights.
    const void* GetSkinInfluences(int bonesPerVertex);
    // The largest bone index of all influences, at least 0; a negative index counts as one no
    // bind pose matches (the largest int).
    int GetMaxBoneIndex();
    // Per bind pose the box of the vertices it influences (empty box for a bone without any).
    const dynamic_array<MinMaxAABB>& GetCachedBonesBounds();
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    // Replaces the blend shapes and re-lays-out the vertices for them.
    void SetBlendShapeData(const BlendShapeData& shapes);
    bool HasBlendShapes() const { return !m_Shapes.channels.empty(); }

    // ---- Device buffer ----
    // The device buffer brought up to date for the channels (position when none); none when the
    // mesh has no indices.
    VBO* GetSharedVBO(uint32_t requiredChannels);
    void UpdateVBO(uint32_t channels);
    void GetVertexStreams(uint32_t channels, VertexBufferData& out);
    void GetIndexBufferInfo(IndexBufferData& out) const;
    // Fills someone else's buffer; false, doing nothing, without indices.
    bool CopyToVBO(uint32_t channels, VBO& vbo);
    void MarkDynamic() { m_IsDynamic = true; }
    bool IsDynamic() const { return m_IsDynamic; }
    void SetDeviceBufferHint(bool hint) { m_DeviceBufferHint = hint; }
    VBO* GetVBO() const { return m_VBO.get(); }
    uint32_t GetChannelsInVBO() const { return m_ChannelsInVBO; }
    bool AreVerticesDirty() const { return m_VerticesDirty; }
    bool AreIndicesDirty() const { return m_IndicesDirty; }

    // ---- Collision data ----
    // The collision mesh of that kind, made on first request; null when it cannot be made.
    PhysicsKit::CollisionMesh* GetTriangleCollisionMesh() { return GetCollisionMesh(kTriangleCollisionMesh); }
    PhysicsKit::CollisionMesh* GetConvexCollisionMesh() { return GetCollisionMesh(kConvexCollisionMesh); }
    // Set when positions or indices changed after the collision data was made; read by colliders.
    bool IsCollisionDataStale() const { return m_CollisionStale; }
    bool HasCookedCollisionData(int kind) const { return m_Collision[kind].cooked != nullptr; }
    bool HasCollisionMesh(int kind) const { return m_Collision[kind].mesh != nullptr; }

private:
    friend void DecompressMesh(const CompressedMesh& compressed, Mesh& mesh);

    struct CollisionSlot
    {
        MemoryStream* cooked = nullptr;
        PhysicsKit::CollisionMesh* mesh = nullptr;
    };

    // Every transfer but the mesh's own checks: what is read is checked, and inconsistent
    // parts are dropped with an error naming the mesh.
    void CheckLoadedData();

    StreamsLayout GetWantedStreamsLayout() const;
    const ChannelsLayout& GetWantedChannelsLayout() const;
    // Defaults in the channels for vertices [begin, end).
    void FillNewVertices(uint32_t begin, uint32_t end, uint32_t channels);
    bool IndexBufferReferencesFrom(uint32_t vertexCount) const;
    template<class T>
    bool SetChannel(int channel, const T* values, size_t count, const char* name);

    void DropSkinningCaches();
    void DropBonesBoundsCache() { m_CachedBonesBounds.clear(); }

    PhysicsKit::CollisionMesh* GetCollisionMesh(int kind);
    void MarkCollisionStale();
    void PrepareCollisionData();
    void FinishCollisionData(AwakeFromLoadMode awakeMode);
    void ReleaseCollisionData();

    void DeleteVBO();

    VertexData m_VertexData;
    uint8_t m_MeshCompression = 0;
    uint8_t m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    bool m_ColorsSwizzled = false;
    int m_MeshID = 0;
    int32_t m_MeshUsageFlags = 0;
    dynamic_array<uint8_t> m_IndexBuffer{kMemVertexData};
    dynamic_array<SubMesh> m_SubMeshes{kMemGeometry};

    dynamic_array<Matrix4x4f> m_BindPose{kMemGeometry};
    BlendShapeData m_Shapes;
    dynamic_array<uint32_t> m_BoneNameHashes{kMemGeometry};
    uint32_t m_RootBoneNameHash = 0;
    dynamic_array<BoneInfluence> m_Skin{kMemGeometry};
    dynamic_array<BoneInfluence2> m_CachedSkin2{kMemGeometry};
    dynamic_array<int32_t> m_CachedSkin1{kMemGeometry};
    dynamic_array<MinMaxAABB> m_CachedBonesBounds{kMemGeometry};
    dynamic_array<PlacedVertexRun> m_PlacedVertexRuns{kMemGeometry};
    int m_MaxBoneIndex = -1;

    AABB m_LocalAABB{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};

    CollisionSlot m_Collision[2];
    bool m_CollisionStale = false;

    VBOPtr m_VBO;
    uint32_t m_ChannelsInVBO = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_IsDynamic = false;
    bool m_DeviceBufferHint = false;

    uint32_t m_DeviceToken = 0;
    bool m_DeviceTokenValid = false;

    int m_OwnerID = 0;
    MeshUserList m_ObjectUsers;
    IntermediateUserList m_IntermediateUsers;
};

// The owner's private copy of a mesh (the owner may be null): the current mesh when it is
// already the owner's, a new empty mesh when there is none, a copy named "<name> Instance" of a
// mesh with vertex data, or else the current mesh itself, reset for the owner.
Mesh* GetInstantiatedMesh(Mesh* mesh, Object* owner);

// Supplies the mesh class to the engine class list; call before the class registration.
void RegisterMeshClass();

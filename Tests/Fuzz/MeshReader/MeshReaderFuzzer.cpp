// Binary read of a mesh from arbitrary bytes (damaged counts, sizes, layouts, index ranges, blend
// shapes, bone indices and packed vectors): it must never crash or read outside what it holds,
// and whatever it kept must serve every operation that reads the mesh: triangles, bounds, bone
// bounds, reduced influences, normals, the device description, compression and its reverse, and
// a write that reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Mesh/CompressedMesh.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/MemoryCacheWriter.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Serialize/Streams/StreamedBinaryWrite.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
Mesh* NewMesh()
{
    return TAMSO_NEW_ALIGNED(Mesh, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
}

void Read(Mesh& mesh, const dynamic_array<uint8_t>& bytes, size_t start, TransferOptions options)
{
    MemoryCacheReader cacher(bytes);
    CachedReader reader;
    StreamedBinaryRead transfer(reader, options);
    transfer.InitRead(cacher, start, bytes.size() - start);
    mesh.TransferRead(transfer);
    transfer.End();
}

void Write(Mesh& mesh, dynamic_array<uint8_t>& bytes, TransferOptions options)
{
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite transfer(options);
    transfer.GetCachedWriter().InitWrite(cacher);
    mesh.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}

void Exercise(Mesh& mesh)
{
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles);
    for (uint32_t subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh)
    {
        mesh.GetIndices(triangles, subMesh);
        mesh.RecalculateSubMeshVertexRange(subMesh);
    }
    uint32_t triangle[3];
    mesh.GetTriangle(0, triangle);
    mesh.GetPrimitiveCount();
    mesh.RecalculateBounds();
    mesh.GetMaxBoneIndex();
    mesh.GetSkinInfluences(2);
    mesh.GetSkinInfluences(1);
    mesh.GetCachedBonesBounds();
    VertexBufferData vertices;
    mesh.GetVertexStreams(mesh.GetAvailableChannels(), vertices);
    IndexBufferData indices;
    mesh.GetIndexBufferInfo(indices);
    mesh.RecalculateNormals();
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    SilenceConsole();
    RunInitializeCallbacks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t control = data[0];
    const TransferOptions options = (control & 1) ? kTransferCloning : kNoTransferOptions;
    const size_t start = (control >> 1) & 3;
    const int level = ((control >> 3) & 3) + 1;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    if (bytes.size() < start)
        return 0;

    Mesh* const mesh = NewMesh();
    Read(*mesh, bytes, start, options);
    mesh->AwakeAfterLoad(kDidLoadFromDisk);
    Exercise(*mesh);

    // What the mesh kept compresses and decompresses into a mesh that serves as well.
    CompressedMesh compressed;
    CompressMesh(compressed, *mesh, level);
    Mesh* const unpacked = NewMesh();
    DecompressMesh(compressed, *unpacked);
    Exercise(*unpacked);

    // Plain, the stored form reads back to the same bytes.
    mesh->SetMeshCompression(0);
    dynamic_array<uint8_t> written(kMemTempAlloc);
    Write(*mesh, written, kTransferCloning);
    Mesh* const reread = NewMesh();
    Read(*reread, written, 0, kTransferCloning);
    dynamic_array<uint8_t> rewritten(kMemTempAlloc);
    Write(*reread, rewritten, kTransferCloning);
    if (rewritten.size() != written.size() || std::memcmp(rewritten.data(), written.data(), written.size()) != 0)
        __builtin_trap();

    TAMSO_DELETE(reread, kMemBaseObject);
    TAMSO_DELETE(unpacked, kMemBaseObject);
    TAMSO_DELETE(mesh, kMemBaseObject);
    return 0;
}

/*
 * Measures how fast a serialized mesh is read back and how fast a compressed one is unpacked, with
 * a plain memcpy as the yardstick. One grid mesh is generated, then both written to a byte array
 * and compressed; the two results sit in a fixture that is built on first use and shared as const.
 * The read and decompress loops refill one mesh object made before timing starts, and check its
 * vertex count once the loop is over.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Mesh/CompressedMesh.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/MemoryCacheWriter.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Serialize/Streams/StreamedBinaryWrite.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

// Reading a 60,000-vertex mesh (positions, normals, tangents, colours, uv; 119,002 triangles)
// from memory against copying the same bytes, and decompressing the same mesh stored at level 2.
// Bytes per second are those of the stored uncompressed mesh in all three.
namespace
{
const int kColumns = 300;
const int kRows = 200;

void StartEngineMemory()
{
    // The comma expression runs the three calls from left to right and yields true. As the
    // initialiser of a static local it runs once, however often the function is called.
    static const bool started = (Thread::RecordCurrentThreadAsMain(), InitializeMemory(), RunInitializeCallbacks(), true);
    (void)started;
}

typedef OwnedPtr<Mesh, kMemBaseObject> MeshPtr;

MeshPtr NewMesh()
{
    return MeshPtr(TAMSO_NEW_ALIGNED(Mesh, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault));
}

// A wavy grid of kColumns by kRows vertices.
MeshPtr MakeGridMesh()
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector4f> tangents;
    std::vector<Vector2f> uv;
    std::vector<ColorRGBA32> colors;
    for (int row = 0; row < kRows; ++row)
    {
        for (int column = 0; column < kColumns; ++column)
        {
            const float x = float(column) * 0.1f;
            const float z = float(row) * 0.1f;
            positions.emplace_back(x, std::sin(x) * std::cos(z), z);
            // For the height y = sin(x)cos(z) the upward normal is (-dy/dx, 1, -dy/dz). As dy/dz
            // is -sin(x)sin(z), the last component comes out positive. At x = 0, z = 0 this gives
            // (-1, 1, 0) before normalizing.
            normals.push_back(Normalize(Vector3f(-std::cos(x) * std::cos(z), 1.0f, std::sin(x) * std::sin(z))));
            tangents.emplace_back(1.0f, 0.0f, 0.0f, 1.0f);
            uv.emplace_back(float(column) / kColumns, float(row) / kRows);
            // The column does not fit a byte and wraps: column 256 stores 0 and column 299 stores
            // 43. Rows stop at 199 and fit.
            colors.emplace_back(uint8_t(column), uint8_t(row), 128, 255);
        }
    }
    std::vector<uint32_t> triangles;
    for (uint32_t row = 0; row + 1 < kRows; ++row)
    {
        for (uint32_t column = 0; column + 1 < kColumns; ++column)
        {
            const uint32_t a = row * kColumns + column;
            // Splits the cell whose first corner is a into two triangles sharing the diagonal from
            // a to a + 301. Cell 0 gives 0, 300, 301 and 0, 301, 1. The loops stop one short of
            // the last row and column, so 199 * 299 cells make 119,002 triangles.
            triangles.insert(triangles.end(), {a, a + kColumns, a + kColumns + 1, a, a + kColumns + 1, a + 1});
        }
    }
    MeshPtr mesh = NewMesh();
    mesh->SetVertices(positions.data(), positions.size());
    mesh->SetNormals(normals.data(), normals.size());
    mesh->SetTangents(tangents.data(), tangents.size());
    mesh->SetUv(0, uv.data(), uv.size());
    mesh->SetColors32(colors.data(), colors.size());
    mesh->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles);
    return mesh;
}

dynamic_array<uint8_t> WriteMesh(Mesh& mesh)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite transfer(kNoTransferOptions);
    transfer.GetCachedWriter().InitWrite(cacher);
    mesh.TransferWrite(transfer);
    // Finishes the cached writer before bytes is returned, while the cacher it writes through is
    // still alive.
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

struct Fixture
{
    Fixture()
    {
        StartEngineMemory();
        MeshPtr mesh = MakeGridMesh();
        stored = WriteMesh(*mesh);
        CompressMesh(compressed, *mesh, 2);
    }

    dynamic_array<uint8_t> stored{kMemTempAlloc};
    CompressedMesh compressed;
};

// The benchmarks call this before NewMesh, because the fixture's constructor is also what starts
// the engine memory that the mesh is allocated from.
const Fixture& GetFixture()
{
    static const Fixture fixture;
    return fixture;
}

void BM_ReadMesh(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    MeshPtr mesh = NewMesh();
    for (auto _ : state)
    {
        // The cacher, reader and transfer are made anew in each iteration so that reading starts
        // at offset 0 again; their setup is part of the measured time.
        MemoryCacheReader cacher(fixture.stored);
        CachedReader reader;
        StreamedBinaryRead transfer(reader, kNoTransferOptions);
        transfer.InitRead(cacher, 0, fixture.stored.size());
        mesh->TransferRead(transfer);
        transfer.End();
        benchmark::DoNotOptimize(mesh->GetVertexData().GetDataPtr());
    }
    // Compares the vertex count alone, after the loop, so the check adds nothing to the timing. A
    // mismatch marks the run as an error in place of reporting a rate.
    if (mesh->GetVertexCount() != kColumns * kRows)
        state.SkipWithError("the mesh did not read back");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.stored.size()));
}
BENCHMARK(BM_ReadMesh)->Unit(benchmark::kMicrosecond);

void BM_MemcpyStoredBytes(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    std::vector<uint8_t> destination(fixture.stored.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), fixture.stored.data(), fixture.stored.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.stored.size()));
}
BENCHMARK(BM_MemcpyStoredBytes)->Unit(benchmark::kMicrosecond);

void BM_DecompressMeshLevel2(benchmark::State& state)
{
    const Fixture& fixture = GetFixture();
    MeshPtr mesh = NewMesh();
    for (auto _ : state)
    {
        DecompressMesh(fixture.compressed, *mesh);
        benchmark::DoNotOptimize(mesh->GetVertexData().GetDataPtr());
    }
    if (mesh->GetVertexCount() != kColumns * kRows)
        state.SkipWithError("the mesh did not decompress");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.stored.size()));
}
BENCHMARK(BM_DecompressMeshLevel2)->Unit(benchmark::kMicrosecond);
}

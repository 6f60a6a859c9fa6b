/*
 * Times the culling of 10,000 boxes against six planes, once through CullSceneNodesByPlanes and
 * once in a hand-written loop for comparison. Both benchmarks build the same FiveLists scene
 * before their timed loop, so only the culling is measured. Each reports its rate in boxes and the
 * number of boxes that its last pass left visible.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Culling/CullingTypes.h"
#include "Runtime/Camera/Culling/SceneNodeCulling.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/ProjectionPlanes.h"

namespace
{
constexpr int kNodeCount = 10000;

// 10,000 unit boxes on a square grid in front of an orthographic view that sees about a quarter
// of them, dealt round-robin into the five node lists.
struct FiveLists
{
    FiveLists()
    {
        const int side = static_cast<int>(std::sqrt(static_cast<float>(kNodeCount)));
        for (int queue = 0; queue < kCullingQueueCount; ++queue)
        {
            nodes[queue].reserve(kNodeCount / kCullingQueueCount);
            bounds[queue].reserve(kNodeCount / kCullingQueueCount);
        }
        for (int i = 0; i < kNodeCount; ++i)
        {
            SceneNode node;
            node.renderer = reinterpret_cast<BaseRenderer*>(this);  // never dereferenced by culling
            const float x = static_cast<float>(i % side) - side * 0.5f;
            const float y = static_cast<float>(i / side) - side * 0.5f;
            // The node and its box go into the same list at the same position, so the two arrays
            // stay parallel. Box i lands in list i % kCullingQueueCount at index i /
            // kCullingQueueCount.
            nodes[i % kCullingQueueCount].push_back(node);
            bounds[i % kCullingQueueCount].push_back(AABB(Vector3f(x, y, 10.0f), Vector3f(0.5f, 0.5f, 0.5f)));
        }
        Matrix4x4f& m = parameters.worldToClipMatrix;
        m.SetIdentity();
        m.Get(0, 0) = 2.0f / side;
        m.Get(1, 1) = 2.0f / side;
        m.Get(0, 3) = -0.5f;
        m.Get(1, 3) = -0.5f;
        // A box at z = 10 maps to 0.02 * 10 - 1 = -0.8, and its half extent of 0.5 shifts that by
        // only 0.01, well inside a clip range of -1 to 1. Depth therefore rejects nothing.
        m.Get(2, 2) = 0.02f;
        m.Get(2, 3) = -1.0f;
        ExtractProjectionPlanes(m, parameters.cullingPlanes);
        parameters.cullingPlaneCount = 6;
        parameters.cullingMask = 0xFFFFFFFFu;
        // The parameters hold raw pointers into the vectors, so they are taken only after the last
        // push_back. A copy of this struct would still point into the vectors of the original.
        for (int queue = 0; queue < kCullingQueueCount; ++queue)
            parameters.renderers[queue] = {bounds[queue].data(), nodes[queue].data(), nodes[queue].size()};
    }

    std::vector<SceneNode> nodes[kCullingQueueCount];
    std::vector<AABB> bounds[kCullingQueueCount];
    SceneCullingParameters parameters;
};

void BM_CullSceneNodesByPlanes(benchmark::State& state)
{
    FiveLists lists;
    CullResults results;
    // Sized once, before timing, and reused by every pass.
    results.AllocateVisibleIndices(lists.parameters);
    size_t visible = 0;
    for (auto _ : state)
    {
        CullSceneNodesByPlanes(lists.parameters, results);
        // Reset in each pass, so the counter below shows one pass and not the sum of all.
        visible = 0;
        for (const dynamic_array<int>& list : results.visibleIndices)
            visible += list.size();
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNodeCount);
    state.counters["visible"] = static_cast<double>(visible);
}
BENCHMARK(BM_CullSceneNodesByPlanes)->Unit(benchmark::kMicrosecond);

// The floor: the same boxes against the same six planes in a plain loop, without the node tests.
void BM_PlainSixPlaneLoop(benchmark::State& state)
{
    FiveLists lists;
    // Room for every box, since one running count fills it across all the lists.
    std::vector<int> indices(kNodeCount);
    size_t visible = 0;
    for (auto _ : state)
    {
        visible = 0;
        for (int queue = 0; queue < kCullingQueueCount; ++queue)
        {
            for (const AABB& box : lists.bounds[queue])
            {
                bool inside = true;
                // The first plane that rejects the box ends the loop, so visible boxes cost the
                // most: all six tests.
                for (int p = 0; p < 6 && inside; ++p)
                {
                    const Plane& plane = lists.parameters.cullingPlanes[p];
                    const Vector3f& c = box.GetCenter();
                    const Vector3f& e = box.GetExtent();
                    // Tests the box corner that lies farthest along the plane normal. With normal
                    // (1, 0, 0), distance 0 and half extent 0.5, a centre at x = -0.4 gives 0.1
                    // and stays, while one at x = -0.6 gives -0.1 and is dropped.
                    inside = Dot(plane.normal, c) + plane.distance + std::fabs(plane.normal.x) * e.x +
                                 std::fabs(plane.normal.y) * e.y + std::fabs(plane.normal.z) * e.z >=
                             0.0f;
                }
                if (inside)
                    indices[visible++] = static_cast<int>(&box - lists.bounds[queue].data());
            }
        }
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNodeCount);
    state.counters["visible"] = static_cast<double>(visible);
}
BENCHMARK(BM_PlainSixPlaneLoop)->Unit(benchmark::kMicrosecond);
}

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Classes/App/AppStartup.h"
#include "Classes/App/PlayerRun.h"
#include "bench/Support/PlayerProcess.h"

// The sprite kit's managed code in the embedded runtime, on the scene of Bundle.txt: 1,000 plain
// sprites switching entries every frame against a plain loop writing the same positions, uvs and
// colours into the same meshes, and a 1,000-glyph label laid out and built against a plain loop
// writing 1,000 quads from the same glyph table; a full 32 x 32 tile chunk's mesh bake against a
// plain loop writing its quads, its welded collider and the weld's growth over 1 to 16 chunks;
// and a batch of 1,000 plain and nine-slice records against a plain loop writing the same mesh.
// The scene's scripts time them in one run of the player and write the figures to files this
// benchmark reports: the sprites' median frame, and the label's and the batch's median round,
// each side's own (goals: the label within 2 times the plain quads, the batch within 1.5 times
// the plain loop).
namespace
{
// No figures of its own: the scene's scripts write them to the files named by the environment.
struct SceneRun
{
};

// In the player's own process: the scene's two frames.
int RunScene(SceneRun&)
{
    char name[] = "bench_sprite_kit";
    char* argv[] = {name, nullptr};
    AppLayerInit();
    InitRuntimeAndCommandLine(1, argv);
    RegisterMonoModules();
    PlayerRunOptions options;
    options.bundleFolder = TAMSO_SPRITE_KIT_APP;
    options.frames = 2;
    return RunPlayerApplication(options);
}

void BM_SpriteEntrySwitchAgainstPlainMeshWrites(benchmark::State& state)
{
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "tamso-bench-sprite-kit";
    std::filesystem::create_directories(home);
    const std::filesystem::path figures = home / "figures.txt";
    const std::filesystem::path tileFigures = home / "tile-figures.txt";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("TAMSO_SPRITE_KIT_BENCH_OUT", figures.c_str(), 1);
    setenv("TAMSO_SPRITE_KIT_BENCH_TILES_OUT", tileFigures.c_str(), 1);
    for (auto _ : state)
    {
        std::filesystem::remove(figures);
        std::filesystem::remove(tileFigures);
        const PlayerProcessResult<SceneRun> run = RunInPlayerProcess(&RunScene);
        if (!run.ran || run.status != 0)
            state.SkipWithError("the player did not run the scene");
    }
    std::ifstream in(figures);
    double kit = 0.0;
    double plain = 0.0;
    double label = 0.0;
    double quads = 0.0;
    if (!(in >> kit >> plain >> label >> quads) || plain <= 0.0 || quads <= 0.0)
    {
        state.SkipWithError("the scene wrote no figures");
        return;
    }
    state.counters["kit_ns_per_sprite"] = kit;
    state.counters["plain_ns_per_sprite"] = plain;
    state.counters["kit_per_plain"] = kit / plain;
    state.counters["label_ns_per_glyph"] = label;
    state.counters["quads_ns_per_glyph"] = quads;
    state.counters["label_per_quads"] = label / quads;

    std::ifstream tiles(tileFigures);
    double bake = 0.0;
    double tileQuads = 0.0;
    double collider = 0.0;
    double weld[5] = {};
    double batch = 0.0;
    double plainBatch = 0.0;
    if (!(tiles >> bake >> tileQuads >> collider >> weld[0] >> weld[1] >> weld[2] >> weld[3] >> weld[4] >> batch >> plainBatch)
        || tileQuads <= 0.0 || plainBatch <= 0.0 || weld[0] <= 0.0)
    {
        state.SkipWithError("the scene wrote no tile and batch figures");
        return;
    }
    state.counters["chunk_bake_ns_per_tile"] = bake;
    state.counters["chunk_quads_ns_per_tile"] = tileQuads;
    state.counters["chunk_bake_per_quads"] = bake / tileQuads;
    state.counters["chunk_collider_ns_per_tile"] = collider;
    const char* const weldNames[] = {"weld_ns_per_vertex_1", "weld_ns_per_vertex_2", "weld_ns_per_vertex_4", "weld_ns_per_vertex_8",
                                     "weld_ns_per_vertex_16"};
    for (int i = 0; i < 5; ++i)
        state.counters[weldNames[i]] = weld[i];
    state.counters["weld_16_per_1"] = weld[4] / weld[0];
    state.counters["batch_ns_per_record"] = batch;
    state.counters["plain_batch_ns_per_record"] = plainBatch;
    state.counters["batch_per_plain"] = batch / plainBatch;
}
BENCHMARK(BM_SpriteEntrySwitchAgainstPlainMeshWrites)->Iterations(1)->Unit(benchmark::kMillisecond);
}

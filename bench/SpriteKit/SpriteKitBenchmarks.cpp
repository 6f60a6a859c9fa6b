#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Classes/AppStartup.h"
#include "Classes/PlayerRun.h"

// The sprite kit's managed code in the embedded runtime, on the scene of Bundle.txt: 1,000 plain
// sprites switching entries every frame against a plain loop writing the same positions, uvs and
// colours into the same meshes, and a 1,000-glyph label laid out and built against a plain loop
// writing 1,000 quads from the same glyph table. The scene's script times them in one run of the
// player and writes the figures to a file this benchmark reports.
namespace
{
// The player runs once per process: its clean-up at the end cannot be undone.
void BM_SpriteEntrySwitchAgainstPlainMeshWrites(benchmark::State& state)
{
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "tamso-bench-sprite-kit";
    std::filesystem::create_directories(home);
    const std::filesystem::path figures = home / "figures.txt";
    std::filesystem::remove(figures);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("TAMSO_SPRITE_KIT_BENCH_OUT", figures.c_str(), 1);
    char name[] = "bench_sprite_kit";
    char* argv[] = {name, nullptr};
    AppLayerInit();
    InitRuntimeAndCommandLine(1, argv);
    RegisterMonoModules();
    PlayerRunOptions options;
    options.bundleFolder = TAMSO_SPRITE_KIT_APP;
    options.frames = 2;
    for (auto _ : state)
    {
        if (RunPlayerApplication(options) != 0)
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
}
BENCHMARK(BM_SpriteEntrySwitchAgainstPlainMeshWrites)->Iterations(1)->Unit(benchmark::kMillisecond);
}

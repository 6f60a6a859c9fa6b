// Binary read of a particle system from arbitrary bytes (its settings, sixteen modules, curves
// with keys in or out of a resource image, gradients, bursts): it must never crash or read
// outside what it holds, whatever it kept must serve the curves' evaluation, ranges and
// integrals and a few seconds of simulation, and it must write and read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unistd.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Particles/System/CollisionModule.h"
#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModules.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/MemoryCacheWriter.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Serialize/Streams/StreamedBinaryWrite.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Fuzz/FuzzObjects.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
// Made once at start-up and shared by every input that reads with an image.
ResourceImage* s_KeyImage = nullptr;

// The image must be set on the reader before TransferRead, since the curve keys are resolved
// against it during that call. Without it, the reader has only the given bytes to draw on.
void Read(ParticleSystem& system, const dynamic_array<uint8_t>& bytes, size_t start, bool fromImage)
{
    MemoryCacheReader cacher(bytes);
    CachedReader reader;
    StreamedBinaryRead transfer(reader, kNoTransferOptions);
    transfer.InitRead(cacher, start, bytes.size() - start);
    if (fromImage)
    {
        ResourceImageGroup group;
        group.images[kResourceImageStreamed] = s_KeyImage;
        reader.SetResourceImageGroup(group);
        reader.SetActiveResourceImage(kResourceImageStreamed);
    }
    system.TransferRead(transfer);
    transfer.End();
}

// CompleteWriting has to come last: until then the cached writer may still hold bytes that have
// not reached the array.
void Write(ParticleSystem& system, dynamic_array<uint8_t>& bytes)
{
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite transfer(kNoTransferOptions);
    transfer.GetCachedWriter().InitWrite(cacher);
    system.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}

// Evaluation, ranges and integrals over the curve's whole domain.
float Exercise(const MinMaxCurve& curve)
{
    float sum = 0.0f;
    for (const float t : {0.0f, 0.3f, 0.5f, 1.0f})
        sum += curve.Evaluate(t, 0.5f);
    const ValueRange range = curve.GetRange();
    sum += range.minimum + range.maximum;
    // The integrated ranges are asked for only when the curve says it can be integrated; other
    // curves still get the evaluation and range checks above.
    if (curve.CanIntegrate())
        sum += curve.GetIntegratedRange().maximum + curve.GetDoubleIntegratedRange().maximum;
    return sum;
}

// Covers both ways of evaluating: once through the prepared form and three times directly. The sum
// only gives the results a use, so its unsigned wrap-around does no harm.
uint32_t Exercise(const MinMaxGradient& gradient)
{
    OptimizedGradient max;
    OptimizedGradient min;
    gradient.PrepareForEvaluation(max, min);
    uint32_t sum = EvaluatePrepared(max, 0.5f).GetUInt32();
    for (const float t : {0.0f, 0.5f, 1.0f})
        sum += gradient.Evaluate(t, 128).GetUInt32();
    return sum;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    SilenceConsole();
    RunInitializeCallbacks();
    // A fixed pattern, so that image reads repeat between runs: byte 5 is 65, and byte 20 is 260
    // cut to 4.
    uint8_t image[64];
    for (size_t i = 0; i < sizeof(image); ++i)
        image[i] = static_cast<uint8_t>(i * 13);
    char path[] = "/tmp/tamso-fuzz-particles-XXXXXX";
    // mkstemp replaces the X characters in path itself, so the array must be writable, and the
    // name used below is the one it made.
    const int descriptor = mkstemp(path);
    if (descriptor < 0 || write(descriptor, image, sizeof(image)) != static_cast<ssize_t>(sizeof(image)))
        return 1;
    close(descriptor);
    s_KeyImage = TAMSO_NEW(ResourceImage, kMemResource)(path, false);
    // The name is removed once the image has been constructed from it, so no temporary file is
    // left behind however the fuzzer ends.
    unlink(path);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // The first byte is control, not content: its low bit picks the image, so 3 reads with it and
    // 2 without. An input of one byte reads from an empty array.
    bytes.assign(data + 1, data + size);

    ParticleSystem* const system = FuzzObjects::New<ParticleSystem>();
    Read(*system, bytes, 0, (data[0] & 1) != 0);

    // Being volatile, the sink keeps the compiler from dropping the evaluations as unused.
    volatile float sink = 0.0f;
    InitialModule& initial = system->GetInitialModule();
    sink = sink + Exercise(initial.startLifetime) + Exercise(initial.startSpeed) + Exercise(initial.startSize) +
           Exercise(initial.startRotation) + Exercise(system->GetEmissionModule().rate) + Exercise(system->GetSizeModule().curve) +
           Exercise(system->GetUVModule().frameOverTime) + Exercise(system->GetClampVelocityModule().magnitude);
    sink = sink + static_cast<float>(Exercise(initial.startColor) + Exercise(system->GetColorModule().gradient));

    // A few frames of play, within the particles and steps a fuzz run may hold.
    initial.maxNumParticles = initial.maxNumParticles < 500 ? initial.maxNumParticles : 500;
    ParticleSystemSettings& settings = system->GetSettings();
    // Written so that NaN is caught too: a comparison with NaN is false, which selects 100.
    settings.speed = settings.speed < 100.0f ? settings.speed : 100.0f;
    // Forced on, so that the frames below do not depend on the play state a new system starts
    // with.
    system->GetRuntime().playing = true;
    system->GetRuntime().stopped = false;
    // Four steps of 0.25 make one second of frame time.
    for (int frame = 0; frame < 4; ++frame)
        UpdateSystem(*system, 0.25f, false, 0);
    // Runs over the particles left after the last frame; with none, the loop does nothing.
    for (size_t i = 0; i < system->GetParticles().count(); ++i)
        sink = sink + NormalizedAge(system->GetParticles(), i);

    // What was kept writes and reads back to the same bytes.
    dynamic_array<uint8_t> written(kMemTempAlloc);
    // Taken after the simulation and the limits above, so it is not compared with the input, which
    // may hold values the read corrected. The check is that this output, read into a fresh system
    // and written again, does not change.
    Write(*system, written);
    ParticleSystem* const reread = FuzzObjects::New<ParticleSystem>();
    // No image this time: Write sets none, so its output has to be readable on its own.
    Read(*reread, written, 0, false);
    dynamic_array<uint8_t> rewritten(kMemTempAlloc);
    Write(*reread, rewritten);
    if (rewritten.size() != written.size() || std::memcmp(rewritten.data(), written.data(), written.size()) != 0)
        __builtin_trap();

    // Both systems are deleted here because one process runs a great many inputs.
    TAMSO_DELETE(reread, kMemBaseObject);
    TAMSO_DELETE(system, kMemBaseObject);
    return 0;
}

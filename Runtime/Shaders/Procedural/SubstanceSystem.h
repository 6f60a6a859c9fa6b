#pragma once

#include <atomic>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Shaders/Procedural/SubstanceTypes.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

class ProceduralMaterial;
class ProceduralTexture;
class SubstanceArchive;
struct LoadProgress;
namespace ProceduralKit
{
struct RendererContext;
}

// How much of the machine generation may take; other numbers pass and are kept, and use every
// processor at the lowest priority.
enum SubstanceProcessorUsage : int
{
    kSubstanceUsageAll = 0,
    kSubstanceUsageOne = 1,
    kSubstanceUsageHalf = 2,
    kSubstanceUsageAllNormalPriority = 3
};

// The process-wide scheduler of procedural texture generation: the kit's renderer context, the
// generation thread "TamsoSubstanceThread" and the queues through which materials are linked,
// receive values, are computed and hand their textures back to the main thread, which uploads
// them in Update.
class SubstanceSystem
{
public:
    SubstanceSystem();
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    // Main thread, material side.
    void QueueLinking(ProceduralMaterial* material);
    void QueueGeneration(ProceduralMaterial* material);
    void QueueGenerationRestoringBudget(ProceduralMaterial* material);
    void QueueInputValue(ProceduralMaterial* material, const std::string& name, const SubstanceInputValue& value);
    void RegisterAnimatedMaterial(ProceduralMaterial* material);
    void ClearPendingRequests();

    void ForgetMaterial(ProceduralMaterial* material);
    void ForgetTexture(ProceduralTexture* texture);
    void ForgetArchive(SubstanceArchive* archive);

    bool IsProcessing(ProceduralMaterial* material);
    // Polls every millisecond, applying finished results on the main thread, until the material
    // has left every queue; false when it gave up after maxSeconds.
    bool WaitForMaterial(ProceduralMaterial* material, double maxSeconds = kMaxMaterialWaitSeconds);
    static constexpr double kMaxMaterialWaitSeconds = 5.0;
    // True when no work of the current load batch is queued; older batches do not count.
    bool IsIdle();
    void WaitUntilIdle(LoadProgress* progress);

    void SetProcessorUsage(SubstanceProcessorUsage usage);
    SubstanceProcessorUsage GetProcessorUsage() const
    {
        return static_cast<SubstanceProcessorUsage>(m_ProcessorUsage.load());
    }

    // Raised by each level load at its start; materials record it at construction.
    void BeginLoadBatch() { m_LoadBatch.fetch_add(1); }
    int GetLoadBatch() const { return m_LoadBatch.load(); }

    // The main-thread step: wakes the thread, advances animations, uploads up to 40 results;
    // stopping drops the waiting requests.
    void Update(bool stopping);

    // Generation thread, inside ProceduralMaterial::GenerateNow.
    void ApplyMemoryBudget();
    void SetMemoryBudget(ProceduralMaterial* material, bool useEffective, bool raise);
    void AddCachedOutputs(const std::map<int, ProceduralKit::TextureRecord>& outputs);
    void ClearOutputMap() { m_OutputMap.clear(); }
    void MapOutput(uint32_t linkedUID, ProceduralTexture* texture) { m_OutputMap[linkedUID] = texture; }
    SubstanceRequest* GetCurrentRequest() const { return m_CurrentRequest; }

    ProceduralKit::RendererContext* GetRendererContext() const { return m_Context; }
    const Thread& GetThread() const { return m_Thread; }
    // The requests waiting for computation for a material.
    int CountWaitingRequests(ProceduralMaterial* material);
    bool HasInputChangeRecord(ProceduralMaterial* material);

    // The engine's name of the generation thread; the system keeps its first 15 characters.
    static constexpr const char* kThreadName = "TamsoSubstanceThread";
    static constexpr int kRequestsPerStep = 40;

private:
    static void* ThreadMain(void* self);
    void ProcessNextRequest();
    void LinkPendingMaterials();
    void DeleteRequest(SubstanceRequest* request);
    SubstanceRequest* FindRequest(std::list<SubstanceRequest*>& list, ProceduralMaterial* material);
    bool QueuesHoldWork();
    // Forgets every material the predicate picks, waiting while one is computed.
    template<class Predicate>
    void Forget(Predicate picks);

    static void* OnMalloc(void* user, uint32_t size, uint32_t alignment);
    static void OnFree(void* user, void* pointer);
    static void OnOutputComputed(void* user, ProceduralKit::Handle* handle, uint32_t outputIndex);
    static void OnMemoryPressure(void* user, ProceduralKit::Handle* handle);
    static void OnInputImage(void* user, ProceduralKit::Handle* handle, uint32_t, uint32_t inputIndex, uint32_t,
                             ProceduralKit::ImageInputRecord* record);
    static void OnImageReleased(void* user, ProceduralKit::Handle* handle, uint32_t inputIndex);

    ProceduralKit::RendererContext* m_Context = nullptr;
    std::map<uint32_t, ProceduralTexture*> m_OutputMap;
    std::atomic<int> m_LoadBatch{0};
    std::list<SubstanceRequest*> m_ChangeList;
    std::list<SubstanceRequest*> m_RequestList;
    std::list<SubstanceRequest*> m_FinishedList;
    std::vector<ProceduralMaterial*> m_LinkQueue;
    Thread m_Thread;
    Mutex m_RequestMutex;
    Mutex m_FinishedMutex;
    Mutex m_CurrentMutex;
    Mutex m_LinkQueueMutex;
    Mutex m_ChangeMutex;
    Mutex m_BudgetMutex;
    Mutex m_LinkingMutex;
    Mutex m_AnimatedMutex;
    SubstanceRequest* m_CurrentRequest = nullptr;
    ProceduralMaterial* m_BudgetMaterial = nullptr;
    std::vector<ProceduralMaterial*> m_AnimatedMaterials;
    std::atomic<int> m_ProcessorUsage{kSubstanceUsageOne};
    ProceduralMaterial* m_RestoreBudgetMaterial = nullptr;  // guarded by the budget-material lock
    std::atomic<bool> m_Waiting{false};
    Semaphore m_WakeUp;
};

SubstanceSystem* GetSubstanceSystemPtr();
SubstanceSystem& GetSubstanceSystem();
void CreateSubstanceSystem();
void DestroySubstanceSystem();

// The player's per-frame step and the preload step; nothing without a system.
void UpdateSubstanceGeneration(SubstanceSystem* system, bool stopping);

// The kit's processor flags for a usage on a machine of the processor count: usage 1 uses one
// processor, usage 2 half of them (at least one), the others all.
void FillSubstanceProcessorFlags(ProceduralKit::HardwareRecord& record, SubstanceProcessorUsage usage, int processorCount);
// The budget sent while computing at an effective cache level: a level budget of 1 is sent as
// 128 MiB.
uint32_t SubstanceEffectiveBudget(int effectiveLevel);

// Sets the processor usage for its lifetime.
class ProcessorUsageScope
{
public:
    explicit ProcessorUsageScope(SubstanceProcessorUsage usage);
    ~ProcessorUsageScope();
    ProcessorUsageScope(const ProcessorUsageScope&) = delete;
    ProcessorUsageScope& operator=(const ProcessorUsageScope&) = delete;

private:
    SubstanceProcessorUsage m_Previous;
};

/*
 * Links and generates procedural materials on a worker thread and hands the results to the main
 * thread. A material waits in the link queue; its request then moves from the request list to the
 * current slot and on to the finished list, where Update applies the textures and deletes it.
 * Input values set on a linked material gather in a waiting request or a change record. Each list
 * has its own mutex, and the checks for pending work follow a request's direction, so that one in
 * motion is not missed. Update must be called regularly, since it wakes the worker and empties the
 * finished list.
 */
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"

#include <algorithm>
#include <chrono>
#include <pthread.h>

#include "Platform/ProceduralKit/KitRenderer.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Serialize/Files/LoadProgress.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include "Runtime/Shaders/Procedural/SubstanceLinking.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Utilities/Log.h"

namespace
{
OwnedPtr<SubstanceSystem, kMemSubstance> s_System;
// The pause between two looks in the loops below that wait by polling.
const double kPollInterval = 0.001;

// Frees the buffers still held by the records, under the same memory label that OnMalloc uses. A
// record without a buffer is passed over.
void FreeResults(SubstanceRequest& request)
{
    for (auto& [texture, record] : request.results)
        if (record.buffer != nullptr)
            TAMSO_FREE(kMemSubstance, record.buffer);
    request.results.clear();
}
}

SubstanceSystem* GetSubstanceSystemPtr()
{
    return s_System.get();
}

// The system must exist here; callers that may run before start-up or after shut-down use the
// pointer version.
SubstanceSystem& GetSubstanceSystem()
{
    return *s_System;
}

void CreateSubstanceSystem()
{
    // A second call keeps the running system with its thread and queues.
    if (s_System == nullptr)
        s_System = TAMSO_NEW_OWNED(SubstanceSystem, kMemSubstance)();
}

void DestroySubstanceSystem()
{
    // The system is out of reach while it goes.
    s_System.reset();
}

void UpdateSubstanceGeneration(SubstanceSystem* system, bool stopping)
{
    if (system != nullptr)
        system->Update(stopping);
}

SubstanceSystem::SubstanceSystem()
{
    using namespace ProceduralKit;
    // The system passes itself as the user pointer, which the kit hands back to the callbacks
    // below as their first argument.
    if (CreateRendererContext(&m_Context, this, kRendererVersion, 0) != kKitOK)
        ErrorString("Failed to create the substance renderer context");
    // Without a context the error has been logged, and the thread still starts, so the queues and
    // the destructor work the same way.
    if (m_Context != nullptr)
    {
        SetRendererCallback(m_Context, kCallbackMalloc, reinterpret_cast<AnyCallback>(&OnMalloc));
        SetRendererCallback(m_Context, kCallbackFree, reinterpret_cast<AnyCallback>(&OnFree));
        SetRendererCallback(m_Context, kCallbackInputImage, reinterpret_cast<AnyCallback>(&OnInputImage));
        SetRendererCallback(m_Context, kCallbackImageReleased, reinterpret_cast<AnyCallback>(&OnImageReleased));
        SetRendererCallback(m_Context, kCallbackMemoryPressure, reinterpret_cast<AnyCallback>(&OnMemoryPressure));
        SetRendererCallback(m_Context, kCallbackOutputComputed, reinterpret_cast<AnyCallback>(&OnOutputComputed));
    }
    m_Thread.SetName(kThreadName);
    // The thread starts after the callbacks are registered and then sleeps until it is first
    // signalled.
    m_Thread.Run(&ThreadMain, this);
    SetProcessorUsage(kSubstanceUsageOne);
}

SubstanceSystem::~SubstanceSystem()
{
    // Quit is set before the wake-up: a sleeping worker would otherwise wake, see no reason to
    // stop and go back to sleep, and the wait for its exit would not end.
    m_Thread.SignalQuit();
    m_WakeUp.Signal();
    m_Thread.WaitForExit();
    // The worker uses the context while it generates, so the context is released only after the
    // thread has ended. The lists need no lock from then on for the same reason.
    if (m_Context != nullptr)
        ProceduralKit::ReleaseRendererContext(m_Context);
    for (std::list<SubstanceRequest*>* list : {&m_ChangeList, &m_RequestList, &m_FinishedList})
    {
        for (SubstanceRequest* request : *list)
            DeleteRequest(request);
        list->clear();
    }
}

// The request has to be out of its list and out of the current slot by now. Buffers and request
// carry different labels, each matching its allocation.
void SubstanceSystem::DeleteRequest(SubstanceRequest* request)
{
    FreeResults(*request);
    TAMSO_DELETE(request, kMemNewDelete);
}

SubstanceRequest* SubstanceSystem::FindRequest(std::list<SubstanceRequest*>& list, ProceduralMaterial* material)
{
    for (SubstanceRequest* request : list)
        if (request->material == material)
            return request;
    return nullptr;
}

void SubstanceSystem::SetProcessorUsage(SubstanceProcessorUsage usage)
{
    // Only the thread's priority changes at once. The processor flags are filled from this value
    // in SetMemoryBudget, so a handle learns of it when its limits are next set.
    m_ProcessorUsage = usage;
    m_Thread.SetPriority(usage == kSubstanceUsageHalf || usage == kSubstanceUsageAllNormalPriority ? kNormalPriority
                                                                                                  : kLowPriority);
}

void* SubstanceSystem::ThreadMain(void* self)
{
    // The system keeps 15 characters of a thread name.
    char shortName[16] = {};
    // Exactly 15 characters are read, so kThreadName must hold that many; the zeroed sixteenth
    // ends the string.
    std::copy_n(kThreadName, 15, shortName);
    pthread_setname_np(pthread_self(), shortName);
    SubstanceSystem& system = *static_cast<SubstanceSystem*>(self);
    while (!system.m_Thread.IsQuitSignaled())
    {
        system.m_WakeUp.WaitForSignal();
        // The reset comes before the work. A signal that arrives during the work then stays set
        // and brings another round, while one lost to the reset announced work that this round
        // still finds.
        system.m_WakeUp.Reset();
        // A round is limited to kRequestsPerStep requests, and Update signals again as long as a
        // queue holds work. Quit is checked between requests, so shut-down waits for one at most.
        for (int i = 0; i < kRequestsPerStep && !system.m_Thread.IsQuitSignaled(); ++i)
            system.ProcessNextRequest();
    }
    return nullptr;
}

void SubstanceSystem::ProcessNextRequest()
{
    // Linking comes first, since it may queue the very request that is taken below.
    LinkPendingMaterials();
    SubstanceRequest* request = nullptr;
    {
        Mutex::AutoLock lock(m_RequestMutex);
        if (m_RequestList.empty())
            return;
        // Both locks are held for the move, so whoever takes them together, as QueuesHoldWork
        // does, finds the request in the list or in the slot. They are taken in the same order
        // there.
        Mutex::AutoLock current(m_CurrentMutex);
        request = m_RequestList.front();
        m_CurrentRequest = request;
        m_RequestList.pop_front();
    }
    ProceduralMaterial* const material = request->material;
    // Values gathered in the request reach the material only here, on the worker, so they do not
    // disturb a computation already under way.
    for (const auto& [name, value] : request->inputValues)
        material->SetInputValue(name, value);
    bool restore;
    {
        Mutex::AutoLock lock(m_BudgetMutex);
        restore = m_RestoreBudgetMaterial == material;
        if (restore)
            m_RestoreBudgetMaterial = nullptr;
    }
    // Goes back from a raised cache level to the one set for the material before it generates.
    if (restore)
        SetMemoryBudget(material, false, false);
    // OnOutputComputed looks textures up in this map, so entries of the previous request must not
    // remain.
    m_OutputMap.clear();
    const bool generated = material->GenerateNow(*request);
    // The request stops being the current one before it is deleted or handed to the main thread,
    // which deletes finished requests: a look at the current request never finds a freed one. A
    // finished request is queued in the same step, so that it is always current or queued.
    {
        Mutex::AutoLock current(m_CurrentMutex);
        m_CurrentRequest = nullptr;
        if (generated)
        {
            Mutex::AutoLock lock(m_FinishedMutex);
            m_FinishedList.push_back(request);
        }
    }
    if (!generated)
        DeleteRequest(request);
}

void SubstanceSystem::LinkPendingMaterials()
{
    // Held for the whole pass. Forget takes the same mutex, so a material of the batch cannot be
    // dropped from the queue while LinkSubstances still works on it.
    Mutex::AutoLock linking(m_LinkingMutex);
    std::vector<ProceduralMaterial*> batch;
    {
        Mutex::AutoLock lock(m_LinkQueueMutex);
        // The batch is a copy, and its materials stay in the queue until they are done.
        // IsProcessing therefore reports them during the link, and others can be queued meanwhile.
        batch = m_LinkQueue;
    }
    if (batch.empty())
        return;
    LinkSubstances(batch);
    for (ProceduralMaterial* material : batch)
    {
        // A material that is to do nothing on load generates only if QueueGeneration has flagged
        // it; any other loading behavior generates after every successful link.
        if (!material->IsBroken() && ((material->GetFlags() & kProceduralGenerateAfterLink) ||
                                      material->GetLoadingBehavior() != kProceduralDoNothing))
        {
            // The request is queued before the material leaves the link queue below. In the other
            // order IsProcessing could find it in neither and end a wait too early.
            QueueGeneration(material);
            Mutex::AutoLock lock(m_BudgetMutex);
            m_RestoreBudgetMaterial = material;
        }
        Mutex::AutoLock lock(m_LinkQueueMutex);
        m_LinkQueue.erase(std::remove(m_LinkQueue.begin(), m_LinkQueue.end(), material), m_LinkQueue.end());
    }
}

bool SubstanceSystem::QueuesHoldWork()
{
    {
        Mutex::AutoLock lock(m_LinkQueueMutex);
        if (!m_LinkQueue.empty())
            return true;
    }
    {
        Mutex::AutoLock lock(m_RequestMutex);
        Mutex::AutoLock current(m_CurrentMutex);
        if (!m_RequestList.empty() || m_CurrentRequest != nullptr)
            return true;
    }
    // Looked at last: a request that left the current slot after the check above is already in
    // this list.
    Mutex::AutoLock lock(m_FinishedMutex);
    return !m_FinishedList.empty();
}

void SubstanceSystem::Update(bool stopping)
{
    if (QueuesHoldWork())
        m_WakeUp.Signal();
    // Input-change records stay until a generation request takes them: a value set on a linked
    // material is computed by the next rebuild, in this frame or a later one.
    if (!m_Waiting.load() && !stopping)
    {
        const TimeManager* const time = GetTimeManagerPtr();
        const float now = time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0f;
        std::vector<ProceduralMaterial*> animated;
        {
            // The list is copied, so the lock is not held while the materials update.
            Mutex::AutoLock lock(m_AnimatedMutex);
            animated = m_AnimatedMaterials;
        }
        for (ProceduralMaterial* material : animated)
            material->UpdateAnimation(now);
    }
    // At most kRequestsPerStep results are applied per call, which bounds the work done in one
    // frame; the rest wait for the next call.
    for (int i = 0; i < kRequestsPerStep; ++i)
    {
        SubstanceRequest* request = nullptr;
        {
            Mutex::AutoLock lock(m_FinishedMutex);
            if (m_FinishedList.empty())
                break;
            request = m_FinishedList.front();
            // The request is out of the list before its textures are filled, so the worker can add
            // finished requests in the meantime.
            m_FinishedList.pop_front();
        }
        // Results are keyed by instance ID and not by pointer. A texture that the material no
        // longer has is skipped, and DeleteRequest frees its buffer.
        for (auto& [textureID, record] : request->results)
            if (ProceduralTexture* texture = request->material->FindTexture(textureID))
                texture->ApplyGeneratedData(record);
        DeleteRequest(request);
    }
    if (stopping)
    {
        // When stopping, requests that have not started are dropped. The one being computed runs
        // on, and the link queue keeps its entries.
        Mutex::AutoLock lock(m_RequestMutex);
        for (SubstanceRequest* request : m_RequestList)
            DeleteRequest(request);
        m_RequestList.clear();
    }
}

void SubstanceSystem::QueueLinking(ProceduralMaterial* material)
{
    if (material->IsBroken() || material->IsLinked())
        return;
    {
        Mutex::AutoLock lock(m_ChangeMutex);
        if (SubstanceRequest* record = FindRequest(m_ChangeList, material))
        {
            // An unlinked material takes its values directly, so a record left from an earlier
            // link is emptied into it and deleted before the material is queued.
            for (const auto& [name, value] : record->inputValues)
                material->SetInputValue(name, value);
            m_ChangeList.remove(record);
            DeleteRequest(record);
        }
    }
    Mutex::AutoLock lock(m_LinkQueueMutex);
    // A material is queued once, however often this is called before the next pass.
    if (std::find(m_LinkQueue.begin(), m_LinkQueue.end(), material) == m_LinkQueue.end())
        m_LinkQueue.push_back(material);
}

void SubstanceSystem::QueueGeneration(ProceduralMaterial* material)
{
    if (material->IsBroken())
        return;
    if (!material->IsLinked())
    {
        // LinkPendingMaterials would not generate a material that does nothing on load. The flag
        // carries this explicit wish across the link.
        if (material->GetLoadingBehavior() == kProceduralDoNothing)
            material->AddFlags(kProceduralGenerateAfterLink);
        QueueLinking(material);
        return;
    }
    // Both locks are held, changes before requests, so that a record can move between the lists
    // without a moment in which it is in neither.
    Mutex::AutoLock changes(m_ChangeMutex);
    Mutex::AutoLock requests(m_RequestMutex);
    // A request that has not started will take the latest values anyway, so a second one would
    // only repeat the work.
    if (FindRequest(m_RequestList, material) != nullptr)
        return;
    if (SubstanceRequest* record = FindRequest(m_ChangeList, material))
    {
        // The change record itself becomes the request, values included; it changes lists and is
        // not deleted.
        m_ChangeList.remove(record);
        m_RequestList.push_back(record);
        return;
    }
    SubstanceRequest* const request = TAMSO_NEW(SubstanceRequest, kMemNewDelete)();
    request->material = material;
    m_RequestList.push_back(request);
}

void SubstanceSystem::QueueGenerationRestoringBudget(ProceduralMaterial* material)
{
    {
        // The mark is set before queueing, since the worker may take the request straight away and
        // looks for the mark when it does.
        Mutex::AutoLock lock(m_BudgetMutex);
        m_RestoreBudgetMaterial = material;
    }
    QueueGeneration(material);
}

void SubstanceSystem::QueueInputValue(ProceduralMaterial* material, const std::string& name,
                                      const SubstanceInputValue& value)
{
    if (material->IsBroken())
        return;
    if (!material->IsLinked())
    {
        // Without linked data there is no computation to protect, so the value is set at once.
        material->SetInputValue(name, value);
        return;
    }
    {
        Mutex::AutoLock lock(m_RequestMutex);
        if (SubstanceRequest* request = FindRequest(m_RequestList, material))
        {
            // A request still waiting takes the value along. Setting a name to 1 and then to 2
            // leaves only 2, so one computation covers both calls.
            request->inputValues[name] = value;
            return;
        }
    }
    {
        // A request already being computed is no longer in the request list. The value then goes
        // into a change record and waits for the next generation.
        Mutex::AutoLock lock(m_ChangeMutex);
        if (SubstanceRequest* record = FindRequest(m_ChangeList, material))
        {
            record->inputValues[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock lock(m_LinkQueueMutex);
        // A material linked by the pass under way can still be in the queue, and the value can
        // then go straight into it.
        if (std::find(m_LinkQueue.begin(), m_LinkQueue.end(), material) != m_LinkQueue.end())
        {
            material->SetInputValue(name, value);
            return;
        }
    }
    SubstanceRequest* const record = TAMSO_NEW(SubstanceRequest, kMemNewDelete)();
    record->material = material;
    record->inputValues[name] = value;
    Mutex::AutoLock lock(m_ChangeMutex);
    m_ChangeList.push_back(record);
}

void SubstanceSystem::RegisterAnimatedMaterial(ProceduralMaterial* material)
{
    // Materials without the animated flag are ignored, and one already in the list is not added
    // again, so Update animates it once per call.
    if (!(material->GetFlags() & kProceduralAnimated))
        return;
    Mutex::AutoLock lock(m_AnimatedMutex);
    if (std::find(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), material) == m_AnimatedMaterials.end())
        m_AnimatedMaterials.push_back(material);
}

void SubstanceSystem::ClearPendingRequests()
{
    Mutex::AutoLock lock(m_RequestMutex);
    for (SubstanceRequest* request : m_RequestList)
        DeleteRequest(request);
    m_RequestList.clear();
}

// Drops what the picked materials have in the system, following a request's path: link queue,
// changes, requests, current slot, finished list. Work that moves on during the call is therefore
// met at a later stage. On return the picked materials are out of all of them.
template<class Predicate>
void SubstanceSystem::Forget(Predicate picks)
{
    {
        Mutex::AutoLock animated(m_AnimatedMutex);
        m_AnimatedMaterials.erase(std::remove_if(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), picks),
                                  m_AnimatedMaterials.end());
        // Waits for a linking pass under way. It is taken before the queue's mutex, the same order
        // as in LinkPendingMaterials. Requests that the pass adds are removed from the request
        // list below.
        Mutex::AutoLock linking(m_LinkingMutex);
        Mutex::AutoLock queue(m_LinkQueueMutex);
        m_LinkQueue.erase(std::remove_if(m_LinkQueue.begin(), m_LinkQueue.end(), picks), m_LinkQueue.end());
    }
    auto dropFrom = [&](std::list<SubstanceRequest*>& list, Mutex& mutex) {
        Mutex::AutoLock lock(mutex);
        for (auto it = list.begin(); it != list.end();)
        {
            if (picks((*it)->material))
            {
                DeleteRequest(*it);
                it = list.erase(it);
            }
            else
                ++it;
        }
    };
    dropFrom(m_ChangeList, m_ChangeMutex);
    dropFrom(m_RequestList, m_RequestMutex);
    for (;;)
    {
        bool computing;
        {
            Mutex::AutoLock current(m_CurrentMutex);
            computing = m_CurrentRequest != nullptr && picks(m_CurrentRequest->material);
        }
        if (!computing)
            break;
        // A running computation is not interrupted, so this waits until the worker clears the
        // slot.
        Thread::Sleep(kPollInterval);
    }
    // Must come after the wait, as the computation just finished may have put its request here.
    dropFrom(m_FinishedList, m_FinishedMutex);
    Mutex::AutoLock budget(m_BudgetMutex);
    if (m_BudgetMaterial != nullptr && picks(m_BudgetMaterial))
        m_BudgetMaterial = nullptr;
    if (m_RestoreBudgetMaterial != nullptr && picks(m_RestoreBudgetMaterial))
        m_RestoreBudgetMaterial = nullptr;
}

void SubstanceSystem::ForgetMaterial(ProceduralMaterial* material)
{
    // A computation of any material sharing the linked blob uses the blob's handle.
    SubstanceLinkedData* const linked = material->GetLinkedData();
    Forget([material](ProceduralMaterial* other) { return other == material; });
    for (;;)
    {
        bool computing;
        {
            Mutex::AutoLock current(m_CurrentMutex);
            // Another material of the same batch may be computing on the shared handle, and Forget
            // does not wait for that one. Without linked data there is nothing shared and the loop
            // ends at once.
            computing = linked != nullptr && m_CurrentRequest != nullptr &&
                        m_CurrentRequest->material->GetLinkedData() == linked;
        }
        if (!computing)
            break;
        Thread::Sleep(kPollInterval);
    }
}

void SubstanceSystem::ForgetTexture(ProceduralTexture* texture)
{
    if (ProceduralMaterial* material = texture->GetMaterial())
        ForgetMaterial(material);
}

void SubstanceSystem::ForgetArchive(SubstanceArchive* archive)
{
    Forget([archive](ProceduralMaterial* material) { return material->GetArchive() == archive; });
}

// The places are checked in the order in which work passes through them. A request that moves on
// between two checks is found at the next one, while the reverse order could miss it.
bool SubstanceSystem::IsProcessing(ProceduralMaterial* material)
{
    {
        Mutex::AutoLock lock(m_LinkQueueMutex);
        if (std::find(m_LinkQueue.begin(), m_LinkQueue.end(), material) != m_LinkQueue.end())
            return true;
    }
    {
        Mutex::AutoLock lock(m_RequestMutex);
        if (FindRequest(m_RequestList, material) != nullptr)
            return true;
    }
    {
        Mutex::AutoLock lock(m_CurrentMutex);
        if (m_CurrentRequest != nullptr && m_CurrentRequest->material == material)
            return true;
    }
    Mutex::AutoLock lock(m_FinishedMutex);
    return FindRequest(m_FinishedList, material) != nullptr;
}

// Returns false if the time runs out while the material is still in work. The deadline is checked
// only after the material, so a limit of 0 simply tells whether it has finished.
bool SubstanceSystem::WaitForMaterial(ProceduralMaterial* material, double maxSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    m_Waiting.store(true);
    bool finished = true;
    while (IsProcessing(material))
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            finished = false;
            break;
        }
        // On the main thread nobody else would call Update, which wakes the worker and empties the
        // finished list; the loop would then run into its deadline. Other threads rely on the main
        // thread for this.
        if (Thread::CurrentThreadIsMainThread())
            Update(false);
        Thread::Sleep(kPollInterval);
    }
    m_Waiting.store(false);
    return finished;
}

bool SubstanceSystem::IsIdle()
{
    // Only materials of the current load batch count, so work left from another batch does not
    // hold up a caller waiting for this one.
    const int batch = m_LoadBatch.load();
    auto current = [batch](const ProceduralMaterial* material) { return material->GetLoadBatch() == batch; };
    {
        Mutex::AutoLock lock(m_LinkQueueMutex);
        if (std::any_of(m_LinkQueue.begin(), m_LinkQueue.end(), current))
            return false;
    }
    auto anyIn = [&](std::list<SubstanceRequest*>& list, Mutex& mutex) {
        Mutex::AutoLock lock(mutex);
        return std::any_of(list.begin(), list.end(), [&](SubstanceRequest* r) { return current(r->material); });
    };
    if (anyIn(m_RequestList, m_RequestMutex))
        return false;
    {
        Mutex::AutoLock lock(m_CurrentMutex);
        if (m_CurrentRequest != nullptr && current(m_CurrentRequest->material))
            return false;
    }
    return !anyIn(m_FinishedList, m_FinishedMutex);
}

void SubstanceSystem::WaitUntilIdle(LoadProgress* progress)
{
    m_Waiting.store(true);
    size_t pending;
    {
        Mutex::AutoLock lock(m_LinkQueueMutex);
        pending = m_LinkQueue.size();
    }
    // The materials waiting to be linked are added to the total, and the loop reports them as they
    // leave the queue.
    if (progress != nullptr)
        progress->total += static_cast<float>(pending);
    while (!IsIdle())
    {
        if (Thread::CurrentThreadIsMainThread())
            Update(false);
        if (progress != nullptr)
        {
            size_t now;
            {
                Mutex::AutoLock lock(m_LinkQueueMutex);
                now = m_LinkQueue.size();
            }
            // Progress is the fall since the last look: from 5 to 3 reports 2 items. If the queue
            // has not shrunk, nothing is reported.
            if (now < pending)
                progress->ItemProcessed(static_cast<float>(pending - now));
            pending = now;
        }
        Thread::Sleep(kPollInterval);
    }
    m_Waiting.store(false);
}

// Applies a cache level's budget and the processor flags to the handle, and so to every material
// that shares the linked data. An unlinked material has no handle and is left alone.
void SubstanceSystem::SetMemoryBudget(ProceduralMaterial* material, bool useEffective, bool raise)
{
    SubstanceLinkedData* const linked = material->GetLinkedData();
    if (linked == nullptr)
        return;
    ProceduralKit::HardwareRecord record;
    FillSubstanceProcessorFlags(record, GetProcessorUsage(), GetProcessorCount());
    // The level goes up before the budget is looked up, so the handle gets the larger level at
    // once.
    if (raise)
        ++linked->effectiveCacheLevel;
    record.memoryBudget = useEffective ? SubstanceEffectiveBudget(linked->effectiveCacheLevel)
                                       : SubstanceCacheLevelBudget(linked->cacheLevel);
    if (ProceduralKit::SetHardwareLimits(linked->handle, 0, &record, nullptr, 0) != ProceduralKit::kKitOK)
        ErrorStringObject("Failed to set substance memory budget", material);
    // A raise comes from the kit's memory callback in the middle of a computation, so no run is
    // started then. In the other cases the run lets the new limits take effect.
    if (!raise && ProceduralKit::Run(linked->handle, 0) != ProceduralKit::kKitOK)
        ErrorStringObject("Failed to update substance memory budget", material);
}

void FillSubstanceProcessorFlags(ProceduralKit::HardwareRecord& record, SubstanceProcessorUsage usage, int processorCount)
{
    // At least one processor stays usable: 8 processors give 4 and use indices 0 to 3, while a
    // single one gives 0 by division and is lifted to 1.
    const int half = std::max(1, processorCount / 2);
    for (int i = 0; i < 32; ++i)
    {
        // The usage values other than half and one leave all 32 entries usable, whatever the
        // processor count.
        const bool off = (usage == kSubstanceUsageHalf && i >= half) || (usage == kSubstanceUsageOne && i > 0);
        record.processors[i] = off ? ProceduralKit::kProcessorUnusable : ProceduralKit::kProcessorUsable;
    }
}

uint32_t SubstanceEffectiveBudget(int effectiveLevel)
{
    const uint32_t budget = SubstanceCacheLevelBudget(effectiveLevel);
    // A level budget of 1 is replaced by 0x8000000 for a running computation; other budgets pass
    // unchanged. SetMemoryBudget uses the plain level budget when it restores the normal state.
    return budget == 1 ? 0x8000000 : budget;
}

void SubstanceSystem::ApplyMemoryBudget()
{
    Mutex::AutoLock lock(m_BudgetMutex);
    ProceduralMaterial* const material = m_CurrentRequest != nullptr ? m_CurrentRequest->material : nullptr;
    if (material == nullptr)
        return;
    // When the computation moves on to other linked data, the previous handle goes back to its
    // normal level. Materials sharing one record keep the effective level.
    if (m_BudgetMaterial != nullptr && m_BudgetMaterial->GetLinkedData() != material->GetLinkedData())
        SetMemoryBudget(m_BudgetMaterial, false, false);
    m_BudgetMaterial = material;
    SetMemoryBudget(material, true, false);
}

void SubstanceSystem::AddCachedOutputs(const std::map<int, ProceduralKit::TextureRecord>& outputs)
{
    // Outputs can only be added to the request being computed; with none there is nothing to
    // attach them to.
    if (m_CurrentRequest == nullptr)
        return;
    for (const auto& [texture, record] : outputs)
        m_CurrentRequest->results[texture] = record;
}

int SubstanceSystem::CountWaitingRequests(ProceduralMaterial* material)
{
    // Counts requests that have not started, so one being computed or already finished is not
    // included.
    Mutex::AutoLock lock(m_RequestMutex);
    return static_cast<int>(std::count_if(m_RequestList.begin(), m_RequestList.end(),
                                          [material](SubstanceRequest* r) { return r->material == material; }));
}

bool SubstanceSystem::HasInputChangeRecord(ProceduralMaterial* material)
{
    Mutex::AutoLock lock(m_ChangeMutex);
    return FindRequest(m_ChangeList, material) != nullptr;
}

void* SubstanceSystem::OnMalloc(void*, uint32_t size, uint32_t alignment)
{
    // The alignment is raised to at least 16: a wish for 4 gets 16, one for 64 stays 64. On
    // failure the error is logged and the kit receives null.
    void* const block = MallocWithLabel(size, std::max<uint32_t>(alignment, 16), kMemSubstance,
                                        kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (block == nullptr)
        ErrorString("Could not allocate memory in OnMalloc (SubstanceSystem)");
    return block;
}

void SubstanceSystem::OnFree(void*, void* pointer)
{
    TAMSO_FREE(kMemSubstance, pointer);
}

void SubstanceSystem::OnOutputComputed(void* user, ProceduralKit::Handle* handle, uint32_t outputIndex)
{
    SubstanceSystem& system = *static_cast<SubstanceSystem*>(user);
    ProceduralKit::OutputDescription description;
    if (ProceduralKit::DescribeOutput(handle, outputIndex, &description) != ProceduralKit::kKitOK)
        return;
    const auto found = system.m_OutputMap.find(description.uid);
    SubstanceRequest* const request = system.m_CurrentRequest;
    // An output that the current request did not ask for is not in the map and is left with the
    // kit.
    if (found == system.m_OutputMap.end() || request == nullptr)
        return;
    ProceduralKit::TextureRecord& record = request->results[found->second->GetInstanceID()];
    // An output may be computed again within one request. The earlier buffer is freed first, since
    // the record is about to be overwritten.
    if (record.buffer != nullptr)
        TAMSO_FREE(kMemSubstance, record.buffer);
    // An emptied record also means that, if the grab fails, no freed buffer is left behind in it.
    record = ProceduralKit::TextureRecord();
    if (ProceduralKit::GrabOutput(handle, 2, description.uid, 1, &record) != ProceduralKit::kKitOK)
        ErrorStringObject("Failed to retrieve substance texture data", request->material);
}

void SubstanceSystem::OnMemoryPressure(void* user, ProceduralKit::Handle*)
{
    SubstanceSystem& system = *static_cast<SubstanceSystem*>(user);
    SubstanceRequest* const request = system.m_CurrentRequest;
    if (request == nullptr || request->material->GetLinkedData() == nullptr)
        return;
    // Each call goes up one level and stops at 3: from level 1, two calls lead to 3 and a further
    // one changes nothing.
    if (request->material->GetLinkedData()->effectiveCacheLevel != 3)
        system.SetMemoryBudget(request->material, true, true);
}

void SubstanceSystem::OnInputImage(void* user, ProceduralKit::Handle*, uint32_t, uint32_t inputIndex, uint32_t,
                                   ProceduralKit::ImageInputRecord* record)
{
    SubstanceSystem& system = *static_cast<SubstanceSystem*>(user);
    // The current material knows which texture belongs to the input index and fills the kit's
    // record itself.
    if (system.m_CurrentRequest != nullptr)
        system.m_CurrentRequest->material->ApplyTextureInput(inputIndex, *record);
}

void SubstanceSystem::OnImageReleased(void*, ProceduralKit::Handle*, uint32_t)
{
}

// The previous usage is read before the new one is set, so nested scopes unwind in reverse order.
// The system must exist from construction to destruction of the scope.
ProcessorUsageScope::ProcessorUsageScope(SubstanceProcessorUsage usage)
    : m_Previous(GetSubstanceSystem().GetProcessorUsage())
{
    GetSubstanceSystem().SetProcessorUsage(usage);
}

ProcessorUsageScope::~ProcessorUsageScope()
{
    GetSubstanceSystem().SetProcessorUsage(m_Previous);
}

#include "Runtime/BaseClasses/GlobalCallbacks.h"

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Constant-initialized, so that registrations from static initializers of other files are kept.
constinit GlobalCallbacks s_GlobalCallbacks;

constinit SeamField<CallbackArray> s_ArraySeams[] = {
    {"GlobalCallbacks.didLoadLevel", SeamNeed::kRequired, s_GlobalCallbacks.didLoadLevel},
    {"GlobalCallbacks.didChangeAnimationBindings", SeamNeed::kOptional, s_GlobalCallbacks.didChangeAnimationBindings},
    {"GlobalCallbacks.didDestroyWorld", SeamNeed::kRequired, s_GlobalCallbacks.didDestroyWorld},
    {"GlobalCallbacks.willRebindGlobalManagers", SeamNeed::kRequired, s_GlobalCallbacks.willRebindGlobalManagers},
    {"GlobalCallbacks.didInitializeEngineGraphics", SeamNeed::kRequired, s_GlobalCallbacks.didInitializeEngineGraphics},
};
const SeamListing s_ArraySeamsListing{s_ArraySeams};
}

void CallbackArray::Register(GlobalCallback callback)
{
    for (GlobalCallback& slot : m_Slots)
    {
        if (slot == nullptr)
        {
            slot = callback;
            return;
        }
    }
    ErrorString(FormatString("Callback array %s is full: all %d slots are taken, the callback is not registered",
                             m_Name, static_cast<int>(kSlotCount))
                    .c_str());
}

void CallbackArray::Unregister(GlobalCallback callback)
{
    for (GlobalCallback& slot : m_Slots)
    {
        if (slot == callback)
            slot = nullptr;
    }
}

void CallbackArray::Invoke() const
{
    for (int i = 0; i < kSlotCount; ++i)
    {
        // Read each slot when it is reached: earlier callbacks may have changed it.
        if (const GlobalCallback callback = m_Slots[i])
            callback();
    }
}

void CallbackArray::Clear()
{
    for (GlobalCallback& slot : m_Slots)
        slot = nullptr;
}

bool CallbackArray::IsEmpty() const
{
    for (const GlobalCallback slot : m_Slots)
    {
        if (slot != nullptr)
            return false;
    }
    return true;
}

GlobalCallbacks& GetGlobalCallbacks()
{
    return s_GlobalCallbacks;
}

void ClearGlobalCallbacks()
{
    CallbackArray* const arrays[] = {&s_GlobalCallbacks.didLoadLevel, &s_GlobalCallbacks.didChangeAnimationBindings,
                                     &s_GlobalCallbacks.didDestroyWorld, &s_GlobalCallbacks.willRebindGlobalManagers,
                                     &s_GlobalCallbacks.didInitializeEngineGraphics};
    for (CallbackArray* array : arrays)
        array->Clear();
}

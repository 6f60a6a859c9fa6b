#pragma once

// Lists of plain functions the engine core calls at fixed moments, so that optional subsystems
// can hook into core events without the core linking to them. Main thread only.

typedef void (*GlobalCallback)();

// Six slots, called in slot order.
class CallbackArray
{
public:
    enum { kSlotCount = 6 };

    constexpr explicit CallbackArray(const char* name = "") : m_Name(name) {}

    // Takes the first free slot; the same function may take several. A full array logs an error
    // naming the array and leaves the function out.
    void Register(GlobalCallback callback);
    // Clears every slot that holds the function.
    void Unregister(GlobalCallback callback);
    // Calls the non-null slots from 0 to 5; a callback that registers or unregisters during the
    // walk affects only the slots not yet reached.
    void Invoke() const;
    void Clear();

    GlobalCallback GetSlot(int index) const { return m_Slots[index]; }
    // No slot holds a function.
    bool IsEmpty() const;
    const char* GetName() const { return m_Name; }

private:
    GlobalCallback m_Slots[kSlotCount] = {};
    const char* m_Name;
};

// The arrays, each listed as a seam under its name.
struct GlobalCallbacks
{
    CallbackArray didLoadLevel{"didLoadLevel"};                              // after "OnLevelWasLoaded"
    CallbackArray didChangeAnimationBindings{"didChangeAnimationBindings"};  // invoked by nothing in this player
    CallbackArray didDestroyWorld{"didDestroyWorld"};                        // at the end of a scene's destruction
    CallbackArray willRebindGlobalManagers{"willRebindGlobalManagers"};      // before the loaded global managers are bound
    CallbackArray didInitializeEngineGraphics{"didInitializeEngineGraphics"};  // end of the graphics start-up
};

GlobalCallbacks& GetGlobalCallbacks();
// Empties every slot of every array.
void ClearGlobalCallbacks();

#pragma once

#include <atomic>

// Managed finalizers run on the scripting runtime's own thread, which goes on running while the
// process ends. The engine calls they make pass a gate: each is counted while it runs, and the
// runtime's shut-down closes the gate and waits for the calls still inside, so that no finalizer
// reaches engine memory once the engine starts giving it back. A call the gate turns away does
// nothing; what it would have released goes with the process.
//
// A call inside the gate must return normally: a managed exception raised inside it unwinds
// without leaving, and the gate would then wait for it forever.
class FinalizerCallGate
{
public:
    // Counts the calling thread in; false, and nothing counted, once the gate is closed.
    bool Enter();
    void Leave();
    // Turns every later call away and returns once the calls inside have left.
    void Close();
    bool IsClosed() const;

private:
    std::atomic<int> m_Inside{0};
    std::atomic<bool> m_Closed{false};
};

// The gate of the engine's calls made by finalizers; the runtime's shut-down closes it.
FinalizerCallGate& GetFinalizerCallGate();

// One call through a gate, for the length of a scope.
class FinalizerCall
{
public:
    explicit FinalizerCall(FinalizerCallGate& gate = GetFinalizerCallGate());
    ~FinalizerCall();
    FinalizerCall(const FinalizerCall&) = delete;
    FinalizerCall& operator=(const FinalizerCall&) = delete;

    bool IsAdmitted() const { return m_Admitted; }

private:
    FinalizerCallGate& m_Gate;
    const bool m_Admitted;
};

#include "Runtime/Mono/Embedding/FinalizerCallGate.h"

#include <thread>

bool FinalizerCallGate::Enter()
{
    // Sequentially consistent on both sides: either Close sees this count, or this call sees the
    // gate closed.
    m_Inside.fetch_add(1);
    if (!m_Closed.load())
        return true;
    m_Inside.fetch_sub(1);
    return false;
}

void FinalizerCallGate::Leave()
{
    m_Inside.fetch_sub(1);
}

void FinalizerCallGate::Close()
{
    m_Closed.store(true);
    while (m_Inside.load() != 0)
        std::this_thread::yield();
}

bool FinalizerCallGate::IsClosed() const
{
    return m_Closed.load();
}

namespace
{
// Constant-initialized with nothing to destroy: the runtime's threads may pass it before the
// engine starts and after static objects are gone.
constinit FinalizerCallGate s_Gate;
}

FinalizerCallGate& GetFinalizerCallGate()
{
    return s_Gate;
}

FinalizerCall::FinalizerCall(FinalizerCallGate& gate) : m_Gate(gate), m_Admitted(gate.Enter())
{
}

FinalizerCall::~FinalizerCall()
{
    if (m_Admitted)
        m_Gate.Leave();
}

/*
 * Counts posts in an unnamed POSIX semaphore shared by the threads of one process. Signal adds a
 * post and either wait takes one, so a post made before the wait is not lost. Failures go through
 * one reporter that reads errno, so it must run straight after the failing call.
 */
#include "Runtime/Threads/Semaphore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "Runtime/Utilities/Log.h"

namespace
{
void ReportSemaphoreFailure(const char* operation)
{
    char message[96];
    std::snprintf(message, sizeof(message), "Failed to %s a semaphore (errno:%d)\n", operation, errno);
    ErrorString(message);
}
}

Semaphore::Semaphore()
{
    Create();
}

Semaphore::~Semaphore()
{
    Destroy();
}

void Semaphore::Create()
{
    if (sem_init(&m_Semaphore, 0, 0) != 0)
        ReportSemaphoreFailure("open");
}

void Semaphore::Destroy()
{
    if (sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure("close");
}

void Semaphore::Signal()
{
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to");
}

void Semaphore::WaitForSignal()
{
    int result;
    do
        result = sem_wait(&m_Semaphore);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        ReportSemaphoreFailure("wait on");
}

bool Semaphore::WaitForSignal(double seconds)
{
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    // Rounding down keeps the fraction in [0, 1) for negative times too: -0.25 becomes -1 and
    // 0.75.
    const double whole = std::floor(seconds);
    deadline.tv_sec += static_cast<time_t>(whole);
    deadline.tv_nsec += static_cast<long>((seconds - whole) * 1e9);
    // One carry is enough, as both parts are below a second: 0.5 s on the clock plus 0.75 s gives
    // 1 s and 250000000 ns.
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    int result;
    // The deadline is absolute, so retrying after an interrupting signal does not lengthen the
    // wait.
    do
        result = sem_timedwait(&m_Semaphore, &deadline);
    while (result != 0 && errno == EINTR);
    if (result != 0 && errno != ETIMEDOUT)
        ReportSemaphoreFailure("wait on");
    return result == 0;
}

void Semaphore::Reset()
{
    // Taking the pending posts one by one leaves the count at 0 without destroying a semaphore
    // another thread may be posting to.
    while (sem_trywait(&m_Semaphore) == 0)
    {
    }
}

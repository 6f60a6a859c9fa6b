#pragma once

#include <semaphore.h>

// A counting semaphore over the system's semaphores, created with a count of 0. A failing
// system call is logged as an error; the call then returns.
class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Posts once.
    void Signal();
    // Blocks until posted.
    void WaitForSignal();
    // Blocks until posted or until the seconds have passed; true when it was posted.
    bool WaitForSignal(double seconds);
    // Drops every pending post: the count becomes 0.
    void Reset();

private:
    void Create();
    void Destroy();

    sem_t m_Semaphore;
};

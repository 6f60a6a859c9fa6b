#pragma once

#include <cstdint>

// Process-wide start-up and clean-up registry. Static objects of engine files record
// {order, initialize, cleanup} before main runs; the player runs the initialize functions once
// at start-up in ascending order and the cleanup functions at exit in the reverse order.
typedef void (*InitCleanupCallback)();

// A static registration object: its constructor appends one entry. Either function may be null.
class RegisterInitCleanupCallbacks
{
public:
    RegisterInitCleanupCallbacks(InitCleanupCallback initialize, InitCleanupCallback cleanup, int32_t order);
};

// Sorts the table by order (once) and calls every non-null initialize function.
void RunInitializeCallbacks();
// Calls every non-null cleanup function from the last entry of the sorted table to the first.
void RunCleanupCallbacks();

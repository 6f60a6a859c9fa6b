#pragma once

// Registers the internal calls of the managed MonoBehaviour's coroutine methods and of the
// managed Coroutine's finalizer; part of the application's internal-call registration.
void RegisterScriptComponentInternalCalls();

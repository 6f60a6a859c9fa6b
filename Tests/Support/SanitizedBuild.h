#pragma once

// TAMSO_SANITIZED_BUILD is defined when the test program runs under AddressSanitizer or
// ThreadSanitizer (GCC says so with __SANITIZE_ADDRESS__ or __SANITIZE_THREAD__, Clang through
// __has_feature): their runtimes take the heap and the fatal signals over.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAMSO_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TAMSO_SANITIZED_BUILD 1
#endif
#endif

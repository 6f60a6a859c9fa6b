#pragma once

// TAMSO_ADDRESS_SANITIZER is defined when the build runs under AddressSanitizer (GCC says so with
// __SANITIZE_ADDRESS__, Clang through __has_feature); its interface is included then, for the
// allocators that poison the blocks they keep.
#if defined(__SANITIZE_ADDRESS__)
#define TAMSO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMSO_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(TAMSO_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

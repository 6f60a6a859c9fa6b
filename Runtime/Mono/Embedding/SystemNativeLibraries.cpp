#include "Runtime/Mono/Embedding/SystemNativeLibraries.h"

#include <dlfcn.h>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"

namespace
{
const char* const kNativeHelperLibrary = "libmono-native.so";
// The names under which the class libraries import the helper library.
const char* const kNativeHelperImports[] = {"System.Native", "System.Net.Security.Native"};
}

EngineString GetScriptingRuntimeLibraryFolder()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&mono_jit_init_version), &info) == 0 || info.dli_fname == nullptr)
        return EngineString();
    return DeleteLastPathNameComponent(info.dli_fname);
}

bool MapSystemNativeLibraries()
{
    const EngineString folder = GetScriptingRuntimeLibraryFolder();
    if (folder.empty())
        return false;
    const EngineString library = AppendPathName(folder, kNativeHelperLibrary);
    if (!FileExists(library))
        return false;
    // Entries inserted after the configuration was parsed take precedence over it.
    for (const char* import : kNativeHelperImports)
        mono_dllmap_insert(nullptr, import, nullptr, library.c_str(), nullptr);
    return true;
}

/*
 * Redirects the class libraries' native imports to a helper library that lies beside the Mono
 * runtime. The folder is found from the address of a Mono function, and nothing is mapped when the
 * folder or the file is missing.
 */
#include "Runtime/Mono/SystemNativeLibraries.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include "Runtime/Mono/MonoIncludes.h"

namespace
{
const char* const kNativeHelperLibrary = "libmono-native.so";
// The names under which the class libraries import the helper library.
const char* const kNativeHelperImports[] = {"System.Native", "System.Net.Security.Native"};
}

std::string GetScriptingRuntimeLibraryFolder()
{
    Dl_info info;
    // dladdr reports failure with 0, unlike most calls of its kind.
    if (dladdr(reinterpret_cast<void*>(&mono_jit_init_version), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    const std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    // "/a/b/libx.so" gives "/a/b"; a bare file name gives an empty string, which the caller treats
    // as failure.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool MapSystemNativeLibraries()
{
    const std::string folder = GetScriptingRuntimeLibraryFolder();
    if (folder.empty())
        return false;
    const std::string library = folder + "/" + kNativeHelperLibrary;
    struct stat status;
    if (stat(library.c_str(), &status) != 0)
        return false;
    // Entries inserted after the configuration was parsed take precedence over it.
    for (const char* import : kNativeHelperImports)
        mono_dllmap_insert(nullptr, import, nullptr, library.c_str(), nullptr);
    return true;
}

// Allocates kProbeMegabytes on every input: the bounded runs below show that an allocation past
// the run's malloc limit fails the run and one within it does not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kBytes = static_cast<size_t>(TAMSO_PROBE_MEGABYTES) << 20;
    char* volatile block = static_cast<char*>(std::malloc(kBytes));
    if (block != nullptr)
    {
        std::memset(block, size > 0 ? data[0] : 0, 4096);
        std::free(block);
    }
    return 0;
}

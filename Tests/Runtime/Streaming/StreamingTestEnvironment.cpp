#include <gtest/gtest.h>

#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// The chunk pool and the cached LZMA dictionary live between the start-up and clean-up callbacks.
class StreamingEnvironment : public testing::Environment
{
public:
    void SetUp() override { RunInitializeCallbacks(); }
    void TearDown() override { RunCleanupCallbacks(); }
};

const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new StreamingEnvironment);
}

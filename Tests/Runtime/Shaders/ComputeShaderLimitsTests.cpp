/*
 * Feeds a table of compute shader layouts to SetLayout and checks that a layout beyond a limit
 * leaves the shader without kernels and logs an error. Each case builds one kernel, its textures
 * and the shader's constant buffers in memory through the small helpers above the test.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Shaders/ComputeShader.h"

namespace
{
ComputeShaderResource Resource(const char* name, int bindPoint)
{
    ComputeShaderResource resource;
    resource.name.Init(name);
    resource.bindPoint = bindPoint;
    return resource;
}

ComputeShaderCB Buffer(const char* name, int byteSize)
{
    ComputeShaderCB buffer;
    buffer.name.Init(name);
    buffer.byteSize = byteSize;
    return buffer;
}

// A kernel binding "Globals" at the bind point.
ComputeShaderKernel Kernel(int cbBindPoint)
{
    ComputeShaderKernel kernel;
    kernel.name.Init("CSMain");
    kernel.cbs.push_back(Resource("Globals", cbBindPoint));
    return kernel;
}

// A row marked as refused breaks a single limit and keeps within the others, so a failing row
// points to the check concerned.
struct LimitCase
{
    const char* what;
    int buffers;
    int textures;
    int cbBindPoint;
    int globalsSize;
    bool refused;
};

// The shader's layout is checked when it gets its runtime data, as after loading: a shader
// beyond the limits keeps no kernels.
TEST(ComputeShaderLimits, AShaderBeyondTheBindingLimitsIsRefusedWithAnError)
{
    // The rows sit on both sides of each limit: 16 buffers or textures pass and 17 fail, bind
    // point 15 passes and 16 fails, 65536 bytes pass and 65537 fail. The size 0x7fffffff is the
    // largest int, so a check that rounded it up in int arithmetic would overflow.
    const LimitCase cases[] = {
        {"within the limits", 16, 16, 15, 16, false},
        {"17 constant buffers", 17, 0, 0, 16, true},
        {"17 textures in a kernel", 1, 17, 0, 16, true},
        {"a constant buffer bound at 16", 1, 0, 16, 16, true},
        {"a constant buffer bound below 0", 1, 0, -1, 16, true},
        {"a 64 KiB constant buffer", 1, 0, 0, 65536, false},
        {"a constant buffer over 64 KiB", 1, 0, 0, 65537, true},
        {"a constant buffer of 2 GiB", 1, 0, 0, 0x7fffffff, true},
    };
    for (const LimitCase& c : cases)
    {
        ComputeShader shader(kMemBaseObject, kCreateObjectDefault);
        ComputeShaderVector<ComputeShaderCB> buffers;
        buffers.push_back(Buffer("Globals", c.globalsSize));
        // Counting starts at 1 because "Globals" is already in the list: for 17 buffers the loop
        // adds 16. The added ones are bound by no kernel, so it is their number that matters.
        for (int i = 1; i < c.buffers; ++i)
            buffers.push_back(Buffer("Other", 16));
        ComputeShaderVector<ComputeShaderKernel> kernels;
        kernels.push_back(Kernel(c.cbBindPoint));
        for (int i = 0; i < c.textures; ++i)
            kernels[0].textures.push_back(Resource("Result", i));
        LogCapture log;
        shader.SetLayout(kernels, buffers);
        EXPECT_EQ(shader.GetKernelCount(), c.refused ? 0 : 1) << c.what;
        // The same message is expected for each refused row, also when textures or sizes are at
        // fault, and must be absent for accepted ones.
        EXPECT_EQ(log.Contains("a constant buffer bound outside 0..15"), c.refused) << c.what << ": " << log.Text();
    }
}
}

/*
 * Checks how a program string is judged by its first characters and turned into a program, an
 * error entry or nothing. CheckGpuProgramUsable gives a yes or no, while creation returns the
 * program and fills an output with errors and flags. Failures take different routes: unusable
 * kinds are silent, the error marker goes to the log and unknown text goes to the error list. The
 * last tests cover calls a threadable device refuses and the shader state it hands out.
 */
#include <gtest/gtest.h>

#include "FakeShaderProperties.h"
#include "GfxDeviceTestFixture.h"
#include "LogCapture.h"
#include "Runtime/GfxDevice/GLES20/GpuProgramsGLES20.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
class ProgramStringTest : public RecordedDeviceTest
{
protected:
    // Creates through the device and returns the error-list text (one message per line).
    std::string Create(const char* text, GpuProgramPtr* program = nullptr)
    {
        CreateGpuProgramOutput output;
        GpuProgramPtr created = device->CreateGpuProgram(text, output);
        if (program != nullptr)
            *program = std::move(created);
        std::string errors;
        // The list exists only when something was reported; without one the result is an empty
        // string.
        if (output.errors != nullptr)
        {
            for (const GpuProgramErrors::Entry& entry : output.errors->GetEntries())
            {
                // These errors concern the whole string, so they carry no line number and are not
                // warnings.
                EXPECT_EQ(-1, entry.line);
                EXPECT_FALSE(entry.warning);
                errors += entry.message.c_str();
                errors += '\n';
            }
        }
        return errors;
    }
};
}

TEST_F(ProgramStringTest, OnlyGlslES2ProgramsAreUsable)
{
    struct Case
    {
        const char* text;
        bool usable;
    };
    // "!!GLES3" also begins with "!!GLES", so the longer prefix has to be told apart before the
    // shorter one is accepted. Unknown text passes this check; it is creation that reports it.
    const Case cases[] = {
        {"!!GLES\n#ifdef VERTEX\n#endif\n", true},
        {"!!GLESx", true},  // a prefix match
        {"!!GLES3\n#version 300 es\n", false},
        {"!!GLSL", false},
        {"!!ARBvp1.0", false},
        {"3.0-!!ARBfp1.0", false},
        {"vs_2_0", false},
        {"ps_4_0_level_9", false},
        {"vs_dx11", false},
        {"sce_fp_rsx", false},
        {"agal_ps", false},
        {"anything else", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.usable, CheckGpuProgramUsable(c.text)) << c.text;

    LogCapture capture;
    EXPECT_FALSE(CheckGpuProgramUsable("!!ATIfs1.0 ..."));
    EXPECT_TRUE(capture.Contains("@TODO: found ATIfs1.0 shader; those are not supported anymore\n"));
}

TEST_F(ProgramStringTest, GlslES2NeedsTheGLES2Renderer)
{
    // Usability depends on the current device, so the same prefix is refused once there is none.
    SetGfxDevice(nullptr);
    EXPECT_FALSE(CheckGpuProgramUsable("!!GLES"));
    CreateGpuProgramOutput output;
    EXPECT_EQ(nullptr, CreateGpuProgramFromString("!!GLES\nvoid main() {}\n", output));
    EXPECT_EQ(nullptr, output.errors);
    // Puts the device back, so that code running after the test body finds it again.
    SetGfxDevice(device.get());
}

TEST_F(ProgramStringTest, UnusableKindsGiveNoProgramAndNoMessage)
{
    LogCapture capture;
    for (const char* text : {"!!GLES3 void main() {}", "vs_2_0", "!!ARBvp1.0", "hs_5_0"})
    {
        GpuProgramPtr program;
        EXPECT_EQ("", Create(text, &program)) << text;
        EXPECT_EQ(nullptr, program) << text;
    }
    EXPECT_EQ("", capture.Text());
}

TEST_F(ProgramStringTest, ErrorAndUnrecognizedStringsAreReported)
{
    LogCapture capture;
    // Only the exact marker takes this route. With more letters attached, as below, the text
    // counts as unrecognized.
    EXPECT_EQ("", Create("!!error"));
    EXPECT_TRUE(capture.Contains("Shader had programs with errors, disabling subshader\n"));
    // Emptied so that the last check covers just the two strings that follow.
    capture.Clear();

    // The message quotes the start of the text and then dots, not the full source.
    EXPECT_EQ("Unrecognized program string: !!errorXYZ ...\n", Create("!!errorXYZ and more"));
    EXPECT_EQ("Empty program string\n", Create(""));
    EXPECT_EQ("", capture.Text());  // to the error list, not to the log
}

TEST_F(ProgramStringTest, AGlslTextBecomesAProgramOfKindSixThatAsksForFogModeParameters)
{
    CreateGpuProgramOutput output;
    LogCapture quiet;
    const GpuProgramPtr program = CreateGpuProgramFromString("!!GLES", output);
    ASSERT_NE(nullptr, program);
    const GpuProgramGL& glProgram = static_cast<const GpuProgramGL&>(*program);
    EXPECT_EQ(kGpuImplementationGLSLES, glProgram.GetImplementationKind());
    EXPECT_TRUE(output.perFogModeParameters);
    EXPECT_TRUE(program->IsSupported());  // an empty text makes nothing and fails nothing
    // Zero means that no GL program was made for this fog mode.
    EXPECT_EQ(0u, glProgram.GetGLProgramName(kFogDisabled));
}

TEST_F(ProgramStringTest, ThreadableDeviceRefusesMainThreadShaders)
{
    LogCapture capture;
    // Null programs are enough here, since the call is expected to end in the message.
    GpuSubProgram* programs[kShaderTypeCount] = {};
    FakeShaderProperties properties;
    device->SetShadersMainThread(programs, properties);
    EXPECT_TRUE(capture.Contains("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"));
}

TEST_F(ProgramStringTest, ShaderStateNeedsRoomForItsTextureCoordinates)
{
    caps().maxVertexAttribs = 8;
    FakeShaderProperties properties;
    // With eight attributes, five texture coordinates do not fit and the result is null; four do.
    EXPECT_EQ(nullptr, device->CreateShaderState(5, nullptr, properties, true, false));
    DeviceShaderStatePtr owned = device->CreateShaderState(4, nullptr, properties, true, false);
    ASSERT_NE(nullptr, owned);
    EXPECT_EQ(4, owned->texCoordCount);
    // DestroyShaderState takes over the raw pointer and sets it to null. Ownership has to leave
    // the smart pointer first, or the state would be destroyed twice.
    DeviceShaderState* state = owned.release();
    device->DestroyShaderState(state);
    EXPECT_EQ(nullptr, state);
}

/*
 * Turns a shader's program string into a GPU program for the current device. The string's prefix
 * decides its kind, and only the "!!GLES" kind leads to a program, and then only on an OpenGL ES
 * 2.0 renderer. Parameters, errors and channels travel in a CreateGpuProgramOutput, from which
 * GpuSubProgram takes the parameters and channels for good.
 */
#include "Runtime/GfxDevice/GpuProgram.h"

#include <cstring>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
struct ProgramPrefix
{
    // The text is matched over length characters only, so length must equal the prefix's own
    // length without the terminating zero.
    const char* prefix;
    size_t length;
    GpuProgramKind kind;
};

// In test order: "!!GLES3" must come before "!!GLES".
const ProgramPrefix kProgramPrefixes[] = {
    {"!!ARBvp1.0", 10, kGpuProgramARBVertex},
    {"3.0-!!ARBvp1.0", 14, kGpuProgramARBVertex},
    {"!!ARBfp1.0", 10, kGpuProgramARBFragment},
    {"3.0-!!ARBfp1.0", 14, kGpuProgramARBFragment},
    {"!!GLSL", 6, kGpuProgramDesktopGLSL},
    {"!!GLES3", 7, kGpuProgramGLES3},
    {"!!GLES", 6, kGpuProgramGLES},
    {"!!ATIfs1.0", 10, kGpuProgramATIFragment},
    {"vs_1_1", 6, kGpuProgramD3D9},
    {"vs_2_0", 6, kGpuProgramD3D9},
    {"vs_3_0", 6, kGpuProgramD3D9},
    {"ps_2_0", 6, kGpuProgramD3D9},
    {"ps_3_0", 6, kGpuProgramD3D9},
    {"vs_4_0_level_9", 14, kGpuProgramD3D9},
    {"ps_4_0_level_9", 14, kGpuProgramD3D9},
    {"vs_dx11", 7, kGpuProgramD3D11},
    {"vs_4_0", 6, kGpuProgramD3D11},
    {"vs_5_0", 6, kGpuProgramD3D11},
    {"ps_dx11", 7, kGpuProgramD3D11},
    {"ps_4_0", 6, kGpuProgramD3D11},
    {"ps_5_0", 6, kGpuProgramD3D11},
    {"gs_4_0", 6, kGpuProgramD3D11},
    {"gs_5_0", 6, kGpuProgramD3D11},
    {"hs_5_0", 6, kGpuProgramD3D11},
    {"ds_5_0", 6, kGpuProgramD3D11},
    {"vs_360", 6, kGpuProgramConsole360},
    {"ps_360", 6, kGpuProgramConsole360},
    {"sce_vp_rsx", 10, kGpuProgramConsoleRSX},
    {"sce_fp_rsx", 10, kGpuProgramConsoleRSX},
    {"agal_vs", 7, kGpuProgramBrowserPlugin},
    {"agal_ps", 7, kGpuProgramBrowserPlugin},
};

const char kATIfsMessage[] = "@TODO: found ATIfs1.0 shader; those are not supported anymore\n";
const size_t kPrefixLength = 6;  // "!!GLES"
const int kUnrecognizedShownCharacters = 10;

int CurrentRendererKind()
{
    // Without a device the kind is kGfxRendererNone, so GLES strings are then refused rather than
    // a null device being read.
    const GfxDevice* device = GetUncheckedGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNone;
}
}

void GpuProgramErrors::AddShaderError(const char* message, int line, bool warning)
{
    m_Entries.push_back(Entry{EngineString(message), line, warning});
}

CreateGpuProgramOutput::CreateGpuProgramOutput() = default;
CreateGpuProgramOutput::~CreateGpuProgramOutput() = default;

GpuProgramParameters& CreateGpuProgramOutput::CreateParameters()
{
    // Made on first request; later calls return the same object, so its contents accumulate. The
    // two functions below work alike.
    if (parameters == nullptr)
        parameters = TAMSO_NEW_OWNED(GpuProgramParameters, kMemShader)();
    return *parameters;
}

GpuProgramErrors& CreateGpuProgramOutput::CreateErrors()
{
    if (errors == nullptr)
        errors = TAMSO_NEW_OWNED(GpuProgramErrors, kMemShader)();
    return *errors;
}

VertexChannelBindings& CreateGpuProgramOutput::CreateChannels()
{
    if (channels == nullptr)
        channels = TAMSO_NEW_OWNED(VertexChannelBindings, kMemShader)();
    return *channels;
}

GpuSubProgram::GpuSubProgram(GpuProgramPtr program, CreateGpuProgramOutput& output)
    : m_Program(std::move(program)), m_PerFogModeParameters(output.perFogModeParameters), m_Channels(std::move(output.channels))
{
    // List 0 must exist in every case, because GetParameters falls back to it.
    if (output.parameters != nullptr)
        m_Parameters[0] = std::move(output.parameters);
    else
        m_Parameters[0] = TAMSO_NEW_OWNED(GpuProgramParameters, kMemShader)();
    if (m_PerFogModeParameters)
    {
        // The program's own list went to slot 0; the other fog modes start with newly made ones.
        // Without the flag these slots stay null.
        for (int fog = 1; fog < kFogModeCount; ++fog)
            m_Parameters[fog] = TAMSO_NEW_OWNED(GpuProgramParameters, kMemShader)();
    }
}

GpuSubProgram::~GpuSubProgram() = default;

GpuProgramParameters& GpuSubProgram::GetParameters(FogMode fogMode)
{
    // Fog modes can be any number, so kFogUnknown (-1) or 4 must not index the array; both get
    // list 0. The same list serves every mode when the program keeps no list per mode.
    if (!m_PerFogModeParameters || fogMode < 0 || fogMode >= kFogModeCount)
        return *m_Parameters[0];
    return *m_Parameters[fogMode];
}

GpuProgramKind GetGpuProgramKind(const char* programString)
{
    // The first matching row wins, so longer prefixes must precede the shorter ones they begin
    // with: "vs_4_0_level_9_1" has to meet its D3D9 row before the D3D11 row "vs_4_0".
    for (const ProgramPrefix& row : kProgramPrefixes)
    {
        if (std::strncmp(programString, row.prefix, row.length) == 0)
            return row.kind;
    }
    return kGpuProgramUnknown;
}

bool CheckGpuProgramUsable(const char* programString)
{
    // The cases must stay in step with CreateGpuProgramFromString, which decides by the same
    // kinds.
    switch (GetGpuProgramKind(programString))
    {
    case kGpuProgramGLES:
        return CurrentRendererKind() == kGfxRendererOpenGLES20;
    case kGpuProgramATIFragment:
        PrintConsole("%s", kATIfsMessage);
        return false;
    case kGpuProgramUnknown:
        return true;
    default:
        return false;
    }
}

GpuProgramPtr CreateGpuProgramFromString(const char* programString, CreateGpuProgramOutput& output)
{
    switch (GetGpuProgramKind(programString))
    {
    case kGpuProgramGLES:
        // A wrong renderer gives null without a message or an entry in output.errors.
        if (CurrentRendererKind() != kGfxRendererOpenGLES20)
            return nullptr;
        // Only the text behind the six characters of "!!GLES" is passed on.
        return CreateGLES20GpuProgram(programString + kPrefixLength, output);
    case kGpuProgramATIFragment:
        PrintConsole("%s", kATIfsMessage);
        return nullptr;
    case kGpuProgramUnknown:
        break;
    default:
        return nullptr;
    }
    // "!!error" has no row in the prefix table and so arrives here as an unknown kind. It must be
    // caught before the general case, which would list it as unrecognized. The match is exact, so
    // "!!error x" does go to the general case.
    if (std::strcmp(programString, "!!error") == 0)
    {
        PrintConsole("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    }
    if (programString[0] != '\0')
    {
        // At most ten characters of the string are quoted: "vs_1_4 abcdef" is reported as "vs_1_4
        // abc ...".
        output.CreateErrors().AddShaderError(
            FormatString("Unrecognized program string: %.*s ...", kUnrecognizedShownCharacters, programString).c_str(),
            -1, false);
        return nullptr;
    }
    output.CreateErrors().AddShaderError("Empty program string", -1, false);
    return nullptr;
}

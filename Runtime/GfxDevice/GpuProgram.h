#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/EngineString.h"

enum FogMode : int;

class GpuProgramParameters;
class PropertyNameSet;
struct FixedFunctionTextureStage;
struct VertexChannelBindings;

// The fog modes a program has a variant for: 0 none, 1 linear, 2 exponential, 3 exponential squared.
constexpr FogMode kFogModeCount = static_cast<FogMode>(4);

enum
{
    kGpuImplementationGLSLES = 6  // GpuProgramGL::GetImplementationKind of GLSL ES programs
};

// The kinds of program string, named by the string's prefix.
enum GpuProgramKind
{
    kGpuProgramUnknown = 0,
    kGpuProgramARBVertex,
    kGpuProgramARBFragment,
    kGpuProgramDesktopGLSL,
    kGpuProgramGLES3,
    kGpuProgramGLES,
    kGpuProgramATIFragment,
    kGpuProgramD3D9,
    kGpuProgramD3D11,
    kGpuProgramConsole360,
    kGpuProgramConsoleRSX,
    kGpuProgramBrowserPlugin
};

// Messages about a program string, for the shader's error list.
class GpuProgramErrors
{
public:
    struct Entry
    {
        EngineString message;
        int line;
        bool warning;
    };
    typedef std::vector<Entry, stl_allocator<Entry, kMemShader>> EntryList;

    void AddShaderError(const char* message, int line, bool warning);
    const EntryList& GetEntries() const { return m_Entries; }

private:
    EntryList m_Entries;
};

// What creating a program hands back besides the program. The record owns what the program
// created (parameters, errors, channels) until a caller takes it; usedNames is the caller's.
struct CreateGpuProgramOutput
{
    CreateGpuProgramOutput();
    ~CreateGpuProgramOutput();
    CreateGpuProgramOutput(const CreateGpuProgramOutput&) = delete;
    CreateGpuProgramOutput& operator=(const CreateGpuProgramOutput&) = delete;

    GpuProgramParameters& CreateParameters();
    GpuProgramErrors& CreateErrors();
    VertexChannelBindings& CreateChannels();

    bool perFogModeParameters = false;              // keep one parameter list per fog mode
    OwnedPtr<GpuProgramParameters, kMemShader> parameters;
    OwnedPtr<GpuProgramErrors, kMemShader> errors;  // only for unrecognised or empty strings
    OwnedPtr<VertexChannelBindings, kMemShader> channels;
    PropertyNameSet* usedNames = nullptr;           // in: receives the non-built-in names read
};

class GpuProgram
{
public:
    virtual ~GpuProgram() = default;
    virtual void ApplyGpuProgram() = 0;
    virtual bool IsSupported() const = 0;
};

typedef OwnedPtr<GpuProgram, kMemShader> GpuProgramPtr;

// A program of a GL device: one linked GL program per fog mode.
class GpuProgramGL : public GpuProgram
{
public:
    bool IsSupported() const override { return !m_Failed; }

    int GetImplementationKind() const { return m_ImplementationKind; }
    uint32_t GetGLProgramName(FogMode fogMode) const { return m_GLPrograms[fogMode]; }
    // The text the subclass keeps (GLSL: the fragment text).
    const EngineString& GetSource() const { return m_Source; }

protected:
    int m_ImplementationKind = -1;
    bool m_Failed = false;
    EngineString m_Source;
    uint32_t m_GLPrograms[kFogModeCount] = {};
};

// A shader pass's compiled program as the device sees it: the GPU program, its parameter
// lists (one per fog mode when the program asks for it, else one for all) and its channel
// bindings. It owns all three; the shader system's sub-program builds on it.
class GpuSubProgram
{
public:
    // Takes the program and the output's parameters and channels. Null parts stay null, except
    // that every fog mode gets a parameter list.
    GpuSubProgram(GpuProgramPtr program, CreateGpuProgramOutput& output);
    virtual ~GpuSubProgram();
    GpuSubProgram(const GpuSubProgram&) = delete;
    GpuSubProgram& operator=(const GpuSubProgram&) = delete;

    GpuProgram* GetGpuProgram() const { return m_Program.get(); }
    GpuProgramParameters& GetParameters(FogMode fogMode);
    VertexChannelBindings* GetChannels() const { return m_Channels.get(); }

private:
    GpuProgramPtr m_Program;
    OwnedPtr<GpuProgramParameters, kMemShader> m_Parameters[kFogModeCount];
    bool m_PerFogModeParameters;
    OwnedPtr<VertexChannelBindings, kMemShader> m_Channels;
};

// A fixed-function pass's device state: its texture-coordinate count and its stages.
struct DeviceShaderState
{
    int texCoordCount;
    const FixedFunctionTextureStage* stages;
};

GpuProgramKind GetGpuProgramKind(const char* programString);

// Whether the current device can take the program string; "!!ATIfs1.0" prints why not.
// A string of no known kind answers true (creating it then reports the string).
bool CheckGpuProgramUsable(const char* programString);

// The program for the current device, or null: unusable kinds give null, "!!error" prints
// that the sub-shader is disabled, and unrecognised or empty strings add a message to
// output.errors. A returned program may still be unsupported (IsSupported).
GpuProgramPtr CreateGpuProgramFromString(const char* programString, CreateGpuProgramOutput& output);

// The OpenGL ES 2.0 device's GLSL program of the text after the "!!GLES" prefix; the device
// (GLES20/) defines it.
GpuProgramPtr CreateGLES20GpuProgram(const char* text, CreateGpuProgramOutput& output);

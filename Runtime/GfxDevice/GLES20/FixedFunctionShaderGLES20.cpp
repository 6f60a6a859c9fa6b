/*
 * Turns a fixed-function state key into a linked GL program, building each one on first use.
 * GetFixedFunctionProgram looks in the program cache; on a miss BuildProgram fetches both stage
 * shaders from their own caches, compiling what is new, and links them. Each cache orders the same
 * key type by a different set of fields, so programs that differ only in one stage share the
 * shader of the other. Failures are cached as well, and ReleaseFixedFunctionProgramCaches drops
 * everything.
 */
#include "Runtime/GfxDevice/GLES20/FixedFunctionShaderGLES20.h"

#include <map>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/GLES20/GLSLUtilities.h"
#include "Runtime/GfxDevice/GLES20/ShaderGeneratorGLES20.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Lexicographic comparison over a field list: the first differing field decides.
class KeyOrder
{
public:
    template<class T>
    KeyOrder& Then(const T& a, const T& b)
    {
        // Once a field has decided, later ones change nothing: comparing (1, 5) with (2, 3) gives
        // -1 at the first field, and the 5 and 3 are ignored.
        if (m_Decided == 0 && a != b)
            m_Decided = a < b ? -1 : 1;
        return *this;
    }
    bool Less() const { return m_Decided < 0; }
    bool Decided() const { return m_Decided != 0; }

private:
    int m_Decided = 0;
};

// The fields every vertex stage reads, up to the fog mode.
KeyOrder& CompareLightingAndColor(KeyOrder& order, const FixedFunctionProgramKey& a, const FixedFunctionProgramKey& b)
{
    return order.Then(a.lightingEnabled, b.lightingEnabled)
        .Then(a.specularEnabled, b.specularEnabled)
        .Then(a.lightCount, b.lightCount)
        .Then(a.onlyDirectionalLights, b.onlyDirectionalLights)
        .Then(a.lightTypes, b.lightTypes)
        .Then(a.texMatrixBits, b.texMatrixBits)
        .Then(a.constantColor, b.constantColor)
        .Then(a.colorMaterialAmbientDiffuse, b.colorMaterialAmbientDiffuse)
        .Then(a.colorMaterialEmission, b.colorMaterialEmission)
        .Then(a.fogMode, b.fogMode);
}

KeyOrder& CompareUnits(KeyOrder& order, const FixedFunctionProgramKey& a, const FixedFunctionProgramKey& b,
                       bool combiners)
{
    order.Then(a.texUnitCount, b.texUnitCount);
    // Different unit counts have already decided the order, so the loop runs only when both keys
    // have the same count. Units past the count are not compared, and leftover values there do not
    // split the cache.
    for (int i = 0; i < a.texUnitCount && i < kMaxSupportedTextureUnits && !order.Decided(); ++i)
    {
        order.Then(a.texCube[i], b.texCube[i]).Then(a.texGen[i], b.texGen[i]);
        if (combiners)
            order.Then(a.texColorCombiner[i], b.texColorCombiner[i]).Then(a.texAlphaCombiner[i], b.texAlphaCombiner[i]);
    }
    return order;
}

struct CompiledShader
{
    GLuint shader;
    bool compiled;
};

// A key whose program could not be built keeps an empty owner, so that it is not built again.
typedef OwnedPtr<FixedFunctionProgramGLES20, kMemShader> ProgramOwner;
typedef std::map<FixedFunctionProgramKey, ProgramOwner, FixedFunctionProgramKeyLess,
                 stl_allocator<std::pair<const FixedFunctionProgramKey, ProgramOwner>, kMemShader>>
    ProgramMap;
template<class Less>
using ShaderMap = std::map<FixedFunctionProgramKey, CompiledShader, Less,
                           stl_allocator<std::pair<const FixedFunctionProgramKey, CompiledShader>, kMemShader>>;

struct FixedFunctionCaches
{
    ProgramMap programs;
    ShaderMap<FixedFunctionVertexKeyLess> vertexShaders;
    ShaderMap<FixedFunctionFragmentKeyLess> fragmentShaders;
};

OwnedPtr<FixedFunctionCaches, kMemShader> s_Caches;

FixedFunctionCaches& GetCaches()
{
    // The caches are made on first use, which is why the registration below has no start-up
    // callback.
    if (s_Caches == nullptr)
        s_Caches = TAMSO_NEW_OWNED(FixedFunctionCaches, kMemShader)();
    return *s_Caches;
}

const RegisterInitCleanupCallbacks s_CacheCleanup(nullptr, &ReleaseFixedFunctionProgramCaches, 0);

template<class Map>
CompiledShader FindOrCompile(Map& map, const FixedFunctionProgramKey& key, GLenum stage, GlslObjectKind kind,
                             EngineString (*generate)(const FixedFunctionProgramKey&))
{
    const auto found = map.find(key);
    // A shader that failed to compile is found here too and returned with compiled false, so its
    // source is not generated again.
    if (found != map.end())
        return found->second;
    const GLuint shader = GetGLES2Api().CreateShader(stage);
    const CompiledShader result{shader, CompileGlslShader(shader, kind, generate(key).c_str())};
    // The name is stored even after a failed compile, so that the release function can delete it.
    map.emplace(key, result);
    return result;
}

ProgramOwner BuildProgram(const FixedFunctionProgramKey& key)
{
    FixedFunctionCaches& caches = GetCaches();
    const CompiledShader vertex = FindOrCompile(caches.vertexShaders, key, GL_VERTEX_SHADER, kGlslVertexShader,
                                                &GenerateFixedFunctionVertexShader);
    const CompiledShader fragment = FindOrCompile(caches.fragmentShaders, key, GL_FRAGMENT_SHADER,
                                                  kGlslFragmentShader, &GenerateFixedFunctionFragmentShader);
    // Linking is tried only with two good shaders. If it fails, the owner frees the record and the
    // key gets the empty result below, so the error is logged once per cached key.
    if (vertex.compiled && fragment.compiled)
    {
        ProgramOwner program = TAMSO_NEW_OWNED(FixedFunctionProgramGLES20, kMemShader)(vertex.shader, fragment.shader);
        if (program->GetGLProgram() != 0)
            return program;
    }
    ErrorString("Fixed function shader could not be built; draws with this state are skipped");
    return nullptr;
}
}

void FixedFunctionProgramKey::Reset()
{
    // The key's fields have no initial values, so a key must be reset before it is filled, or the
    // comparisons would read garbage.
    for (int i = 0; i < kMaxSupportedTextureUnits; ++i)
    {
        texColorCombiner[i] = texAlphaCombiner[i] = -1;
        texCube[i] = false;
        texGen[i] = 0;
    }
    texUnitCount = 0;
    lightTypes = 0;
    texMatrixBits = 0;
    lightCount = 0;
    fogMode = 0;
    alphaTest = 0;
    lightingEnabled = false;
    specularEnabled = true;
    onlyDirectionalLights = false;
    pointSize = false;
    constantColor = false;
    colorMaterialAmbientDiffuse = false;
    colorMaterialEmission = false;
}

bool FixedFunctionProgramKey::NeedsEyePosition() const
{
    // The flag is taken as given and not checked against lightTypes, so whoever fills the key must
    // keep the two in step.
    if (lightingEnabled && lightCount > 0 && !onlyDirectionalLights)
        return true;
    for (int i = 0; i < texUnitCount && i < kMaxSupportedTextureUnits; ++i)
    {
        if (texGen[i] == kTexGenCubeReflect)
            return true;
    }
    return false;
}

// Compares every field that either stage comparison uses. Otherwise two keys with different
// shaders could be given the same program.
bool FixedFunctionProgramKeyLess::operator()(const FixedFunctionProgramKey& a, const FixedFunctionProgramKey& b) const
{
    KeyOrder order;
    CompareLightingAndColor(order, a, b);
    CompareUnits(order, a, b, true);
    return order.Then(a.alphaTest, b.alphaTest).Then(a.pointSize, b.pointSize).Less();
}

// Leaves out the combiners and the alpha test, so states that differ only there share a vertex
// shader. A field that the vertex generator comes to depend on must be compared here, or the cache
// would return a shader made for another state.
bool FixedFunctionVertexKeyLess::operator()(const FixedFunctionProgramKey& a, const FixedFunctionProgramKey& b) const
{
    KeyOrder order;
    CompareLightingAndColor(order, a, b).Then(a.pointSize, b.pointSize);
    return CompareUnits(order, a, b, false).Less();
}

// Leaves out lighting, colour material and point size, so a lit and an unlit state can share a
// fragment shader. The same rule holds for fields its generator depends on.
bool FixedFunctionFragmentKeyLess::operator()(const FixedFunctionProgramKey& a, const FixedFunctionProgramKey& b) const
{
    KeyOrder order;
    order.Then(a.fogMode, b.fogMode);
    CompareUnits(order, a, b, true);
    return order.Then(a.alphaTest, b.alphaTest).Less();
}

FixedFunctionProgramGLES20* GetFixedFunctionProgram(const FixedFunctionProgramKey& key)
{
    ProgramMap& programs = GetCaches().programs;
    const auto found = programs.find(key);
    // A hit may hold a null program, which tells the caller that this state cannot be drawn.
    if (found != programs.end())
        return found->second.get();
    // The lookup above comes first because the arguments here are evaluated before the insertion,
    // which would build a program on each call. Map entries do not move, so the returned pointer
    // stays good until the caches are released.
    return programs.emplace(key, BuildProgram(key)).first->second.get();
}

void ReleaseFixedFunctionProgramCaches()
{
    if (s_Caches == nullptr)
        return;
    const GLES2Api& gl = GetGLES2Api();
    // The programs go before the shaders they link.
    s_Caches->programs.clear();
    // The map entries hold plain GL names, so destroying the maps alone would not delete the
    // shaders.
    for (auto& entry : s_Caches->vertexShaders)
        gl.DeleteShader(entry.second.shader);
    for (auto& entry : s_Caches->fragmentShaders)
        gl.DeleteShader(entry.second.shader);
    DestroyOwned(s_Caches);
}

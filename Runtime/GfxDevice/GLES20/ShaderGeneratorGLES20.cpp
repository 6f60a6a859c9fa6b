#include "Runtime/GfxDevice/GLES20/ShaderGeneratorGLES20.h"

#include <algorithm>
#include <initializer_list>

#include "Runtime/Geometry/TextureCombiner.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionProgramKey.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Appends pieces in order.
void Put(EngineString& text, std::initializer_list<const char*> pieces)
{
    for (const char* piece : pieces)
        text += piece;
}

EngineString Num(int value)
{
    return IntToString(value);
}

const char* MVP()
{
    return GetBuiltinPerDrawMatrixName(kPerDrawMVP);
}
const char* ModelView()
{
    return GetBuiltinPerDrawMatrixName(kPerDrawModelView);
}
const char* TextureMatrix(int unit)
{
    return GetBuiltinPerDrawMatrixName(kPerDrawTexture0 + unit);
}
const char* LightColor(int light)
{
    return GetBuiltinVectorParamName(kShaderVecLightColor0 + light);
}
const char* LightPosition(int light)
{
    return GetBuiltinVectorParamName(kShaderVecLightPosition0 + light);
}
const char* SpotDirection(int light)
{
    return GetBuiltinVectorParamName(kShaderVecSpotDirection0 + light);
}
const char* LightAtten(int light)
{
    return GetBuiltinVectorParamName(kShaderVecLightAtten0 + light);
}

const char* EmissionSource(const FixedFunctionProgramKey& key)
{
    return key.colorMaterialEmission ? "vertexColor" : "_glesFrontMaterial.emission";
}
const char* AmbientSource(const FixedFunctionProgramKey& key)
{
    return key.colorMaterialAmbientDiffuse ? "vertexColor" : "_glesFrontMaterial.ambient";
}
const char* DiffuseSource(const FixedFunctionProgramKey& key)
{
    return key.colorMaterialAmbientDiffuse ? "vertexColor" : "_glesFrontMaterial.diffuse";
}

void WriteDistanceBlock(EngineString& text)
{
    Put(text, {"{\n", "    vec3 dirToLight = direction(eyePosition, light.position);\n",
               "    float distSqr = dot(dirToLight, dirToLight);\n",
               "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"});
}

void WriteLightingDeclarations(EngineString& text, const FixedFunctionProgramKey& key)
{
    Put(text, {"struct LightModelParameters {\n", "    vec4 ambient;\n", "};\n"});
    Put(text, {"struct MaterialParameters {\n", "    vec4 emission;\n", "    vec4 ambient;\n", "    vec4 diffuse;\n",
               "    vec4 specular;\n", "    float shininess;\n", "};\n"});
    Put(text, {"uniform LightModelParameters _glesLightModel;\n", "uniform MaterialParameters _glesFrontMaterial;\n"});
    if (key.lightCount <= 0)
        return;
    Put(text, {"struct LightSourceParameters {\n", "    vec4 diffuse;\n", "    vec4 position;\n",
               "    vec3 spotDirection;\n", "    vec4 atten;\n", "};\n"});
    Put(text, {"uniform vec4 ", GetBuiltinVectorParamName(kShaderVecLightModelAmbient), ";\n"});
    for (int k = 0; k < FixedFunctionProgramKey::kMaxLights; ++k)
    {
        Put(text, {"uniform vec4 ", LightColor(k), ";\n", "uniform vec4 ", LightPosition(k), ";\n", "uniform vec4 ",
                   SpotDirection(k), ";\n", "uniform vec4 ", LightAtten(k), ";\n"});
    }
    Put(text, {"uniform mat3 _glesNormalMatrix;\n"});
    Put(text, {"\nvec3 direction (vec4 from, vec4 to)\n", "{\n",
               "    return (to.xyz * from.w - from.xyz * to.w);\n", "}\n"});
    Put(text, {"\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n",
               "{\n", "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n", "    vec3 color = NdotL * ",
               DiffuseSource(key), ".rgb * light.diffuse.rgb;\n"});
    if (key.specularEnabled)
    {
        Put(text, {"    if (NdotL > 0.0)\n", "    {\n", "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n",
                   "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n",
                   "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
                   "light.diffuse.rgb;\n",
                   "    }\n"});
    }
    Put(text, {"    return color;\n", "}\n"});
    Put(text, {"\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n", "{\n",
               "    vec3 dirToLight = light.position.xyz;\n",
               "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n", "}\n"});
    Put(text, {"\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n"});
    WriteDistanceBlock(text);
    Put(text, {"    dirToLight *= inversesqrt(distSqr);\n",
               "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n", "}\n"});
    Put(text, {"\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n"});
    WriteDistanceBlock(text);
    Put(text, {"    dirToLight *= inversesqrt(distSqr);\n", "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n",
               "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n", "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n",
               "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n",
               "}\n"});
}

void WriteTexCoord(EngineString& text, const FixedFunctionProgramKey& key, int i)
{
    const EngineString n = Num(i);
    if (key.texCube[i])
    {
        // Without a matrix the coordinate is the attribute itself: the matrix uniform is only
        // declared when the unit needs it.
        if (key.MatrixNeeded(i))
            Put(text, {"    v_texCoord", n.c_str(), " = ", "vec3(", TextureMatrix(i), " * _glesMultiTexCoord", n.c_str(), ");\n"});
        else
            Put(text, {"    v_texCoord", n.c_str(), " = ", "_glesMultiTexCoord", n.c_str(), ".xyz;\n"});
        if (key.texGen[i] == kTexGenCubeReflect)
        {
            Put(text, {"{\n", "    vec3 n = v_texCoord", n.c_str(), ".xyz;\n", "    v_texCoord", n.c_str(),
                       " = reflect(eyePosition.xyz * eyePosition.w, n);\n", "}\n"});
        }
    }
    else if (key.texGen[i] == kTexGenObject)
    {
        Put(text, {"    v_texGenObjCoord", n.c_str(), " = ", "(", TextureMatrix(i), " * _glesMultiTexCoord", n.c_str(),
                   ").xyzw;\n"});
    }
    else if (key.MatrixNeeded(i))
    {
        Put(text, {"    vec4 tmpTexCoord", n.c_str(), " = (", TextureMatrix(i), " * _glesMultiTexCoord", n.c_str(),
                   ").xyzw;\n", "    v_texCoord", n.c_str(), " = tmpTexCoord", n.c_str()});
        if (key.Projective(i))
            Put(text, {".xy / tmpTexCoord", n.c_str(), ".w;\n"});
        else
            Put(text, {".xy;\n"});
    }
    else
    {
        Put(text, {"    v_texCoord", n.c_str(), " = _glesMultiTexCoord", n.c_str(), ".xy;\n"});
    }
}

void WriteVertexFog(EngineString& text, int fogMode)
{
    const char* const premultiply = "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    switch (fogMode)
    {
    case 3:
        Put(text, {"    float _patchFog = _glesFogParams.x * gl_Position.z;\n", "    _patchFog = _patchFog * _patchFog;\n",
                   "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n", premultiply});
        break;
    case 2:
        Put(text, {"    float _patchFog = _glesFogParams.y * gl_Position.z;\n",
                   "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n", premultiply});
        break;
    case 1:
        Put(text, {"    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
                   "_glesFogVar.a = 1.0;\n",
                   premultiply});
        break;
    default:
        break;
    }
}

void WriteVertexLighting(EngineString& text, const FixedFunctionProgramKey& key)
{
    Put(text, {"    vec3 color        = ", EmissionSource(key), ".rgb + ", AmbientSource(key),
               ".rgb * _glesLightModel.ambient.rgb;\n"});
    if (key.lightCount > 0)
    {
        Put(text, {"    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n"});
        const int lights = std::min<int>(key.lightCount, FixedFunctionProgramKey::kMaxLights);
        for (int k = 0; k < lights; ++k)
        {
            const EngineString n = Num(k);
            const char* light = n.c_str();
            Put(text, {"    LightSourceParameters light", light, ";\n"});
            Put(text, {"    light", light, ".diffuse = ", LightColor(k), ";\n"});
            Put(text, {"    light", light, ".position = ", LightPosition(k), ";\n"});
            Put(text, {"    light", light, ".spotDirection = ", SpotDirection(k), ".xyz;\n"});
            Put(text, {"    light", light, ".atten = ", LightAtten(k), ";\n"});
            switch (key.LightType(k))
            {
            case kLightSpot:
                Put(text, {"    color += computeSpotLight(light", light, ", eyePosition, eyeNormal, vertexColor);\n"});
                break;
            case kLightDirectional:
                Put(text, {"    color += computeDirLight(light", light, ", eyeNormal, vertexColor);\n"});
                break;
            default:
                Put(text, {"    color += computePointLight(light", light, ", eyePosition, eyeNormal, vertexColor);\n"});
                break;
            }
        }
    }
    Put(text, {"    float alpha = ", DiffuseSource(key), ".a;\n", "    v_color = vec4(color, alpha);\n"});
}

// The comparison that discards a fragment, the negation of the test's pass condition.
const char* DiscardComparison(int alphaTest)
{
    switch (alphaTest)
    {
    case 2: return ">=";
    case 3: return "!=";
    case 4: return ">";
    case 5: return "<=";
    case 6: return "==";
    case 7: return "<";
    default: return nullptr;
    }
}

bool HasAlphaTest(const FixedFunctionProgramKey& key)
{
    return key.alphaTest != 0 && key.alphaTest != 8;
}

const char* ModeSwizzle(int mode)
{
    return mode == kCombinerChannelsAll ? "" : mode == kCombinerChannelsColor ? ".rgb" : ".a";
}

const char* ModeType(int mode)
{
    return mode == kCombinerChannelsAll ? "vec4" : mode == kCombinerChannelsColor ? "vec3" : "float";
}
}

EngineString GenerateFixedFunctionVertexShader(const FixedFunctionProgramKey& key)
{
    EngineString text;
    const bool eyePosition = key.NeedsEyePosition();
    Put(text, {"uniform highp mat4 ", MVP(), ";\n"});
    if (eyePosition)
        Put(text, {"uniform highp mat4 ", ModelView(), ";\n"});
    Put(text, {"attribute highp vec4 _glesVertex;\n", "attribute mediump vec3 _glesNormal;\n"});
    Put(text, {key.constantColor ? "uniform lowp vec4 _glesFFColor;\n" : "attribute lowp vec4 _glesColor;\n"});
    Put(text, {"varying lowp vec4 v_color;\n"});
    if (key.fogMode > 0)
    {
        Put(text, {"uniform highp vec4 _glesFogParams;\n", "uniform lowp  vec4 _glesFogColor;\n",
                   "varying lowp  vec4 _glesFogColorPreMul;\n", "varying lowp  vec4 _glesFogVar;\n"});
    }
    for (int i = 0; i < key.texUnitCount; ++i)
    {
        const EngineString n = Num(i);
        Put(text, {"attribute ", key.MatrixNeeded(i) ? "highp" : "mediump", " vec4 _glesMultiTexCoord", n.c_str(), ";\n"});
        const char* varying = key.texCube[i]                  ? "varying highp vec3 v_texCoord"
                              : key.texGen[i] == kTexGenObject ? "varying highp vec4 v_texGenObjCoord"
                                                               : "varying mediump vec2 v_texCoord";
        Put(text, {varying, n.c_str(), ";\n"});
        if (key.MatrixNeeded(i))
            Put(text, {"uniform highp mat4 ", TextureMatrix(i), ";\n"});
    }
    if (key.lightingEnabled)
        WriteLightingDeclarations(text, key);

    Put(text, {"\nvoid main()\n", "{\n", "    gl_Position = ", MVP(), " * _glesVertex;\n"});
    if (key.pointSize)
        Put(text, {"    gl_PointSize = 1.0;\n"});
    Put(text, {key.constantColor ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n"});
    if (eyePosition)
        Put(text, {"    highp vec4 eyePosition  = ", ModelView(), " * _glesVertex;\n"});
    for (int i = 0; i < key.texUnitCount; ++i)
        WriteTexCoord(text, key, i);
    WriteVertexFog(text, key.fogMode);
    if (key.lightingEnabled)
        WriteVertexLighting(text, key);
    else
        Put(text, {"    v_color = vertexColor;\n"});
    Put(text, {"}\n"});
    return text;
}

EngineString GenerateFixedFunctionFragmentShader(const FixedFunctionProgramKey& key)
{
    EngineString text;
    Put(text, {"varying lowp vec4 v_color;\n"});
    if (HasAlphaTest(key))
        Put(text, {"uniform lowp float _glesAlphaTestReference;\n"});
    if (key.fogMode > 0)
        Put(text, {"varying lowp vec4 _glesFogColorPreMul;\n", "varying lowp vec4 _glesFogVar;\n"});
    for (int i = 0; i < key.texUnitCount; ++i)
    {
        const EngineString n = Num(i);
        if (key.texCube[i])
        {
            Put(text, {"varying highp vec3 v_texCoord", n.c_str(), ";\n", "uniform samplerCube u_sampler", n.c_str(), ";\n"});
        }
        else
        {
            Put(text, {key.texGen[i] == kTexGenObject ? "varying highp vec4 v_texGenObjCoord" : "varying mediump vec2 v_texCoord",
                       n.c_str(), ";\n", "uniform sampler2D u_sampler", n.c_str(), ";\n"});
        }
        Put(text, {"uniform lowp vec4 _glesTextureEnvColor", n.c_str(), ";\n"});
    }
    Put(text, {"\nvoid main()\n", "{\n", "    lowp vec4 color = v_color;\n"});
    for (int i = 0; i < key.texUnitCount; ++i)
    {
        if (!key.texCube[i] && key.texGen[i] == kTexGenObject)
        {
            const EngineString n = Num(i);
            Put(text, {"\thighp vec2 v_texCoord", n.c_str(), " = v_texGenObjCoord", n.c_str(), ".xy / v_texGenObjCoord",
                       n.c_str(), ".w;\n"});
        }
    }
    for (int i = 0; i < key.texUnitCount; ++i)
    {
        const EngineString n = Num(i);
        Put(text, {"    {\n        /* Combiner ", n.c_str(), " */\n"});
        Put(text, {"        lowp vec4 texture = ", key.texCube[i] ? "textureCube" : "texture2D", "(u_sampler", n.c_str(),
                   ", v_texCoord", n.c_str(), ");\n"});
        Put(text, {"        lowp vec4 prev = ", i == 0 ? "v_color" : "color", ";\n"});
        const uint32_t colorWord = static_cast<uint32_t>(key.texColorCombiner[i]);
        const uint32_t alphaWord = static_cast<uint32_t>(key.texAlphaCombiner[i]);
        if (colorWord == alphaWord)
        {
            WriteCombinerStatement(text, i, colorWord, kCombinerChannelsAll);
        }
        else
        {
            WriteCombinerStatement(text, i, colorWord, kCombinerChannelsColor);
            WriteCombinerStatement(text, i, alphaWord, kCombinerChannelsAlpha);
        }
        Put(text, {"    }\n"});
    }
    Put(text, {key.fogMode > 0 ? "    gl_FragColor = color * _glesFogVar + _glesFogColorPreMul;\n"
                               : "    gl_FragColor = color;\n"});
    if (key.alphaTest == 1)
        Put(text, {"        discard;\n"});
    else if (const char* comparison = DiscardComparison(key.alphaTest))
        Put(text, {"    if (color.a ", comparison, "_glesAlphaTestReference)\n", "        discard;\n"});
    Put(text, {"}\n"});
    return text;
}

void WriteCombinerStatement(EngineString& text, int unit, uint32_t combinerWord, int channelMode)
{
    uint32_t operation = 0, scale = 0;
    uint32_t sources[3], modifiers[3];
    DecodeTextureCombiner(combinerWord, operation, sources, modifiers, scale, false);
    int mode = channelMode;
    if (operation == kCombinerDot3 || operation == kCombinerDot3RGBA)
    {
        if (mode == kCombinerChannelsAlpha)
            return;
        mode = kCombinerChannelsAll;
    }
    const auto operand = [&](int index, int operandMode) {
        WriteCombinerOperand(text, unit, operandMode, modifiers[index], sources[index]);
    };
    const char* type = ModeType(mode);
    // "(a OP b)", and "(a * c OP b)".
    const auto binary = [&](const char* op) {
        text += "(";
        operand(0, mode);
        text += op;
        operand(1, mode);
        text += ")";
    };
    const auto multiplyThen = [&](const char* op) {
        text += "(";
        operand(0, mode);
        text += " * ";
        operand(2, mode);
        text += op;
        operand(1, mode);
        text += ")";
    };

    Put(text, {"        color", ModeSwizzle(mode), " = "});
    switch (operation)
    {
    case kCombinerReplace:
        operand(0, mode);
        break;
    case kCombinerModulate:
        operand(0, mode);
        text += " * ";
        operand(1, mode);
        break;
    case kCombinerAdd:
        binary(" + ");
        break;
    case kCombinerAddSigned:
        text += "(";
        operand(0, mode);
        text += " + ";
        operand(1, mode);
        Put(text, {" - ", type, "(0.5)", ")"});
        break;
    case kCombinerSubtract:
        binary(" - ");
        break;
    case kCombinerLerp:
        text += "mix(";
        operand(1, mode);
        text += ", ";
        operand(0, mode);
        text += ", ";
        operand(2, kCombinerChannelsAlpha);
        text += ")";
        break;
    case kCombinerDot3:
        Put(text, {"vec4", "(vec3(4.0 * dot("});
        operand(0, kCombinerChannelsColor);
        text += " - vec3(0.5), ";
        operand(1, kCombinerChannelsColor);
        text += " - vec3(0.5))), ";
        operand(0, kCombinerChannelsAlpha);
        text += ")";
        break;
    case kCombinerDot3RGBA:
        Put(text, {"vec4", "(4.0 * dot("});
        operand(0, kCombinerChannelsColor);
        text += " - vec3(0.5), ";
        operand(1, kCombinerChannelsColor);
        text += " - vec3(0.5)))";
        break;
    case kCombinerMultiplyAdd:
        multiplyThen(" + ");
        break;
    case kCombinerMultiplySubtract:
        multiplyThen(" - ");
        break;
    default:
        ErrorString(FormatString("Error: Unsupported combiner operation %d\n", static_cast<int>(operation)).c_str());
        Put(text, {type, "(1.0)"});
        break;
    }
    if (scale != 1)
        Put(text, {" * float(", Num(static_cast<int>(scale)).c_str(), ".0)"});
    text += ";\n";
}

void WriteCombinerOperand(EngineString& text, int unit, int channelMode, uint32_t modifier, uint32_t source)
{
    text += "(";
    if (modifier == kCombinerOperandOneMinusColor || modifier == kCombinerOperandOneMinusAlpha)
        text += "vec4(1.0) - ";
    switch (source)
    {
    case kCombinerSourcePrevious: text += "prev"; break;
    case kCombinerSourceTexture: text += "texture"; break;
    case kCombinerSourceConstant: Put(text, {"_glesTextureEnvColor", Num(unit).c_str()}); break;
    case kCombinerSourcePrimaryColor: text += "v_color"; break;
    default:
        PrintConsole("Error: Unsupported combiner source %d\n", static_cast<int>(source));
        text += "vec4(1.0)";
        break;
    }
    text += ")";
    if (modifier > kCombinerOperandOneMinusAlpha)
        return;
    const bool alpha = modifier == kCombinerOperandAlpha || modifier == kCombinerOperandOneMinusAlpha;
    if (alpha)
        text += channelMode == kCombinerChannelsAll ? ".aaaa" : channelMode == kCombinerChannelsColor ? ".aaa" : ".a";
    else
        text += channelMode == kCombinerChannelsAll ? ".rgba" : channelMode == kCombinerChannelsColor ? ".rgb" : ".a";
}

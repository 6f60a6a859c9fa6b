/* The ShaderScript grammar: an LALR(1) parser over the scanner's tokens that builds the parse
   tree of one shader. Render state is inherited down the blocks (shader, category, subshader,
   pass) through the scope stack of the parse context: every scope starts from a copy of the state
   around it and the commands in it change the copy. There is no error recovery: the first syntax
   error ends the parse. */

%define api.prefix {shaderscript}
%define api.header.include {"Runtime/Shaders/Parser/ShaderGrammar.h"}
%expect 0

%code requires {
#include <cstdint>

#include "Runtime/Shaders/Parser/ParserShader.h"
#include "Runtime/Shaders/Parser/ParserTreeBuilders.h"
#include "Runtime/Shaders/Parser/ShaderScanner.h"

// Four numbers of a vector literal.
struct ParserNumbers4
{
    float values[4];
};

// The common start of a property declaration: attributes, name and description.
struct ParserPropertyHead
{
    ShaderScript::ParserString name;
    ShaderScript::ParserString description;
    ShaderScript::ParserStringList attributes;
};

// Runs the grammar over the scanner's tokens: 0 when the text was one complete shader, 1 after a
// syntax error, 2 when the parser stack would outgrow its limit.
int ParseShaderTokens();
}

%code {
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderParseContext.h"
#include "Runtime/Shaders/Parser/ShaderRendererFilter.h"
#include "Runtime/Utilities/Word.h"

using namespace ShaderScript;

// The parser stack holds 200 entries at first and doubles up to 10000.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYMALLOC(size) MallocWithLabel(size, 16, kMemShader, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__)
#define YYFREE(ptr) FreeWithLabel(ptr, kMemShader)

namespace
{
int shaderscriptlex()
{
    const int token = NextShaderToken();
    shaderscriptlval.token = GetShaderTokenValue();
    return token;
}

void shaderscripterror(const char* message)
{
    ReportParseError(message);
}

ShaderParseContext& Context()
{
    return GetShaderParseContext();
}

ParserShaderState& State()
{
    return GetCurrentParserState();
}

// The values on the parser's stack are plain pointers (the stack is a union that cannot hold an
// owner): New makes one, Delete frees one that is used up or that a failed parse leaves on the
// stack, and a node that joins the tree is adopted by its owner there (ParserOwned).
template<class T, class... Arguments>
T* New(Arguments&&... arguments)
{
    return TAMSO_NEW(T, kMemShader)(std::forward<Arguments>(arguments)...);
}

template<class T>
void Delete(T* object)
{
    TAMSO_DELETE(object, kMemShader);
}

// Takes a string token's text and gives the token back to the string allocator.
ParserString TakeString(char* text)
{
    ParserString copy(text);
    ReleaseShaderTokenString(text);
    return copy;
}

// The name index of a bracketed name; the token is given back.
int TakePropertyName(char* text)
{
    FastPropertyName name;
    name.Init(text);
    ReleaseShaderTokenString(text);
    return name.index;
}

ParserString UpperCase(char* text)
{
    ParserString name = TakeString(text);
    for (char& c : name)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

// Numbers used as indices, counts and sizes, truncated toward zero and held to the 32-bit range.
int TruncateToInt(float number)
{
    if (!(number == number))
        return 0;
    if (number >= 2147483647.0f)
        return INT32_MAX;
    if (number <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int>(number);
}

ParserFloatValue Literal(int value)
{
    return ParserFloatValue::Literal(static_cast<float>(value));
}

uint32_t PackCombiner(int scale, int first, int operation, int second)
{
    return (static_cast<uint32_t>(scale) << 24) | (static_cast<uint32_t>(first) << 16) |
           (static_cast<uint32_t>(operation) << 8) | static_cast<uint32_t>(second);
}

ParserProgramKind ProgramKind(const ParserString& kind)
{
    if (kind == "vp")
        return kParserProgramVertex;
    if (kind == "fp")
        return kParserProgramFragment;
    if (kind == "gp")
        return kParserProgramGeometry;
    if (kind == "hp")
        return kParserProgramHull;
    if (kind == "dp")
        return kParserProgramDomain;
    return kParserProgramNone;
}

void AddError(const char* message)
{
    if (Context().errors != nullptr)
        Context().errors->AddShaderError(message, GetShaderScanLine(), false);
}

// A closed "Program" block goes into the slot of its kind, replacing an earlier one.
void StoreProgram(char* kindText, ParserProgram* program)
{
    const ParserString kind = TakeString(kindText);
    const ParserProgramKind slot = ProgramKind(kind);
    if (slot == kParserProgramNone)
    {
        AddError("Shader program had errors");
        Delete(program);
        return;
    }
    if (Context().programs[slot] != nullptr)
        AddError(FormatString("Shader program of type '%s' already exists", kind.c_str()).c_str());
    Context().programs[slot].reset(program);
}

ParserPass* ClosePass(ParserVector<ParserTexStage>* stages)
{
    ParserPass* const pass = New<ParserPass>(State());
    pass->stages = std::move(*stages);
    Delete(stages);
    for (int kind = 0; kind < kParserProgramKindCount; ++kind)
        pass->programs[kind] = std::move(Context().programs[kind]);
    PopParserState();
    return pass;
}

ParserSubShader* CloseSubShader(ParserVector<ParserOwned<ParserBasePass>>* passes)
{
    ParserSubShader* const subShader = New<ParserSubShader>();
    subShader->passes = std::move(*passes);
    Delete(passes);
    subShader->tags = State().tags;
    subShader->lod = State().lod;
    PopParserState();
    return subShader;
}

// Interns the key, then the value; a key repeated in one block keeps its last value.
void SetTag(ParserTagMap& tags, char* key, char* value)
{
    const ShaderTagID keyID = GetShaderTagID(key);
    tags[keyID] = GetShaderTagID(value);
    ReleaseShaderTokenString(value);
    ReleaseShaderTokenString(key);
}

void SetVector(float (&destination)[4], const ParserNumbers4& numbers)
{
    for (int i = 0; i < 4; ++i)
        destination[i] = numbers.values[i];
}
}
}

%union {
    ShaderTokenValue token;
    ShaderScript::ParserFloatValue floatValue;
    ShaderScript::ParserVectorValue vectorValue;
    ParserNumbers4 numbers;
    bool flag;
    int integer;
    uint32_t combiner;
    ParserPropertyHead* propertyHead;
    ShaderScript::ParserPropertyList* properties;
    ShaderScript::ParserStringList* strings;
    ShaderScript::ParserTextureOptions* textureOptions;
    ShaderScript::ParserTagMap* tags;
    ShaderScript::ParserChannelBindings* bindings;
    ShaderScript::ParserBasePass* pass;
    ShaderScript::ParserGrabPass* grabPass;
    ShaderScript::ParserVector<ShaderScript::ParserOwned<ShaderScript::ParserBasePass>>* passes;
    ShaderScript::ParserTexStage* stage;
    ShaderScript::ParserVector<ShaderScript::ParserTexStage>* stages;
    ShaderScript::ParserSubShader* subShader;
    ShaderScript::ParserProgram* program;
    ShaderScript::ParserSubProgram* subProgram;
}

/* Keyword tokens, in the scanner's declaration order. */
%token SHADER PASS USEPASS GRABPASS MATRIX ZTEST ALPHATEST CULL BLEND BLENDOP COLORMASK
%token SEPARATESPECULAR COMBINE ONE LERP DOT3 DOT3RGBA SETTEXTURE SUBSHADER TEXGEN LIGHTMAPMODE
%token COLOR CONSTANTCOLOR LIGHTING ALPHATOMASK MATERIAL AMBIENT DIFFUSE SPECULAR EMISSION SHININESS
%token PROPERTIES FLOAT RANGE VECTOR COLORMATERIAL ZWRITE QUAD DOUBLE BINDCHANNELS BIND TAGS FOG
%token OFFSET NAME KEYWORDS PROGRAM CATEGORY FALLBACK DEPENDENCY LOD SUBPROGRAM CUSTOMEDITOR
%token CONSTBUFFER BINDCB SETBUFFER VECTORINT SCALARINT VECTORBOOL SCALARBOOL DENSITY MODE ON OFF
%token STENCIL REF READMASK WRITEMASK COMP STENCILPASS FAIL ZFAIL COMPFRONT PASSFRONT FAILFRONT
%token ZFAILFRONT COMPBACK PASSBACK FAILBACK ZFAILBACK
/* Value-carrying tokens. */
%token <token> IDENTIFIER STRING BRACKETNAME NUMBER CULLMODE BLENDFACTOR BLENDOPVALUE COMPAREFUNC
%token <token> TEXGENMODE COLORMASKVALUE CHANNEL FOGMODE COMBINERSOURCE TEXDIMENSION
%token <token> COLORMATERIALMODE STENCILOPVALUE

%type <floatValue> floatValue blendValue blendOpValue maskValue compareValue stencilOpValue cullValue switchValue
%type <vectorValue> colorValue
%type <numbers> vectorLiteral
%type <flag> onOff
%type <integer> source scale operator
%type <combiner> combiner
%type <propertyHead> propertyHead
%type <properties> properties propertyDecls
%type <strings> attributes keywordStrings
%type <textureOptions> textureOptions
%type <tags> tagEntries
%type <bindings> binds
%type <pass> pass
%type <grabPass> grabItems
%type <passes> subShaderPasses
%type <stage> textureStage textureStageBlock
%type <stages> stages
%type <subShader> subShader
%type <program> subPrograms
%type <subProgram> subProgram subProgramItems

/* What a failed parse leaves on the stack is released here. */
%destructor { ReleaseShaderTokenString($$.string); } IDENTIFIER STRING BRACKETNAME
%destructor { Delete($$); } <propertyHead> <properties> <strings> <textureOptions> <tags> <bindings>
%destructor { Delete($$); } <pass> <grabPass> <stage> <stages> <subShader> <program> <subProgram> <passes>

%start shader

%%

/* Shader level */

shader
    : SHADER STRING
        {
            Context().shader->name = TakeString($2.string);
            $2.string = nullptr;
            Context().shaderName = Context().shader->name;
        }
      '{' properties
        {
            if ($5 != nullptr)
            {
                Context().shader->properties = std::move(*$5);
                Delete($5);
                $5 = nullptr;
            }
        }
      bodies '}'
    ;

properties
    : %empty { $$ = nullptr; }
    | PROPERTIES '{' propertyDecls '}' { $$ = $3; }
    ;

bodies
    : %empty
    | bodies body
    ;

body
    : category
    | subShader { Context().shader->subShaders.emplace_back($1); }
    | fallback
    | CUSTOMEDITOR STRING { Context().shader->customEditor = TakeString($2.string); }
    ;

category
    : CATEGORY '{' { PushParserState(); } stateCommands bodies '}' { PopParserState(); }
    ;

subShader
    : SUBSHADER '{' { PushParserState(); } subShaderPasses '}' { $$ = CloseSubShader($4); }
    ;

subShaderPasses
    : stateCommands pass { $$ = New<ParserVector<ParserOwned<ParserBasePass>>>(); $$->emplace_back($2); }
    | subShaderPasses stateCommands pass { $$ = $1; $$->emplace_back($3); }
    ;

fallback
    : FALLBACK STRING { Context().shader->fallbackName = TakeString($2.string); }
    | FALLBACK STRING ',' NUMBER { Context().shader->fallbackName = TakeString($2.string); }
    | FALLBACK OFF { Context().shader->fallbackOff = true; }
    | DEPENDENCY STRING '=' STRING
        {
            ParserString dependency = TakeString($2.string);
            ParserString shader = TakeString($4.string);
            Context().shader->dependencies.emplace_back(std::move(dependency), std::move(shader));
        }
    ;

/* Passes */

pass
    : PASS '{'
        {
            PushParserState();
            // A Program written outside a pass never reaches one: it is dropped here.
            ClearParserPrograms();
        }
      stateCommands stages '}' { $$ = ClosePass($5); }
    | GRABPASS '{' grabItems '}' { $$ = $3; }
    | USEPASS STRING
        {
            ParserUsePass* const usePass = New<ParserUsePass>();
            usePass->passName = TakeString($2.string);
            $$ = usePass;
        }
    ;

grabItems
    : %empty { $$ = New<ParserGrabPass>(); }
    | grabItems TAGS '{' tagEntries '}' { $$ = $1; MergeTags($$->tags, *$4); Delete($4); }
    | grabItems NAME STRING { $$ = $1; $$->name = UpperCase($3.string); }
    | grabItems STRING { $$ = $1; $$->textureName = TakeString($2.string); }
    ;

tagEntries
    : %empty { $$ = New<ParserTagMap>(); }
    | tagEntries IDENTIFIER '=' IDENTIFIER
        {
            $$ = $1;
            SetTag(*$$, $2.string, $4.string);
        }
    | tagEntries STRING '=' STRING
        {
            $$ = $1;
            SetTag(*$$, $2.string, $4.string);
        }
    ;

/* Properties */

propertyDecls
    : %empty { $$ = New<ParserPropertyList>(); }
    | propertyDecls propertyHead COLOR ')' '=' vectorLiteral
        {
            $$ = $1;
            float color[4];
            SetVector(color, $6);
            AddColorProperty(*$$, $2->name.c_str(), $2->description.c_str(), $2->attributes, color);
            Delete($2);
        }
    | propertyDecls propertyHead FLOAT ')' '=' vectorLiteral
        {
            $$ = $1;
            float vector[4];
            SetVector(vector, $6);
            AddVectorProperty(*$$, $2->name.c_str(), $2->description.c_str(), $2->attributes, vector);
            Delete($2);
        }
    | propertyDecls propertyHead VECTOR ')' '=' vectorLiteral
        {
            $$ = $1;
            float vector[4];
            SetVector(vector, $6);
            AddVectorProperty(*$$, $2->name.c_str(), $2->description.c_str(), $2->attributes, vector);
            Delete($2);
        }
    | propertyDecls propertyHead FLOAT ')' '=' NUMBER
        {
            $$ = $1;
            AddFloatProperty(*$$, $2->name.c_str(), $2->description.c_str(), $2->attributes, $6.number);
            Delete($2);
        }
    | propertyDecls propertyHead RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
        {
            $$ = $1;
            AddRangeProperty(*$$, $2->name.c_str(), $2->description.c_str(), $2->attributes, $11.number, $5.number,
                             $7.number);
            Delete($2);
        }
    | propertyDecls propertyHead TEXDIMENSION ')' '=' STRING
        {
            $$ = $1;
            ParserTextureOptions options;
            options.defaultTexture = TakeString($6.string);
            options.dimension = $3.integer;
            AddTextureProperty(*$$, $2->name.c_str(), $2->description.c_str(), $2->attributes, options);
            Delete($2);
        }
    | propertyDecls propertyHead TEXDIMENSION ')' '=' STRING '{' textureOptions '}'
        {
            $$ = $1;
            $8->defaultTexture = TakeString($6.string);
            $8->dimension = $3.integer;
            AddTextureProperty(*$$, $2->name.c_str(), $2->description.c_str(), $2->attributes, *$8);
            Delete($8);
            Delete($2);
        }
    ;

propertyHead
    : attributes IDENTIFIER '(' STRING ','
        {
            $$ = New<ParserPropertyHead>();
            $$->attributes = std::move(*$1);
            Delete($1);
            $$->name = TakeString($2.string);
            $$->description = TakeString($4.string);
        }
    ;

attributes
    : %empty { $$ = New<ParserStringList>(); }
    | attributes BRACKETNAME { $$ = $1; $$->push_back(TakeString($2.string)); }
    ;

textureOptions
    : %empty { $$ = New<ParserTextureOptions>(); }
    | textureOptions TEXDIMENSION { $$ = $1; $$->dimension = $2.integer; }
    | textureOptions TEXGEN TEXGENMODE { $$ = $1; $$->texGenMode = $3.integer; }
    | textureOptions MATRIX BRACKETNAME { $$ = $1; $$->matrixName = TakeString($3.string); }
    | textureOptions LIGHTMAPMODE { $$ = $1; }
    ;

vectorLiteral
    : '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = ParserNumbers4{{$2.number, $4.number, $6.number, $8.number}}; }
    | '(' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = ParserNumbers4{{$2.number, $4.number, $6.number, 1.0f}}; }
    ;

/* State commands */

stateCommands
    : %empty
    | stateCommands stateCommand
    ;

stateCommand
    : LOD NUMBER { State().lod = TruncateToInt($2.number); }
    | NAME STRING { State().name = UpperCase($2.string); }
    | TAGS '{' tagEntries '}' { MergeTags(State().tags, *$3); Delete($3); }
    | BINDCHANNELS '{' binds '}' { MergeChannelBindings(State().channels, *$3); Delete($3); }
    | MATERIAL '{' materialCommands '}'
    | FOG '{' fogCommands '}'
    | COLOR colorValue { State().color = $2; }
    | LIGHTING onOff { State().lighting = $2; }
    | ALPHATOMASK switchValue { State().alphaToMask = $2; }
    | ZTEST compareValue { State().zTest = $2; }
    | ZTEST ON { State().zTest = Literal(kFuncLEqual); }
    | ZTEST OFF { State().zTest = Literal(kFuncDisabled); }
    | ZWRITE switchValue { State().zWrite = $2; }
    | COLORMATERIAL COLORMATERIALMODE { State().colorMaterial = $2.integer; }
    | COLORMASK maskValue { State().colorMask = $2; }
    | ALPHATEST compareValue floatValue { State().alphaTestFunc = $2; State().alphaTestRef = $3; }
    | ALPHATEST ON floatValue { State().alphaTestFunc = Literal(kFuncLEqual); State().alphaTestRef = $3; }
    | ALPHATEST OFF { State().alphaTestFunc = Literal(kFuncDisabled); }
    | CULL cullValue { State().cull = $2; }
    | CULL OFF { State().cull = Literal(kCullOff); }
    | BLEND blendValue blendValue ',' blendValue blendValue
        {
            State().srcBlend = $2;
            State().dstBlend = $3;
            State().srcBlendAlpha = $5;
            State().dstBlendAlpha = $6;
        }
    | BLEND blendValue blendValue
        {
            State().srcBlend = $2;
            State().dstBlend = $3;
            State().srcBlendAlpha = $2;
            State().dstBlendAlpha = $3;
        }
    | BLEND OFF
        {
            State().srcBlend = Literal(kBlendOne);
            State().dstBlend = Literal(kBlendZero);
            State().srcBlendAlpha = Literal(kBlendOne);
            State().dstBlendAlpha = Literal(kBlendZero);
        }
    | BLENDOP blendOpValue ',' blendOpValue { State().blendOp = $2; State().blendOpAlpha = $4; }
    | BLENDOP blendOpValue { State().blendOp = $2; State().blendOpAlpha = $2; }
    | STENCIL '{' stencilCommands '}'
    | SEPARATESPECULAR onOff { State().separateSpecular = $2; }
    | OFFSET floatValue ',' floatValue { State().offsetFactor = $2; State().offsetUnits = $4; }
    | PROGRAM STRING '{' subPrograms '}' { StoreProgram($2.string, $4); }
    ;

binds
    : BIND STRING ',' CHANNEL
        {
            $$ = New<ParserChannelBindings>();
            AddChannelBinding(*$$, GetShaderChannelFromName($2.string), $4.integer, true);
            ReleaseShaderTokenString($2.string);
        }
    | binds BIND STRING ',' CHANNEL
        {
            $$ = $1;
            AddChannelBinding(*$$, GetShaderChannelFromName($3.string), $5.integer, true);
            ReleaseShaderTokenString($3.string);
        }
    ;

materialCommands
    : %empty
    | materialCommands AMBIENT colorValue { State().ambient = $3; }
    | materialCommands DIFFUSE colorValue { State().diffuse = $3; }
    | materialCommands SPECULAR colorValue { State().specular = $3; }
    | materialCommands EMISSION colorValue { State().emission = $3; }
    | materialCommands SHININESS floatValue { State().shininess = $3; }
    ;

fogCommands
    : %empty
    | fogCommands COLOR colorValue { State().fogColor = $3; }
    | fogCommands MODE FOGMODE { State().fogMode = static_cast<FogMode>($3.integer); }
    | fogCommands DENSITY floatValue { State().fogDensity = $3; }
    | fogCommands RANGE floatValue ',' floatValue { State().fogStart = $3; State().fogEnd = $5; }
    ;

stencilCommands
    : %empty
    | stencilCommands REF floatValue { State().stencilRef = $3; }
    | stencilCommands READMASK floatValue { State().stencilReadMask = $3; }
    | stencilCommands WRITEMASK floatValue { State().stencilWriteMask = $3; }
    | stencilCommands COMP compareValue { State().stencilComp = $3; }
    | stencilCommands COMPFRONT compareValue { State().stencilCompFront = $3; }
    | stencilCommands COMPBACK compareValue { State().stencilCompBack = $3; }
    | stencilCommands STENCILPASS stencilOpValue { State().stencilPass = $3; }
    | stencilCommands FAIL stencilOpValue { State().stencilFail = $3; }
    | stencilCommands ZFAIL stencilOpValue { State().stencilZFail = $3; }
    | stencilCommands PASSFRONT stencilOpValue { State().stencilPassFront = $3; }
    | stencilCommands FAILFRONT stencilOpValue { State().stencilFailFront = $3; }
    | stencilCommands ZFAILFRONT stencilOpValue { State().stencilZFailFront = $3; }
    | stencilCommands PASSBACK stencilOpValue { State().stencilPassBack = $3; }
    | stencilCommands FAILBACK stencilOpValue { State().stencilFailBack = $3; }
    | stencilCommands ZFAILBACK stencilOpValue { State().stencilZFailBack = $3; }
    ;

/* Values */

floatValue
    : NUMBER { $$ = ParserFloatValue::Literal($1.number); }
    | BRACKETNAME { $$ = ParserFloatValue::Property(TakePropertyName($1.string)); }
    ;

blendValue
    : BRACKETNAME { $$ = ParserFloatValue::Property(TakePropertyName($1.string)); }
    | BLENDFACTOR { $$ = Literal($1.integer); }
    ;

blendOpValue
    : BRACKETNAME { $$ = ParserFloatValue::Property(TakePropertyName($1.string)); }
    | BLENDOPVALUE { $$ = Literal($1.integer); }
    ;

maskValue
    : BRACKETNAME { $$ = ParserFloatValue::Property(TakePropertyName($1.string)); }
    | COLORMASKVALUE { $$ = Literal($1.integer); }
    | OFF { $$ = Literal(0); }
    ;

compareValue
    : BRACKETNAME { $$ = ParserFloatValue::Property(TakePropertyName($1.string)); }
    | COMPAREFUNC { $$ = Literal($1.integer); }
    ;

stencilOpValue
    : BRACKETNAME { $$ = ParserFloatValue::Property(TakePropertyName($1.string)); }
    | STENCILOPVALUE { $$ = Literal($1.integer); }
    ;

cullValue
    : BRACKETNAME { $$ = ParserFloatValue::Property(TakePropertyName($1.string)); }
    | CULLMODE { $$ = Literal($1.integer); }
    ;

switchValue
    : BRACKETNAME { $$ = ParserFloatValue::Property(TakePropertyName($1.string)); }
    | ON { $$ = Literal(1); }
    | OFF { $$ = Literal(0); }
    ;

onOff
    : ON { $$ = true; }
    | OFF { $$ = false; }
    ;

colorValue
    : '(' floatValue ',' floatValue ',' floatValue ',' floatValue ')'
        { $$ = ParserVectorValue{{$2, $4, $6, $8}, -1}; }
    | '(' floatValue ',' floatValue ',' floatValue ')'
        { $$ = ParserVectorValue{{$2, $4, $6, ParserFloatValue::Literal(1.0f)}, -1}; }
    | BRACKETNAME { $$ = ParserVectorValue::WholeProperty(TakePropertyName($1.string)); }
    ;

/* Texture stages */

stages
    : %empty { $$ = New<ParserVector<ParserTexStage>>(); }
    | stages textureStage { $$ = $1; $$->push_back(*$2); Delete($2); }
    | stages textureStageBlock '}' { $$ = $1; $$->push_back(*$2); Delete($2); }
    ;

textureStage
    : SETTEXTURE BRACKETNAME { $$ = New<ParserTexStage>(); $$->texture = TakePropertyName($2.string); }
    ;

textureStageBlock
    : textureStage '{' { $$ = $1; }
    | textureStageBlock CONSTANTCOLOR colorValue { $$ = $1; $$->constantColor = $3; $$->hasConstantColor = true; }
    | textureStageBlock COMBINE combiner { $$ = $1; $$->colorCombiner = $3; $$->alphaCombiner = $3; }
    | textureStageBlock COMBINE combiner ',' combiner
        {
            $$ = $1;
            $$->colorCombiner = $3;
            $$->alphaCombiner = $5 | 0x00040004u;
        }
    | textureStageBlock MATRIX BRACKETNAME { $$ = $1; $$->matrix = TakePropertyName($3.string); }
    ;

combiner
    : source scale { $$ = PackCombiner($2, $1, kCombinerReplace, 0); }
    | source operator source scale { $$ = PackCombiner($4, $1, $2, $3); }
    | source '*' source scale { $$ = PackCombiner($4, $1, kCombinerModulate, $3); }
    | source '*' source '+' source scale { $$ = PackCombiner($6, $1, kCombinerMulAdd | $3, $5); }
    | source '*' source '+' '-' source scale { $$ = PackCombiner($7, $1, kCombinerMulAddSigned | $3, $6); }
    | source '*' source '-' source scale { $$ = PackCombiner($6, $1, kCombinerMulSubtract | $3, $5); }
    ;

source
    : COMBINERSOURCE { $$ = $1.integer; }
    | ONE '-' COMBINERSOURCE { $$ = $3.integer | kCombinerOneMinus; }
    ;

scale
    : %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD { $$ = 4; }
    ;

operator
    : '+' { $$ = kCombinerAdd; }
    | '+' '-' { $$ = kCombinerAddSigned; }
    | '-' { $$ = kCombinerSubtract; }
    | DOT3 { $$ = kCombinerDot3; }
    | DOT3RGBA { $$ = kCombinerDot3RGBA; }
    | LERP '(' COMBINERSOURCE ')' { $$ = kCombinerLerp | $3.integer; }
    ;

/* GPU programs */

subPrograms
    : %empty { $$ = New<ParserProgram>(); }
    | subPrograms subProgram
        {
            $$ = $1;
            if ($2 != nullptr)
                $$->subPrograms.emplace_back($2);
        }
    ;

subProgram
    : SUBPROGRAM STRING '{'
        {
            Context().skipSubProgram = IsSubProgramForOtherRenderer(Context().renderer, $2.string);
            ReleaseShaderTokenString($2.string);
            $2.string = nullptr;
        }
      subProgramItems '}'
        {
            $$ = $5;
            Context().skipSubProgram = false;
        }
    | SUBPROGRAM '{' subProgramItems '}' { $$ = $3; }
    ;

/* The items of a subprogram for another renderer are parsed without effect (no subprogram). */
subProgramItems
    : %empty { $$ = Context().skipSubProgram ? nullptr : New<ParserSubProgram>(); }
    | subProgramItems STRING
        {
            $$ = $1;
            if ($$ != nullptr)
                $$->source = $2.string;
            ReleaseShaderTokenString($2.string);
        }
    | subProgramItems BIND STRING CHANNEL
        {
            $$ = $1;
            if ($$ != nullptr)
                AddChannelBinding($$->channels, GetShaderChannelFromName($3.string), $4.integer, false);
            ReleaseShaderTokenString($3.string);
        }
    | subProgramItems FLOAT NUMBER BRACKETNAME
        {
            $$ = $1;
            if ($$ != nullptr)
                AddVectorParam(*$$, kParserParamFloat, TruncateToInt($3.number), 1, $4.string);
            ReleaseShaderTokenString($4.string);
        }
    | subProgramItems VECTOR NUMBER BRACKETNAME
        {
            $$ = $1;
            if ($$ != nullptr)
                AddVectorParam(*$$, kParserParamFloat, TruncateToInt($3.number), 4, $4.string);
            ReleaseShaderTokenString($4.string);
        }
    | subProgramItems VECTOR NUMBER BRACKETNAME NUMBER
        {
            $$ = $1;
            if ($$ != nullptr)
                AddVectorParam(*$$, kParserParamFloat, TruncateToInt($3.number), TruncateToInt($5.number), $4.string);
            ReleaseShaderTokenString($4.string);
        }
    | subProgramItems SCALARINT NUMBER BRACKETNAME
        {
            $$ = $1;
            if ($$ != nullptr)
                AddVectorParam(*$$, kParserParamInt, TruncateToInt($3.number), 1, $4.string);
            ReleaseShaderTokenString($4.string);
        }
    | subProgramItems VECTORINT NUMBER BRACKETNAME NUMBER
        {
            $$ = $1;
            if ($$ != nullptr)
                AddVectorParam(*$$, kParserParamInt, TruncateToInt($3.number), TruncateToInt($5.number), $4.string);
            ReleaseShaderTokenString($4.string);
        }
    | subProgramItems SCALARBOOL NUMBER BRACKETNAME
        {
            $$ = $1;
            if ($$ != nullptr)
                AddVectorParam(*$$, kParserParamBool, TruncateToInt($3.number), 1, $4.string);
            ReleaseShaderTokenString($4.string);
        }
    | subProgramItems VECTORBOOL NUMBER BRACKETNAME NUMBER
        {
            $$ = $1;
            if ($$ != nullptr)
                AddVectorParam(*$$, kParserParamBool, TruncateToInt($3.number), TruncateToInt($5.number), $4.string);
            ReleaseShaderTokenString($4.string);
        }
    | subProgramItems MATRIX NUMBER BRACKETNAME
        {
            $$ = $1;
            if ($$ != nullptr)
                AddMatrixParam(*$$, TruncateToInt($3.number), $4.string, 4);
            ReleaseShaderTokenString($4.string);
        }
    | subProgramItems MATRIX NUMBER BRACKETNAME NUMBER
        {
            $$ = $1;
            if ($$ != nullptr)
                AddMatrixParam(*$$, TruncateToInt($3.number), $4.string, TruncateToInt($5.number));
            ReleaseShaderTokenString($4.string);
        }
    | subProgramItems SETTEXTURE NUMBER BRACKETNAME TEXDIMENSION
        {
            $$ = $1;
            const int index = TruncateToInt($3.number);
            if ($$ != nullptr)
                AddTextureParam(*$$, index, $4.string, $5.integer, index);
            ReleaseShaderTokenString($4.string);
        }
    | subProgramItems SETTEXTURE NUMBER BRACKETNAME TEXDIMENSION NUMBER
        {
            $$ = $1;
            if ($$ != nullptr)
                AddTextureParam(*$$, TruncateToInt($3.number), $4.string, $5.integer, TruncateToInt($6.number));
            ReleaseShaderTokenString($4.string);
        }
    | subProgramItems SETTEXTURE BRACKETNAME TEXDIMENSION
        {
            $$ = $1;
            if ($$ != nullptr)
            {
                const int index = static_cast<int>($$->textureParams.size());
                AddTextureParam(*$$, index, $3.string, $4.integer, index);
            }
            ReleaseShaderTokenString($3.string);
        }
    | subProgramItems KEYWORDS '{' keywordStrings '}'
        {
            $$ = $1;
            if ($$ != nullptr)
                SetSubProgramKeywords(*$$, *$4);
            Delete($4);
        }
    | subProgramItems CONSTBUFFER STRING NUMBER
        {
            $$ = $1;
            if ($$ != nullptr)
                AddConstantBuffer(*$$, $3.string, TruncateToInt($4.number));
            ReleaseShaderTokenString($3.string);
        }
    | subProgramItems BINDCB STRING NUMBER
        {
            $$ = $1;
            if ($$ != nullptr)
                AddConstantBufferBinding(*$$, $3.string, TruncateToInt($4.number));
            ReleaseShaderTokenString($3.string);
        }
    | subProgramItems SETBUFFER NUMBER BRACKETNAME
        {
            $$ = $1;
            if ($$ != nullptr)
                AddBufferParam(*$$, TruncateToInt($3.number), $4.string);
            ReleaseShaderTokenString($4.string);
        }
    ;

keywordStrings
    : %empty { $$ = New<ParserStringList>(); }
    | keywordStrings STRING { $$ = $1; $$->push_back(TakeString($2.string)); }
    ;

%%

int ParseShaderTokens()
{
    return shaderscriptparse();
}

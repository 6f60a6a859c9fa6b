#pragma once

#include <deque>

#include "Runtime/Shaders/Parser/ParserProgram.h"

class BaseAllocator;
class ShaderErrors;

namespace ShaderScript
{
struct ParserShader;

typedef std::deque<ParserOwned<ParserShaderState>, stl_allocator<ParserOwned<ParserShaderState>, kMemShader>>
    ParserStateStack;

// The process-wide state of the one ShaderScript parse that runs at a time (scanner, parser and
// their driver share it; parses are serialised on the driver's thread). The driver sets the error
// list, the string allocator, the renderer, the shader and the initial state before it starts the
// scanner, and takes them down after the parse; the shader name outlives the parse. The context
// owns the scopes and the open pass's programs.
struct ShaderParseContext
{
    ShaderErrors* errors = nullptr;    // where the scanner and the parser report
    BaseAllocator* strings = nullptr;  // the token strings' allocator
    int renderer = 0;                  // the device's renderer code
    ParserShader* shader = nullptr;    // the tree under construction
    ParserStateStack states;           // the scope stack; the back is the current state
    ParserOwned<ParserProgram> programs[kParserProgramKindCount];  // the open pass's programs, by kind
    bool skipSubProgram = false;       // the open SubProgram is for another renderer
    ParserString shaderName;           // the name of the last parsed Shader statement
};

ShaderParseContext& GetShaderParseContext();

// The state on top of the scope stack.
ParserShaderState& GetCurrentParserState();
// Pushes a full copy of the top state (strings, channel table and tags included).
void PushParserState();
// Removes the top state and destroys it.
void PopParserState();
// Empties the program slots, destroying the programs they hold.
void ClearParserPrograms();
}

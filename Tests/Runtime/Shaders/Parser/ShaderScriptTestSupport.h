#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Shaders/Parser/ParseShaderText.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderGrammar.h"
#include "Runtime/Shaders/Parser/ShaderParseContext.h"
#include "Runtime/Shaders/Parser/ShaderScanner.h"

namespace ShaderScriptTest
{
// One token as the scanner gave it, with the scanner's state and line after it.
struct Token
{
    int code = 0;
    int integer = 0;
    float number = 0.0f;
    std::string text;
    ShaderScanState state = ShaderScanState::Main;
    int line = 1;
};

inline bool HasStringValue(int code)
{
    return code == IDENTIFIER || code == STRING || code == BRACKETNAME;
}

// "message@line" or "warning:message@line" for every record.
inline std::vector<std::string> ErrorMessages(const ShaderErrors& errors)
{
    std::vector<std::string> messages;
    for (const ShaderError& error : errors.GetErrors())
        messages.push_back((error.warning ? "warning:" : "") + std::string(error.message.c_str()) + "@" +
                           std::to_string(error.line));
    return messages;
}

// Scans texts with an error list and a string allocator in place, as the parse driver sets them.
class ScannerFixture : public testing::Test
{
protected:
    ScannerFixture() : m_Strings(0x8000, "ALLOC_TEMP_STRINGS")
    {
        ShaderScript::GetShaderParseContext().errors = &errors;
        ShaderScript::GetShaderParseContext().strings = &m_Strings;
    }
    ~ScannerFixture() override
    {
        EndShaderScan();
        ShaderScript::GetShaderParseContext().errors = nullptr;
        ShaderScript::GetShaderParseContext().strings = nullptr;
    }

    // Every token up to the end of the text; string values are given back as they are read.
    std::vector<Token> Scan(const std::string& text)
    {
        std::vector<Token> tokens;
        EXPECT_TRUE(BeginShaderScan(text.data(), text.size()));
        for (int code = NextShaderToken(); code != 0; code = NextShaderToken())
        {
            Token token;
            token.code = code;
            const ShaderTokenValue& value = GetShaderTokenValue();
            if (HasStringValue(code))
            {
                token.text = value.string;
                ReleaseShaderTokenString(value.string);
            }
            else if (code == NUMBER)
                token.number = value.number;
            else
                token.integer = value.integer;
            token.state = GetShaderScanState();
            token.line = GetShaderScanLine();
            tokens.push_back(token);
        }
        EXPECT_TRUE(m_Strings.IsEmpty());
        return tokens;
    }

    std::vector<int> Codes(const std::string& text)
    {
        std::vector<int> codes;
        for (const Token& token : Scan(text))
            codes.push_back(token.code);
        return codes;
    }

    std::vector<std::string> Messages() const { return ErrorMessages(errors); }

    ShaderErrors errors;

private:
    StackAllocator m_Strings;
};

// Parses texts through the parse driver, keeping the tree and the messages of the last parse.
class ParserFixture : public testing::Test
{
protected:
    static constexpr int kGLES2Renderer = 8;

    // The grammar's result code; the tree stays available until the next parse.
    int Parse(const std::string& text, int renderer = kGLES2Renderer)
    {
        m_Shader.reset();
        errors.Clear();
        ShaderScript::ShaderTextParse parse(text.data(), text.size(), renderer, errors);
        const int result = parse.Run();
        stringsReleased = parse.GetStringAllocator().GetAllocatedMemorySize() == 0;
        m_Shader = parse.ReleaseShader();
        return result;
    }

    // Parses a shader with one subshader holding the given text, expecting success.
    const ShaderScript::ParserSubShader& ParseSubShader(const std::string& body)
    {
        EXPECT_EQ(Parse("Shader \"Test\" { SubShader { " + body + " } }"), 0) << FirstMessage();
        EXPECT_EQ(Shader().subShaders.size(), 1u);
        return *Shader().subShaders.at(0);
    }

    // The one normal pass of a shader whose pass holds the given commands.
    const ShaderScript::ParserPass& ParsePass(const std::string& commands)
    {
        const ShaderScript::ParserSubShader& subShader = ParseSubShader("Pass { " + commands + " }");
        EXPECT_EQ(subShader.passes.size(), 1u);
        EXPECT_EQ(subShader.passes.at(0)->type, ShaderScript::kParserPassNormal);
        return static_cast<const ShaderScript::ParserPass&>(*subShader.passes.at(0));
    }

    const ShaderScript::ParserShader& Shader() const { return *m_Shader; }

    std::string FirstMessage() const
    {
        return errors.IsEmpty() ? std::string() : std::string(errors.GetErrors().begin()->message.c_str());
    }

    bool HasMessage(const std::string& message, int line) const
    {
        for (const ShaderError& error : errors.GetErrors())
        {
            if (message == error.message.c_str() && error.line == line)
                return true;
        }
        return false;
    }

    ShaderErrors errors;
    bool stringsReleased = false;

private:
    ShaderScript::ParserOwned<ShaderScript::ParserShader> m_Shader;
};
}

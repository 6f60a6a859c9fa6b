#pragma once

#include <string>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/ProgramTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

// Shader assets and materials over the GLES2 device on Mesa. Each test starts the shader layer
// (the error shader is built against the test's device) and ends by destroying every shader and
// material, the script mapper and the player settings it made, then the error shader (the
// shader layer itself is started once per process).
class ShaderAssetFixture : public MesaProgramTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A shader made at run time from the text, as materials make one.
    Shader& MakeShader(const std::string& text, const char* objectName = "");
    // An empty script mapper in its slot.
    ScriptMapper& MakeScriptMapper();
    // Player settings in their slot, rendering in the colour space (the device reports sRGB).
    void UseColorSpace(int colorSpace);
    // The colour drawn over the whole target by the material's first pass.
    Pixel DrawWith(Tamso::Material& material);

    static int Name(const char* name);
    // A text with one pass that paints a constant colour.
    static std::string SolidShader(const char* name, const char* colour, const std::string& extra = "");
};

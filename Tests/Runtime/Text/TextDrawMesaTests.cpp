/*
 * Draws the mesh of a text layout with a small GLES2 program and reads single pixels back, so that
 * quad positions, glyph texture and index data are checked together. The fixture builds the
 * program after the base class's set-up; Draw points GL at copies of the mesh's vertices, and
 * Centre and At turn layout positions into target pixels. The shader and At both rely on the same
 * pen position and target size, so the two mappings must change together.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <vector>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Support/MesaDeviceFixture.h"
#include "TextTestSupport.h"

namespace
{
constexpr int kTargetSize = 64;
constexpr float kPenX = 8.0F;
constexpr float kPenY = 44.0F;

GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Laid-out text drawn on a real context: the layout's pixel space placed at a pen position in a
// 64 x 64 target, each fragment the glyph texture's coverage as grey.
class TextDrawMesaTest : public MesaDeviceFixture
{
protected:
    TextDrawMesaTest() : MesaDeviceFixture(kTargetSize) {}

    void SetUp() override
    {
        MesaDeviceFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is tested here
        // before the GL calls below.
        if (HasFatalFailure())
            return;
        const char* vertex =
            "attribute vec3 position; attribute vec2 uv; uniform vec3 place; varying vec2 v_uv;\n"
            "void main() { v_uv = uv; vec2 p = position.xy + place.xy;\n"
            "  gl_Position = vec4(p.x / place.z * 2.0 - 1.0, 1.0 - p.y / place.z * 2.0, 0.0, 1.0); }\n";
        const char* fragment = "precision mediump float; uniform sampler2D tex; varying vec2 v_uv;\n"
                               "void main() { float a = texture2D(tex, v_uv).a; gl_FragColor = vec4(a, a, a, 1.0); }\n";
        m_Program = glCreateProgram();
        glAttachShader(m_Program, Compile(GL_VERTEX_SHADER, vertex));
        glAttachShader(m_Program, Compile(GL_FRAGMENT_SHADER, fragment));
        // Bound locations take effect at the next link, so both calls come before glLinkProgram; 0
        // and 3 are the slots that Draw fills.
        glBindAttribLocation(m_Program, 0, "position");
        glBindAttribLocation(m_Program, 3, "uv");
        glLinkProgram(m_Program);
        ClearTo(0.0F, 0.0F, 0.0F);
    }
    void TearDown() override
    {
        // The cached generators are dropped before the base class tears down, and before the
        // objects member, destroyed after TearDown, takes the fonts away.
        TextMeshGenerator::Flush();
        glDeleteProgram(m_Program);
        MesaDeviceFixture::TearDown();
    }

    void Draw(TextMeshGenerator& generator, const Font& font)
    {
        uint32_t glName = 0;
        ASSERT_TRUE(TextureIdMap::Find(font.GetTexture()->GetTextureID(), glName));
        device->UseGLProgramCached(m_Program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, glName);
        // Nearest sampling reads one texel's coverage unblended and needs no mip levels, which
        // GL's default minifying filter would.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glUniform1i(glGetUniformLocation(m_Program, "tex"), 0);
        glUniform3f(glGetUniformLocation(m_Program, "place"), kPenX, kPenY, static_cast<float>(kTargetSize));
        // The mesh's own vertex and index data, as the generator hands them to the device.
        const Mesh& mesh = *generator.GetMesh();
        std::vector<Vector3f> positions;
        std::vector<Vector2f> uvs;
        for (uint32_t i = 0; i < mesh.GetVertexCount(); ++i)
        {
            positions.push_back(mesh.GetVertexBegin()[i]);
            uvs.push_back(mesh.GetUvBegin(0)[i]);
        }
        // With no buffers bound, GLES2 reads the pointers below as client memory, so both vectors
        // must live until glDrawElements returns.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, positions.data());
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 0, uvs.data());
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(3);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.GetTotalIndexCount()), GL_UNSIGNED_SHORT,
                       mesh.GetIndexBufferData());
        glDisableVertexAttribArray(0);
        glDisableVertexAttribArray(3);
    }
    // The target's pixel under a point of layout space.
    Pixel At(float x, float y) const
    {
        // Layout y grows downwards while GL counts rows from the bottom, hence the flip: (0, -10)
        // becomes x 8 and y 34, which is row 63 - 34 = 29.
        return Read(static_cast<int>(x + kPenX), kTargetSize - 1 - static_cast<int>(y + kPenY));
    }
    // The centre of character i's quad in layout space.
    static Vector2f Centre(const TextMeshGenerator& generator, int character)
    {
        const Vector3f a = generator.GetMesh()->GetVertexBegin()[4 * character];
        const Vector3f b = generator.GetMesh()->GetVertexBegin()[4 * character + 2];
        return Vector2f((a.x + b.x) / 2.0F, (a.y + b.y) / 2.0F);
    }

    TextTest::Objects objects;

private:
    GLuint m_Program = 0;
};
}

TEST_F(TextDrawMesaTest, GlyphsOfALaidOutTextReachThePixels)
{
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 32);
    TextLayoutSettings settings;
    settings.fontID = font.GetInstanceID();
    TextMeshGenerator& generator = *TextMeshGenerator::Get(TextTest::Text(u"I-I"), settings);
    // Both I's share one glyph, so three characters leave two entries.
    ASSERT_TRUE(font.GetCharacterRects().size() == 2u);
    Draw(generator, font);

    // The stems of both letters and the bar between them, stored turned, are drawn white.
    for (const int character : {0, 1, 2})
    {
        const Vector2f centre = Centre(generator, character);
        EXPECT_GT(At(centre.x, centre.y).r, 200) << character;
    }
    const Vector2f stem = Centre(generator, 0);
    const Vector2f bar = Centre(generator, 1);
    // Black 6 pixels above and below the bar, and 16 below the stem's centre, shows that the quads
    // do not spill coverage past their glyphs.
    EXPECT_EQ(At(bar.x, bar.y - 6.0F).r, 0);
    EXPECT_EQ(At(bar.x, bar.y + 6.0F).r, 0);
    EXPECT_EQ(At(stem.x, stem.y + 16.0F).r, 0);
    // Read takes target coordinates directly; this corner pixel is away from the text and keeps
    // the clear colour.
    EXPECT_EQ(Read(kTargetSize - 2, 1).r, 0);
}

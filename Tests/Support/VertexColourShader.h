#pragma once

#include <string>

namespace TestSupport
{
// The text of a one-pass GLES shader of the name that draws the vertex colour, times texture unit 0
// (_MainTex) when textured, with lighting, culling, the depth test, depth writes and fog off.
inline std::string VertexColourShaderText(const std::string& name, bool textured)
{
    const std::string fragment = textured ? "texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR" : "xlv_COLOR";
    return "Shader \"" + name + R"(" {
Properties { _MainTex ("Texture", 2D) = "white" {} }
SubShader {
    Lighting Off Cull Off ZTest Always ZWrite Off Fog { Mode Off }
    Pass {
        Program "vp" {
            SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
    gl_FragColor = )" +
           fragment + R"(;
}
#endif
"
            }
        }
    }
}
})";
}
}

// Distant terrain trees: each quad is spread from its tree's base along the imposter camera's
// right and up by the offsets of its second texture coordinates, and textured from the tree's
// strip of the imposter texture; the strip's background is cut away.
Shader "Hidden/TerrainEngine/BillboardTree" {
Properties {
    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
}
SubShader {
    Tags { "Queue"="Transparent-100" "IgnoreProjector"="True" "RenderType"="TreeBillboard" }
    Cull Off
    Pass {
        Tags { "LightMode"="Always" }
        Program "vp" {
            SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_UV;
void main ()
{
    highp vec4 vertex = _glesVertex;
    vertex.xyz += _glesMultiTexCoord1.x * _TreeBillboardCameraRight.xyz;
    vertex.y += _glesMultiTexCoord1.y;
    gl_Position = glstate_matrix_mvp * vertex;
    xlv_UV = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
    xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_UV;
void main ()
{
    lowp vec4 texel = texture2D(_MainTex, xlv_UV);
    if (texel.a < 0.5)
        discard;
    gl_FragColor = vec4(texel.rgb * xlv_COLOR.rgb, 1.0);
}
#endif
"
            }
        }
    }
}
}

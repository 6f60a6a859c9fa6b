// Lit detail meshes of the terrain: lit softly from above by their normals, faded out toward the
// detail distance.
Shader "Hidden/TerrainEngine/Details/Vertexlit" {
Properties {
    _WavingTint ("Fade Color", Color) = (0.7, 0.6, 0.5, 0)
    _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
    _WaveAndDistance ("Wave and distance", Vector) = (12, 3.6, 1, 1)
    _Cutoff ("Cutoff", Float) = 0.5
}
SubShader {
    Tags { "Queue"="Geometry+200" "IgnoreProjector"="True" "RenderType"="Grass" }
    Cull Off
    Pass {
        Tags { "LightMode"="Always" }
        Program "vp" {
            SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_UV;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_UV = _glesMultiTexCoord0.xy;
    // A soft light from above: the side turned away keeps half its colour.
    lowp float light = 0.5 + 0.5 * clamp(normalize(_glesNormal).y, 0.0, 1.0);
    highp vec3 offset = _glesVertex.xyz - _CameraPosition.xyz;
    lowp float fade = clamp(2.0 * (_WaveAndDistance.w - dot(offset, offset)) * _CameraPosition.w, 0.0, 1.0);
    xlv_COLOR = vec4(_glesColor.rgb * light, fade);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_UV;
void main ()
{
    lowp vec4 texel = texture2D(_MainTex, xlv_UV);
    lowp float alpha = texel.a * xlv_COLOR.a;
    if (alpha < _Cutoff)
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

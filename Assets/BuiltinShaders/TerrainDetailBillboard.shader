// Billboard grass of the terrain's details: each quad is spread on the camera's right and up from its
// instance's foot, sways with the wave and fades out toward the detail distance.
Shader "Hidden/TerrainEngine/Details/BillboardWavingDoublePass" {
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
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesTANGENT;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraRight;
uniform highp vec4 _CameraUp;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
uniform highp vec4 _CameraPosition;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_UV;
// The grass sways by a sine of the wave time over its position, weighted by the vertex alpha
// (0 at the foot), and is tinted toward the waving tint as it bends.
highp vec4 Wave (highp vec4 vertex, lowp vec4 color)
{
    highp float phase = _WaveAndDistance.x + (vertex.x + vertex.z) * _WaveAndDistance.y;
    highp float sway = sin(phase) * _WaveAndDistance.z * color.a * 0.1;
    vertex.x += sway;
    vertex.z += sway * 0.5;
    return vertex;
}
lowp vec4 Fade (highp vec4 vertex, lowp vec4 color)
{
    highp vec3 offset = vertex.xyz - _CameraPosition.xyz;
    lowp float fade = clamp(2.0 * (_WaveAndDistance.w - dot(offset, offset)) * _CameraPosition.w, 0.0, 1.0);
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, abs(sin(_WaveAndDistance.x)) * color.a * _WavingTint.a);
    return vec4(color.rgb * tint, fade);
}
void main ()
{
    // Every corner of a quad sits at the instance's foot: the tangent spreads it on the camera's
    // right and up.
    highp vec4 vertex = _glesVertex;
    vertex.xyz += _glesTANGENT.x * _CameraRight.xyz + _glesTANGENT.y * _CameraUp.xyz;
    lowp vec4 color = vec4(_glesColor.rgb, _glesTANGENT.y > 0.0 ? 1.0 : 0.0);
    vertex = Wave(vertex, color);
    gl_Position = glstate_matrix_mvp * vertex;
    xlv_UV = _glesMultiTexCoord0.xy;
    xlv_COLOR = Fade(vertex, vec4(_glesColor.rgb, color.a));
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

// The halos: view-space fans in their vertex colour, shaped by the falloff texture and added to
// what is behind them.
Shader "Hidden/Internal-Halo" {
SubShader {
    Tags { "RenderType"="Overlay" }
    Pass {
        ZWrite Off
        Cull Off
        Fog { Mode Off }
        Blend One One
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
uniform sampler2D _HaloFalloff;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
    lowp float falloff = texture2D(_HaloFalloff, xlv_TEXCOORD0).a;
    gl_FragColor = vec4(xlv_COLOR.rgb * (xlv_COLOR.a * falloff), 0.0);
}
#endif
"
            }
        }
    }
}
}

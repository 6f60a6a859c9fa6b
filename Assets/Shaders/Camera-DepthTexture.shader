// The camera's depth texture: opaque objects drawn into a depth target, where only the depth
// buffer counts; the colour written is the encoded eye depth for targets without depth formats.
Shader "Hidden/Camera-DepthTexture" {
SubShader {
    Tags { "RenderType"="Opaque" }
    Pass {
        Fog { Mode Off }
        Program "vp" {
            SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _ProjectionParams;
varying highp float xlv_DEPTH;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_DEPTH = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying highp float xlv_DEPTH;
void main ()
{
    highp vec4 enc = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * clamp(xlv_DEPTH, 0.0, 0.999999));
    gl_FragColor = enc - enc.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
"
            }
        }
    }
}
}

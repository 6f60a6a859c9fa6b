// The camera's depth-and-normals texture from the pre-pass: the view-space normal of the normals
// texture in red and green (stereographic), the linear depth of the depth texture over the far
// plane in blue and alpha, eight bits each, as "Hidden/Camera-DepthNormalTexture" writes them.
Shader "Hidden/Internal-CombineDepthNormals" {
SubShader {
    Pass {
        ZWrite Off
        ZTest Always
        Cull Off
        Fog { Mode Off }
        Program "vp" {
            SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, xlv_TEXCOORD0).x + _ZBufferParams.y);
    highp vec3 n = normalize(texture2D(_CameraNormalsTexture, xlv_TEXCOORD0).xyz * 2.0 - 1.0);
    highp vec2 view = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(depth01, 0.0, 0.999999));
    depth.x -= depth.y / 255.0;
    gl_FragColor = vec4(view, depth);
}
#endif
"
            }
        }
    }
}
}

// The screen-space collection of a directional light's shadow map: each pixel's position comes
// back from the camera's depth texture along the far-plane ray in the normal, is taken into the
// shadow map by "_World2Shadow" and compared with the stored depth. Red holds the shadow
// attenuation (1 lit, 1 - strength shadowed).
Shader "Hidden/Internal-PrePassCollectShadows" {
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
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
    xlv_RAY = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main ()
{
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, xlv_TEXCOORD0).x + _ZBufferParams.y);
    highp vec4 worldPos = _CameraToWorld * vec4(xlv_RAY * depth01, 1.0);
    highp vec4 shadowCoord = _World2Shadow * worldPos;
    highp float stored = texture2D(_ShadowMapTexture, shadowCoord.xy).x;
    highp float shadow = stored < shadowCoord.z ? _LightShadowData.x : 1.0;
    gl_FragColor = vec4(shadow, 1.0, 1.0, 1.0);
}
#endif
"
            }
        }
    }
}
}

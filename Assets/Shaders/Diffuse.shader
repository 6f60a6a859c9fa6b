// A texture tinted by a colour, lit per vertex by the main directional light and the ambient light;
// the main light's shadow map darkens what its casters hide from it.
Shader "Diffuse" {
Properties {
    _Color ("Main Color", Color) = (1,1,1,1)
    _MainTex ("Base (RGB)", 2D) = "white" {}
}
SubShader {
    Tags { "RenderType"="Opaque" }
    LOD 200
    Pass {
        Name "FORWARD"
        Tags { "LightMode"="ForwardBase" }
        Program "vp" {
            SubProgram "gles " {
                Keywords { "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_LIGHT;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    highp vec3 worldNormal = normalize(mat3(_Object2World) * _glesNormal);
    lowp float diffuse = max(0.0, dot(worldNormal, normalize(_WorldSpaceLightPos0.xyz)));
    xlv_LIGHT = glstate_lightmodel_ambient.xyz * 2.0 + _LightColor0.xyz * (diffuse * 2.0);
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform sampler2D _MainTex;
varying mediump vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_LIGHT;
void main ()
{
    lowp vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    gl_FragColor = vec4(albedo.rgb * xlv_LIGHT, albedo.a);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 xlv_TEXCOORD0;
uniform highp mat4 _World2Shadow;
varying lowp vec3 xlv_AMBIENT;
varying lowp vec3 xlv_DIRECT;
varying highp vec4 xlv_SHADOW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    highp vec3 worldNormal = normalize(mat3(_Object2World) * _glesNormal);
    lowp float diffuse = max(0.0, dot(worldNormal, normalize(_WorldSpaceLightPos0.xyz)));
    xlv_AMBIENT = glstate_lightmodel_ambient.xyz * 2.0;
    xlv_DIRECT = _LightColor0.xyz * (diffuse * 2.0);
    xlv_SHADOW = _World2Shadow * (_Object2World * _glesVertex);
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform sampler2D _MainTex;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying mediump vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_AMBIENT;
varying lowp vec3 xlv_DIRECT;
varying highp vec4 xlv_SHADOW;
void main ()
{
    lowp vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    highp float depth = texture2D(_ShadowMapTexture, xlv_SHADOW.xy).r;
    lowp float lit = depth < xlv_SHADOW.z ? 0.0 : 1.0;
    lowp float attenuation = max(lit, _LightShadowData.x);
    gl_FragColor = vec4(albedo.rgb * (xlv_AMBIENT + xlv_DIRECT * attenuation), albedo.a);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_SCREEN" "SHADOWS_NATIVE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 xlv_TEXCOORD0;
uniform highp mat4 _World2Shadow;
varying lowp vec3 xlv_AMBIENT;
varying lowp vec3 xlv_DIRECT;
varying highp vec4 xlv_SHADOW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    highp vec3 worldNormal = normalize(mat3(_Object2World) * _glesNormal);
    lowp float diffuse = max(0.0, dot(worldNormal, normalize(_WorldSpaceLightPos0.xyz)));
    xlv_AMBIENT = glstate_lightmodel_ambient.xyz * 2.0;
    xlv_DIRECT = _LightColor0.xyz * (diffuse * 2.0);
    xlv_SHADOW = _World2Shadow * (_Object2World * _glesVertex);
}
#endif
#ifdef FRAGMENT
#extension GL_EXT_shadow_samplers : require
uniform lowp vec4 _Color;
uniform sampler2D _MainTex;
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _LightShadowData;
varying mediump vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_AMBIENT;
varying lowp vec3 xlv_DIRECT;
varying highp vec4 xlv_SHADOW;
void main ()
{
    lowp vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
    lowp float lit = shadow2DEXT(_ShadowMapTexture, xlv_SHADOW.xyz);
    lowp float attenuation = max(lit, _LightShadowData.x);
    gl_FragColor = vec4(albedo.rgb * (xlv_AMBIENT + xlv_DIRECT * attenuation), albedo.a);
}
#endif
"
            }
        }
    }
}
Fallback "VertexLit"
}

// A texture tinted by a colour, lit per vertex by the first vertex light and the ambient light.
Shader "VertexLit" {
Properties {
    _Color ("Main Color", Color) = (1,1,1,1)
    _MainTex ("Base (RGB)", 2D) = "white" {}
}
SubShader {
    Tags { "RenderType"="Opaque" }
    LOD 100
    Pass {
        Tags { "LightMode"="Vertex" }
        Program "vp" {
            SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 tamso_LightPosition0;
uniform lowp vec4 tamso_LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_LIGHT;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    highp vec3 viewNormal = normalize(mat3(glstate_matrix_modelview0) * _glesNormal);
    highp vec3 viewPosition = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 toLight = tamso_LightPosition0.xyz - viewPosition * tamso_LightPosition0.w;
    lowp float diffuse = max(0.0, dot(viewNormal, normalize(toLight)));
    xlv_LIGHT = glstate_lightmodel_ambient.xyz * 2.0 + tamso_LightColor0.xyz * diffuse;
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
        }
    }
    // Depth from the light for shadow maps; cube maps keep the distance to the light, packed in
    // the colour.
    Pass {
        Name "ShadowCaster"
        Tags { "LightMode"="ShadowCaster" }
        Fog { Mode Off }
        ZWrite On ZTest LEqual Cull Off
        Offset 1, 1
        Program "vp" {
            SubProgram "gles " {
                Keywords { "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 tamso_LightShadowBias;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    gl_Position.z += tamso_LightShadowBias.x * gl_Position.w;
}
#endif
#ifdef FRAGMENT
void main ()
{
    gl_FragColor = vec4(0.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 xlv_WORLDPOS;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
varying highp vec3 xlv_WORLDPOS;
void main ()
{
    highp float distance = clamp(length(xlv_WORLDPOS - _LightPositionRange.xyz) * _LightPositionRange.w, 0.0, 0.999);
    highp vec4 enc = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * distance);
    gl_FragColor = enc - enc.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
"
            }
        }
    }
}
}

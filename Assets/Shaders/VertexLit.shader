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
}
}

// The first pass of a terrain's near patches: up to four splat textures, each tiled by its own
// scale and offset, blended by the weights of the control texture's channels; lightmapped patches
// take the lightmap over the blend.
Shader "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass" {
Properties {
    _Control ("Control (RGBA)", 2D) = "red" {}
    _Splat3 ("Layer 3 (A)", 2D) = "white" {}
    _Splat2 ("Layer 2 (B)", 2D) = "white" {}
    _Splat1 ("Layer 1 (G)", 2D) = "white" {}
    _Splat0 ("Layer 0 (R)", 2D) = "white" {}
    _MainTex ("BaseMap (RGB)", 2D) = "white" {}
}
SubShader {
    Tags { "SplatCount"="4" "Queue"="Geometry-100" "RenderType"="Opaque" }
    Pass {
        Tags { "LightMode"="Always" }

        Program "vp" {
            SubProgram "gles " {
                Keywords { "LIGHTMAP_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _Control_ST;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform highp vec4 tamso_LightmapST;
varying highp vec2 xlv_CONTROL;
varying highp vec4 xlv_SPLAT01;
varying highp vec4 xlv_SPLAT23;
varying highp vec2 xlv_LIGHTMAP;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec2 uv = _glesMultiTexCoord0.xy;
    xlv_CONTROL = uv * _Control_ST.xy + _Control_ST.zw;
    xlv_SPLAT01 = vec4(uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
    xlv_SPLAT23 = vec4(uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
    xlv_LIGHTMAP = _glesMultiTexCoord1.xy * tamso_LightmapST.xy + tamso_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
varying highp vec2 xlv_CONTROL;
varying highp vec4 xlv_SPLAT01;
varying highp vec4 xlv_SPLAT23;
varying highp vec2 xlv_LIGHTMAP;
lowp vec3 splat ()
{
    lowp vec4 weights = texture2D(_Control, xlv_CONTROL);
    lowp vec3 color = weights.r * texture2D(_Splat0, xlv_SPLAT01.xy).rgb;
    color += weights.g * texture2D(_Splat1, xlv_SPLAT01.zw).rgb;
    color += weights.b * texture2D(_Splat2, xlv_SPLAT23.xy).rgb;
    color += weights.a * texture2D(_Splat3, xlv_SPLAT23.zw).rgb;
    return color;
}
void main ()
{
    gl_FragColor = vec4(splat (), 1.0);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "LIGHTMAP_ON" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _Control_ST;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
uniform highp vec4 tamso_LightmapST;
varying highp vec2 xlv_CONTROL;
varying highp vec4 xlv_SPLAT01;
varying highp vec4 xlv_SPLAT23;
varying highp vec2 xlv_LIGHTMAP;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec2 uv = _glesMultiTexCoord0.xy;
    xlv_CONTROL = uv * _Control_ST.xy + _Control_ST.zw;
    xlv_SPLAT01 = vec4(uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
    xlv_SPLAT23 = vec4(uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
    xlv_LIGHTMAP = _glesMultiTexCoord1.xy * tamso_LightmapST.xy + tamso_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
varying highp vec2 xlv_CONTROL;
varying highp vec4 xlv_SPLAT01;
varying highp vec4 xlv_SPLAT23;
varying highp vec2 xlv_LIGHTMAP;
lowp vec3 splat ()
{
    lowp vec4 weights = texture2D(_Control, xlv_CONTROL);
    lowp vec3 color = weights.r * texture2D(_Splat0, xlv_SPLAT01.xy).rgb;
    color += weights.g * texture2D(_Splat1, xlv_SPLAT01.zw).rgb;
    color += weights.b * texture2D(_Splat2, xlv_SPLAT23.xy).rgb;
    color += weights.a * texture2D(_Splat3, xlv_SPLAT23.zw).rgb;
    return color;
}
uniform sampler2D tamso_Lightmap;
void main ()
{
    gl_FragColor = vec4(splat () * (2.0 * texture2D(tamso_Lightmap, xlv_LIGHTMAP).rgb), 1.0);
}
#endif
"
            }
        }
    }
}
Dependency "AddPassShader" = "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"
Dependency "BaseMapShader" = "Diffuse"
}

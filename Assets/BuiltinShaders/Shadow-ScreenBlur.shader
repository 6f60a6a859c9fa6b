// Soft screen-space shadows: eight Poisson-disc taps around each pixel, each weighed by how near its depth
// lies to the pixel's.
Shader "Hidden/Shadow-ScreenBlur" {
Properties {
    _MainTex ("Collected shadows", 2D) = "white" {}
}
SubShader {
    Pass {
        ZTest Always Cull Off ZWrite Off Fog { Mode Off }
        Blend Off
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
uniform sampler2D _MainTex;
uniform highp vec4 tamso_ShadowBlurParams;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
varying highp vec2 xlv_TEXCOORD0;
// The collected texture keeps the shadow in r and the view depth in g and b.
highp float decodeDepth(highp vec4 texel)
{
    return texel.g + texel.b / 255.0;
}
void tap(highp vec2 uv, highp float depth, inout highp float sum, inout highp float weight)
{
    highp vec4 texel = texture2D(_MainTex, uv);
    highp float w = clamp(1.0 - abs(decodeDepth(texel) - depth) / (tamso_ShadowBlurParams.x + depth * tamso_ShadowBlurParams.y), 0.0, 1.0);
    sum += texel.r * w;
    weight += w;
}
void main ()
{
    highp vec4 center = texture2D(_MainTex, xlv_TEXCOORD0);
    highp float depth = decodeDepth(center);
    highp float sum = center.r;
    highp float weight = 1.0;
    tap(xlv_TEXCOORD0 + _BlurOffsets0.xy, depth, sum, weight);
    tap(xlv_TEXCOORD0 + _BlurOffsets1.xy, depth, sum, weight);
    tap(xlv_TEXCOORD0 + _BlurOffsets2.xy, depth, sum, weight);
    tap(xlv_TEXCOORD0 + _BlurOffsets3.xy, depth, sum, weight);
    tap(xlv_TEXCOORD0 + _BlurOffsets4.xy, depth, sum, weight);
    tap(xlv_TEXCOORD0 + _BlurOffsets5.xy, depth, sum, weight);
    tap(xlv_TEXCOORD0 + _BlurOffsets6.xy, depth, sum, weight);
    tap(xlv_TEXCOORD0 + _BlurOffsets7.xy, depth, sum, weight);
    gl_FragColor = vec4(sum / weight, center.gba);
}
#endif
"
            }
        }
    }
}
}

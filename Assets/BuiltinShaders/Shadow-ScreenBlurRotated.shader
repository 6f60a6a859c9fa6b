// Soft screen-space shadows: the eight Poisson-disc taps turned by a per-pixel angle, each weighed by how
// near its depth lies to the pixel's.
Shader "Hidden/Shadow-ScreenBlurRotated" {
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
    // A per-pixel turn of the disc breaks the taps' pattern into noise.
    highp float angle = fract(sin(dot(xlv_TEXCOORD0, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
    highp vec2 cs = vec2(cos(angle), sin(angle));
    tap(xlv_TEXCOORD0 + vec2(_BlurOffsets0.x * cs.x - _BlurOffsets0.y * cs.y, _BlurOffsets0.x * cs.y + _BlurOffsets0.y * cs.x), depth, sum, weight);
    tap(xlv_TEXCOORD0 + vec2(_BlurOffsets1.x * cs.x - _BlurOffsets1.y * cs.y, _BlurOffsets1.x * cs.y + _BlurOffsets1.y * cs.x), depth, sum, weight);
    tap(xlv_TEXCOORD0 + vec2(_BlurOffsets2.x * cs.x - _BlurOffsets2.y * cs.y, _BlurOffsets2.x * cs.y + _BlurOffsets2.y * cs.x), depth, sum, weight);
    tap(xlv_TEXCOORD0 + vec2(_BlurOffsets3.x * cs.x - _BlurOffsets3.y * cs.y, _BlurOffsets3.x * cs.y + _BlurOffsets3.y * cs.x), depth, sum, weight);
    tap(xlv_TEXCOORD0 + vec2(_BlurOffsets4.x * cs.x - _BlurOffsets4.y * cs.y, _BlurOffsets4.x * cs.y + _BlurOffsets4.y * cs.x), depth, sum, weight);
    tap(xlv_TEXCOORD0 + vec2(_BlurOffsets5.x * cs.x - _BlurOffsets5.y * cs.y, _BlurOffsets5.x * cs.y + _BlurOffsets5.y * cs.x), depth, sum, weight);
    tap(xlv_TEXCOORD0 + vec2(_BlurOffsets6.x * cs.x - _BlurOffsets6.y * cs.y, _BlurOffsets6.x * cs.y + _BlurOffsets6.y * cs.x), depth, sum, weight);
    tap(xlv_TEXCOORD0 + vec2(_BlurOffsets7.x * cs.x - _BlurOffsets7.y * cs.y, _BlurOffsets7.x * cs.y + _BlurOffsets7.y * cs.x), depth, sum, weight);
    gl_FragColor = vec4(sum / weight, center.gba);
}
#endif
"
            }
        }
    }
}
}

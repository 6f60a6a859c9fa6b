// The sprite kit tests' clip masks: depth only, no colour, drawn before the sprites so that the
// sprites behind them fail the depth test.
Shader "Tests/Depth Mask" {
SubShader {
    Tags { "Queue"="Geometry" }
    Lighting Off Cull Off ZWrite On ColorMask 0 Fog { Mode Off }
    Pass {
        Program "vp" {
            SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main ()
{
    gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
}
#endif
"
            }
        }
    }
}
}

// The vertices' colours times the tint, no lighting.
Shader "Test/VertexColor" {
Properties {
    _Color ("Tint", Color) = (1,1,1,1)
}
SubShader {
    Tags { "RenderType"="Opaque" }
    Pass {
        Cull Off
        Program "vp" {
            SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 xlv_COLOR;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
varying lowp vec4 xlv_COLOR;
void main ()
{
    gl_FragColor = xlv_COLOR * _Color;
}
#endif
"
            }
        }
    }
}
}

// A tree drawn in its flat colour over its mesh scaled by the tree instance; its imposters are
// drawn by its billboard shader.
Shader "Test/Tree Solid" {
Properties {
    _Color ("Main Color", Color) = (1, 1, 0, 1)
}
SubShader {
    Pass {
        Program "vp" {
            SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _Scale;
void main () { gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz * _Scale.xyz, 1.0); }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main () { gl_FragColor = _Color; }
#endif
"
            }
        }
    }
}
Dependency "BillboardShader" = "Test/Tree Solid Billboard"
}

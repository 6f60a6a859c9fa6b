Shader "Unlit/Color" {
Properties {
    _Color ("Color", Color) = (1, 0, 0, 1)
    [HideInInspector] _StencilRef ("Stencil Reference", Float) = 1
}

SubShader {
    Tags { "RenderType" = "Opaque" }
    LOD 100
    Pass {
        Stencil { Ref [_StencilRef] Comp Always Pass Replace }
        ZTest LEqual
        Program "vp" {
            SubProgram "gles " {
                Keywords { "FOG_OFF" }
                Bind "vertex" Vertex
                Matrix 0 [glstate_matrix_mvp]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() { gl_FragData[0] = _Color; }
#endif
"
            }
            SubProgram "glesdesktop " {
                "!!GLES"
            }
        }
        Program "fp" {
            SubProgram "gles " {
                Vector 0 [_Color]
                "!!GLES"
            }
        }
    }
}
Fallback "VertexLit"
}

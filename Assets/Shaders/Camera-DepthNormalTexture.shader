// The camera's depth-and-normals texture: the view-space normal in red and green (stereographic),
// the linear eye depth over the far plane in blue and alpha, eight bits each.
Shader "Hidden/Camera-DepthNormalTexture" {
SubShader {
    Tags { "RenderType"="Opaque" }
    Pass {
        Fog { Mode Off }
        Program "vp" {
            SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
varying highp vec4 xlv_NORMAL_DEPTH;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_NORMAL_DEPTH.xyz = normalize(mat3(glstate_matrix_invtrans_modelview0) * _glesNormal);
    xlv_NORMAL_DEPTH.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_NORMAL_DEPTH;
void main ()
{
    highp vec3 n = normalize(xlv_NORMAL_DEPTH.xyz);
    highp vec2 view = n.xy / (n.z + 1.0) / 1.7777 * 0.5 + 0.5;
    highp vec2 depth = fract(vec2(1.0, 255.0) * clamp(xlv_NORMAL_DEPTH.w, 0.0, 0.999999));
    depth.x -= depth.y / 255.0;
    gl_FragColor = vec4(view, depth);
}
#endif
"
            }
        }
    }
}
}

// The pre-pass lighting: one light's volume drawn over the pixels the stencil lets through. The
// position comes back from the camera's depth texture along the ray through the volume's vertex
// (or the quad's near-plane point), the normal and the specular power from the normals texture.
// Pass 0 (LDR) multiplies exp2(-light) into the light buffer, so that the final pass reads the
// sum of the lights as -log2 of it; pass 1 (HDR) adds the light. Red, green, blue: diffuse light;
// alpha: the specular term times the light's luminance. Shadowed directional lights read their
// screen-space shadow texture (red: attenuation), shadowed spot lights their depth map.
Shader "Hidden/Internal-PrePassLighting" {
SubShader {
    Pass {
        ZWrite Off
        Fog { Mode Off }
        Blend DstColor Zero
        Program "vp" {
            SubProgram "gles " {
                Keywords { "POINT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp vec3 toLight = _LightPos.xyz - worldPos;
    highp float x = dot(toLight, toLight) * _LightPos.w;
    highp float atten = clamp((1.0 - x) * 2.7778, 0.0, 1.0) / (1.0 + 25.0 * x);
    highp vec3 lightDir = normalize(toLight);
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = exp2(-light);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT_COOKIE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp vec3 toLight = _LightPos.xyz - worldPos;
    highp float x = dot(toLight, toLight) * _LightPos.w;
    highp float atten = clamp((1.0 - x) * 2.7778, 0.0, 1.0) / (1.0 + 25.0 * x);
    highp vec3 lightDir = normalize(toLight);
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = exp2(-light);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp vec3 toLight = _LightPos.xyz - worldPos;
    highp float x = dot(toLight, toLight) * _LightPos.w;
    highp vec4 cookieCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    highp float cone = texture2D(_LightTexture0, cookieCoord.xy / cookieCoord.w).w * step(0.0, dot(-toLight, _LightDir.xyz));
    highp float atten = cone * clamp((1.0 - x) * 2.7778, 0.0, 1.0) / (1.0 + 25.0 * x);
    highp vec3 lightDir = normalize(toLight);
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = exp2(-light);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp vec3 toLight = _LightPos.xyz - worldPos;
    highp float x = dot(toLight, toLight) * _LightPos.w;
    highp vec4 cookieCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    highp float cone = texture2D(_LightTexture0, cookieCoord.xy / cookieCoord.w).w * step(0.0, dot(-toLight, _LightDir.xyz));
    highp float atten = cone * clamp((1.0 - x) * 2.7778, 0.0, 1.0) / (1.0 + 25.0 * x);
    highp vec3 lightDir = normalize(toLight);
    highp vec4 shadowCoord = _World2Shadow * vec4(worldPos, 1.0);
    shadowCoord.xyz /= shadowCoord.w;
    highp float lit = texture2D(_ShadowMapTexture, shadowCoord.xy).r < shadowCoord.z ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = exp2(-light);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp float atten = 1.0;
    highp vec3 lightDir = -_LightDir.xyz;
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = exp2(-light);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
uniform sampler2D _ShadowMapTexture;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp float atten = 1.0;
    highp vec3 lightDir = -_LightDir.xyz;
    atten *= texture2D(_ShadowMapTexture, uv).r;
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = exp2(-light);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp vec4 cookieCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    highp float atten = texture2D(_LightTexture0, cookieCoord.xy).w;
    highp vec3 lightDir = -_LightDir.xyz;
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = exp2(-light);
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp vec4 cookieCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    highp float atten = texture2D(_LightTexture0, cookieCoord.xy).w;
    highp vec3 lightDir = -_LightDir.xyz;
    atten *= texture2D(_ShadowMapTexture, uv).r;
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = exp2(-light);
}
#endif
"
            }
        }
    }
    Pass {
        ZWrite Off
        Fog { Mode Off }
        Blend One One
        Program "vp" {
            SubProgram "gles " {
                Keywords { "POINT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp vec3 toLight = _LightPos.xyz - worldPos;
    highp float x = dot(toLight, toLight) * _LightPos.w;
    highp float atten = clamp((1.0 - x) * 2.7778, 0.0, 1.0) / (1.0 + 25.0 * x);
    highp vec3 lightDir = normalize(toLight);
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = light;
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "POINT_COOKIE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp vec3 toLight = _LightPos.xyz - worldPos;
    highp float x = dot(toLight, toLight) * _LightPos.w;
    highp float atten = clamp((1.0 - x) * 2.7778, 0.0, 1.0) / (1.0 + 25.0 * x);
    highp vec3 lightDir = normalize(toLight);
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = light;
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp vec3 toLight = _LightPos.xyz - worldPos;
    highp float x = dot(toLight, toLight) * _LightPos.w;
    highp vec4 cookieCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    highp float cone = texture2D(_LightTexture0, cookieCoord.xy / cookieCoord.w).w * step(0.0, dot(-toLight, _LightDir.xyz));
    highp float atten = cone * clamp((1.0 - x) * 2.7778, 0.0, 1.0) / (1.0 + 25.0 * x);
    highp vec3 lightDir = normalize(toLight);
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = light;
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp vec3 toLight = _LightPos.xyz - worldPos;
    highp float x = dot(toLight, toLight) * _LightPos.w;
    highp vec4 cookieCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    highp float cone = texture2D(_LightTexture0, cookieCoord.xy / cookieCoord.w).w * step(0.0, dot(-toLight, _LightDir.xyz));
    highp float atten = cone * clamp((1.0 - x) * 2.7778, 0.0, 1.0) / (1.0 + 25.0 * x);
    highp vec3 lightDir = normalize(toLight);
    highp vec4 shadowCoord = _World2Shadow * vec4(worldPos, 1.0);
    shadowCoord.xyz /= shadowCoord.w;
    highp float lit = texture2D(_ShadowMapTexture, shadowCoord.xy).r < shadowCoord.z ? 0.0 : 1.0;
    atten *= max(lit, _LightShadowData.x);
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = light;
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp float atten = 1.0;
    highp vec3 lightDir = -_LightDir.xyz;
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = light;
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
uniform sampler2D _ShadowMapTexture;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp float atten = 1.0;
    highp vec3 lightDir = -_LightDir.xyz;
    atten *= texture2D(_ShadowMapTexture, uv).r;
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = light;
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp vec4 cookieCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    highp float atten = texture2D(_LightTexture0, cookieCoord.xy).w;
    highp vec3 lightDir = -_LightDir.xyz;
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = light;
}
#endif
"
            }
            SubProgram "gles " {
                Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp float _LightAsQuad;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
void main ()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
    highp vec3 meshPoint = (glstate_matrix_modelview0 * _glesVertex).xyz;
    highp vec3 quadPoint = vec3(_glesNormal.xy, -_glesNormal.z);
    xlv_VIEW = mix(meshPoint, quadPoint, _LightAsQuad);
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_VIEW;
uniform highp mat4 _LightMatrix0;
uniform sampler2D _LightTexture0;
uniform sampler2D _ShadowMapTexture;
void main ()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    highp float depth01 = 1.0 / (_ZBufferParams.x * texture2D(_CameraDepthTexture, uv).x + _ZBufferParams.y);
    highp vec3 ray = xlv_VIEW * (_ProjectionParams.z / -xlv_VIEW.z);
    highp vec3 viewPos = ray * depth01;
    highp vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
    mediump vec4 encoded = texture2D(_CameraNormalsTexture, uv);
    highp vec3 viewNormal = encoded.xyz * 2.0 - 1.0;
    highp vec3 normal = normalize(mat3(_CameraToWorld) * vec3(viewNormal.xy, -viewNormal.z));
    highp vec4 cookieCoord = _LightMatrix0 * vec4(worldPos, 1.0);
    highp float atten = texture2D(_LightTexture0, cookieCoord.xy).w;
    highp vec3 lightDir = -_LightDir.xyz;
    atten *= texture2D(_ShadowMapTexture, uv).r;
    highp float diffuse = max(0.0, dot(lightDir, normal)) * atten;
    highp vec3 toEye = normalize(_WorldSpaceCameraPos.xyz - worldPos);
    highp float specular = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), encoded.w * 128.0) * atten;
    highp vec4 light = vec4(_LightColor.rgb * diffuse, specular * dot(_LightColor.rgb, vec3(0.22, 0.707, 0.071)));
    gl_FragColor = light;
}
#endif
"
            }
        }
    }
}
}

// Fixed-function white, fogged by the scene's fog.
Shader "Test/Solid" {
SubShader {
    Pass {
        Cull Off
        SetTexture [_Dummy] { constantColor (1,1,1,1) combine constant }
    }
}
}

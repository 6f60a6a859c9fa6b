Shader "Broken/Sideways" {
SubShader {
    Pass {
        Cull Sideways
    }
}
}

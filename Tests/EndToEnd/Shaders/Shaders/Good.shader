Shader "Good/Green" {
Properties {
    _Color ("Main Color", Color) = (0,1,0,1)
}
SubShader {
    Pass {
        SetTexture [_Dummy] { constantColor [_Color] combine constant }
    }
}
}

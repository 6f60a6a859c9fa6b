#line 10
#warning grab passes need a camera
Shader "Hidden/Refraction" {
Properties {
    _BumpAmt ("Distortion", Range (0,128)) = 10
    _BumpMap ("Normalmap", 2D) = "bump" { TexGen EyeLinear Matrix [_BumpMatrix] }
    _Offset ("Offset", Vector) = (0, 0, 0)
}
SubShader {
    Tags { "Queue" = "Transparent+10" }
    GrabPass { Name "BASE" Tags { "LightMode" = "Always" } }
    GrabPass { "_RefractionTex" }
    UsePass "VertexLit/BASE"
    Pass {
        Name "OVERLAY"
        Offset -1, -1
        BlendOp Add, Max
        Blend One One, Zero SrcAlpha
        ZTest [_ZTest] ZWrite [_ZWrite]
        Cull [_Cull]
        AlphaToMask On
        ColorMaterial AmbientAndDiffuse
        Color (1, [_Green], 0)
        Fog { Mode Exp2 Density 0.25 Range 1, 100 }
        SetTexture [_GrabTexture] { Matrix [_GrabMatrix] combine texture lerp(texture) previous }
        SetTexture [_BumpMap] { combine one - texture alpha + - previous, previous dot3 constant Quad }
    }
}
CustomEditor "RefractionEditor"
Dependency "BaseShader" = "VertexLit"
Fallback "Transparent/Diffuse", 1
}

Shader "Test/Basic" {
Properties {
    _Color ("Main Color", Color) = (1,0.5,0.5,1)
    _MainTex ("Base (RGB)", 2D) = "white" { TexGen SphereMap }
    _Cutoff ("Alpha cutoff", Range(0,1)) = 0.5
}
SubShader {
    Tags { "Queue" = "Transparent" }
    LOD 100
    Pass {
        Name "Base"
        ZWrite Off
        Blend SrcAlpha OneMinusSrcAlpha
        ColorMask RGB
        AlphaTest Greater [_Cutoff]
        Material { Diffuse [_Color] Ambient (1, 1, 1) }
        Lighting On
        SetTexture [_MainTex] { combine texture * primary Double, texture }
        SetTexture [_MainTex] { combine previous * constant + texture Quad }
    }
}
Fallback "VertexLit"
}

Shader "Blending" {
    SubShader {
        Pass { Blend SrcAlpha OneMinusSrcAlpha }
        Pass { Blend One One Blend Off }
        Pass { Blend DstColor Zero, SrcAlphaSaturate OneMinusConstantAlpha }
        Pass {
            ZTest Always ZWrite Off Cull Off AlphaToMask On SeparateSpecular True
            Offset -1, -2.5 ColorMaterial AmbientAndDiffuse Color (0.5, [_Alpha], 1)
        }
        Pass { ZTest True AlphaTest LEqual 0.25 Cull Back Lighting Off ZTest Off AlphaTest Off }
    }
}

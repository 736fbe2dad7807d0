Shader "Combiners" {
    SubShader {
        Pass {
            SetTexture [_A] { combine texture * primary }
            SetTexture [_B] { combine texture * primary Double, texture }
            SetTexture [_C] { combine previous * constant + texture Quad ConstantColor (1, 0.5, 0, [_Alpha]) }
            SetTexture [_D] { combine one - texture }
            SetTexture [_E] { combine texture + previous, texture +- previous }
            SetTexture [_F] { combine texture - previous Double, previous Dot3 constant }
            SetTexture [_G] { combine previous Dot3RGBA texture Quad }
            SetTexture [_H] { combine texture Lerp(previous alpha) previous, previous lerp(constant) one - primary }
            SetTexture [_I] { combine texture * primary +- previous, texture * primary - previous alpha }
            SetTexture [_J] { Matrix [_Rotation] constantColor [_Tint] combine constant alpha }
            SetTexture [_K]
        }
    }
}

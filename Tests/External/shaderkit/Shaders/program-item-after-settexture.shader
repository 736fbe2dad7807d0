Shader "LateFloat" {
    SubShader {
        Pass {
            Program "fp" {
                SubProgram {
                    SetTexture [_MainTex] 2D
                    Float 0 [_X]
                }
            }
        }
    }
}

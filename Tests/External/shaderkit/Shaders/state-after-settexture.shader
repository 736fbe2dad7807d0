Shader "StageThenState" {
    SubShader {
        Pass { SetTexture [_MainTex] Lighting On }
    }
}

Shader "LateState" {
    SubShader {
        Pass { }
        ZWrite Off
    }
}

Shader "NoPass" {
    SubShader { }
}

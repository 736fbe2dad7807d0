Shader "Unterminated" {
#warning
    SubShader { Pass { } }
}

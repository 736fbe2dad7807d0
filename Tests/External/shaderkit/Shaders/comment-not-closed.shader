Shader "OpenComment" {
    SubShader { Pass { } }
/* comment /* nested */ never closed
}

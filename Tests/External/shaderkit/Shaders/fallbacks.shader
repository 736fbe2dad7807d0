Shader "Fallbacks" {
    SubShader { Pass { } }
    Fallback "First"
    Fallback "Second", 2
    Dependency "BaseMapShader" = "Diffuse"
    Fallback Off
}

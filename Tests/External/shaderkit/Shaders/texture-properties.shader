Shader "TextureProperties" {
    Properties {
        _MainTex ("Base", 2D) = "white"
        _Cube ("Reflection", Cube) = "" { TexGen CubeReflect }
        _Detail ("Detail", Rect) = "gray" { 3D Matrix [_DetailMatrix] LightmapMode }
        _Any ("Any", Any) = "black" {}
        _Color ("Main Color", Color) = (1,0.5,0.25)
        _Tint ("Tint", Float) = (1,2,3,4)
        _Direction ("Direction", Vector) = (0,1,0,0)
        _Shininess ("Shininess", Float) = 0.7
        _Fade ("Fade", Range(0.01, 3)) = 1
    }
    SubShader { Pass { } }
}

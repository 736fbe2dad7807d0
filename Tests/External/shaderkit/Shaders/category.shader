Shader "Category" {
    Category {
        ZWrite Off
        Tags { "Queue" = "Overlay" }
        Category {
            Cull Front
            SubShader { Pass { } }
        }
        SubShader { LOD 200 Pass { } }
        Fallback "Inner"
    }
    SubShader { Pass { } }
}

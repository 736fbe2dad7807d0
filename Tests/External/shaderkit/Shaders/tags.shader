Shader "Tags" {
    SubShader {
        Tags { "Queue" = "Geometry" "RenderType" = "Opaque" "RenderType" = "Transparent" }
        Pass {
            Tags { "QUEUE" = "Transparent" LightMode = Vertex }
        }
        Tags { Queue = Background IgnoreProjector = Yes }
        Pass { }
    }
}

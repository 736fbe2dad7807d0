Shader "SpecialPasses" {
    SubShader {
        Name "outer"
        GrabPass { Name "grab" Tags { "LightMode" = "Always" } Name "Final" Tags { "LightMode" = "Vertex" "Queue" = "Overlay" } }
        UsePass "Diffuse/BASE"
        Pass { Name "Mine" }
    }
}

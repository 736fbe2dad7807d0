Shader "Programs" {
    SubShader {
        Pass {
            Program "vp" {
                SubProgram "opengl " {
                    Keywords { "SPOT" "SHADOWS_SCREEN" "SPOT" }
                    Bind "vertex" Vertex
                    Bind "normal" Normal
                    Float 2.9 [_X]
                    Vector 3 [_MainTex_ST]
                    Matrix 0 [_Object2World] 3
                    Matrix 4 [_Custom]
                    ConstBuffer "Globals" 64
                    Vector 1 [_InBuffer]
                    BindCB "Globals" 0
                    "!!ARBvp1.0 first"
                    "!!ARBvp1.0 second"
                    SetTexture 1 [_MainTex] 2D
                    SetTexture [_Bump] 2D
                    "!!ARBvp1.0 last"
                }
                SubProgram "gles " {
                    Keywords { "LIGHTMAP_ON" }
                    Keywords { "DIRECTIONAL" }
                    "!!GLES"
                }
                SubProgram { "!!GLSL" }
            }
            Program "fp" { SubProgram "d3d9 " { "ps_2_0" } }
            Program "fp" { }
            Program "VP" { SubProgram { "x" } }
        }
    }
}

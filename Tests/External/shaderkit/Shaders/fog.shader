Shader "Fog" {
    SubShader {
        Pass { Fog { Mode Off } }
        Pass { Fog { Mode Global } }
        Pass { Fog { Mode Exp2 Color (1, 0, 0, 1) Density 0.5 Range 1, [_FogEnd] } }
        Pass { Fog { Color [_FogColor] Mode Linear } Material { Shininess [_Shininess] Emission (0,0,0) Specular [_SpecColor] } }
    }
}

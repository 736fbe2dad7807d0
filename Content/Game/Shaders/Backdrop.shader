// Backdrops: the picture in its painted colours, opaque and unlit. The material's colour scales it twice over,
// so mid grey (0.5) shows the picture as painted and a flash toward white brightens it.
Shader "Backdrops/Unlit" {
    Properties {
        _MainTex ("Picture", 2D) = "white" {}
        _Color ("Tint", Color) = (0.5, 0.5, 0.5, 1)
    }
    SubShader {
        Pass {
            Lighting Off
            SetTexture [_MainTex] { constantColor [_Color] combine texture * constant Double }
        }
    }
}

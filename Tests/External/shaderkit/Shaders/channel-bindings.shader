Shader "Channels" {
    SubShader {
        Pass {
            BindChannels {
                Bind "vertex", vertex
                Bind "Normal", normal
                Bind "normal", TexCoord0
                Bind "texcoord1", TexCoord
                Bind "color", ATTR3
                Bind "foo", ATTR0
                Bind "foo", Vertex
                Bind "tangent", TexCoord7
            }
        }
    }
}

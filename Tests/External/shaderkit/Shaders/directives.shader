Shader "Directives" {
// a line comment with Pass inside
/* a block /* nested */ comment
   still inside */
#warning look here  
#LINE 100
    SubShader { Pass { } }
    SubShader {
        Pass { Name "two
lines" }
    }
#error this shader is broken
}

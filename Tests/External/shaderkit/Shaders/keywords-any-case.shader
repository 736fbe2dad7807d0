shader "AnyCase" {
    PROPERTIES { _c ("c", COLOR) = (1,1,1,1) }
    subshader { pass { zwrite OFF blend srcalpha ONEMINUSSRCALPHA colormask rgba } }
}

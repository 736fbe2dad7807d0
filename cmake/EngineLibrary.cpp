// The shared engine library (OXBEL_SHARED_ENGINE) is made of the engine's static libraries, taken whole; CMake wants
// a source of its own for it, and this is that source.

// The source of the target that owns the tests' shared precompiled header (test framework, mocks, JSON); the
// header is all it is compiled for.

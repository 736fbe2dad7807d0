#pragma once

// Whole-word search of `name` in GL_EXTENSIONS (queried once and kept): "GL_OES_foo" does not match
// "GL_OES_foobar". A name with a blank, an empty name, or a driver without the string answer false.
bool IsGLExtensionSupported(const char* name);
// Forgets the kept string; the next test queries GL again (a new context).
void ResetGLExtensionCache();

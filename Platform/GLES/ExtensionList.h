#pragma once

// Whether `name` is one of the blank-separated words of an extension list (GL's or EGL's): "GL_OES_foo" does not
// match "GL_OES_foobar". A null list holds nothing; an empty name, or one with a blank, is no extension's.
bool IsNameInExtensionList(const char* list, const char* name);

#pragma once

// Forward declarations of the runtime's handle types, so engine headers can pass them around without the
// runtime's own headers (those are included only by the .cpp files of Runtime/Mono and Runtime/Export).
typedef struct _MonoObject MonoObject;
typedef struct _MonoString MonoString;
typedef struct _MonoArray MonoArray;
typedef struct _MonoException MonoException;
typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoImage MonoImage;
typedef struct _MonoDomain MonoDomain;
typedef struct _MonoReflectionType MonoReflectionType;

/*
 * Only the class-implementation macro for EditorExtension, which declares no members.
 */
#include "Runtime/BaseClasses/EditorExtension.h"

OXBEL_IMPLEMENT_CLASS(EditorExtension)

/*
 * Registers every engine class at start-up, module by module: the class ID limit is set up first,
 * then the base classes, then the remaining groups in the fixed order below.
 */
#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/BaseClasses/BaseObject.h"

void RegisterAllClasses()
{
    InitClassIDLimit();
    RegisterBaseClassesClasses();
    RegisterGameCodeClasses();
    RegisterInputClasses();
    RegisterMiscClasses();
    RegisterGraphicsClasses();
    RegisterShadersClasses();
    RegisterCameraClasses();
    RegisterFiltersClasses();
    RegisterDynamicsClasses();
    RegisterAudioClasses();
    RegisterMonoClasses();
    RegisterAnimationClasses();
    RegisterNetworkClasses();
}

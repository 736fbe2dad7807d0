#pragma once

// Registers the callbacks of every engine class with the class registry. Called once at engine start-up,
// before InitializeClassRegistry; each area lists its own classes in Register<Area>Classes.
void RegisterAllClasses();

void RegisterBaseClassesClasses();
void RegisterGameCodeClasses();
void RegisterInputClasses();
void RegisterMiscClasses();
void RegisterGraphicsClasses();
void RegisterShadersClasses();
void RegisterCameraClasses();
void RegisterFiltersClasses();
void RegisterDynamicsClasses();
void RegisterAudioClasses();
void RegisterMonoClasses();
void RegisterAnimationClasses();
void RegisterNetworkClasses();

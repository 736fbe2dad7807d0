# The embedded CLI runtime: Debian's Mono with the Boehm collector (objects never move, which the engine's
# wrappers rely on). pkg-config's mono-2 links the SGen build, so only its headers are taken from it.
if(NOT TARGET Oxbel::MonoRuntime)
    pkg_check_modules(MONO_HEADERS REQUIRED mono-2)
    find_library(MONO_BOEHM_LIBRARY NAMES monoboehm-2.0 REQUIRED)
    add_library(Oxbel::MonoRuntime INTERFACE IMPORTED GLOBAL)
    target_include_directories(Oxbel::MonoRuntime INTERFACE ${MONO_HEADERS_INCLUDE_DIRS})
    target_link_libraries(Oxbel::MonoRuntime INTERFACE ${MONO_BOEHM_LIBRARY} m ${CMAKE_DL_LIBS} Threads::Threads)
endif()

# Build helpers shared by every folder of the project.

function(oxbel_setup_flags)
    add_compile_options(-Wall -Wextra)
    # GCC takes the sources of a unity batch for headers and warns of every class of a source that uses a type of
    # the source's anonymous namespace (a test fixture, a private implementation's member), as if the source were
    # included by several files. The tree without batches (bench) keeps the warning.
    if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
    if(OXBEL_SANITIZE)
        add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
        add_link_options(-fsanitize=address,undefined)
        # Every executable made from here on carries the sanitizers' run-time defaults.
        add_library(OxbelSanitizerDefaults INTERFACE)
        target_sources(OxbelSanitizerDefaults INTERFACE
                       "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp>")
        link_libraries(OxbelSanitizerDefaults)
    endif()
    if(OXBEL_FUZZ)
        if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
            message(FATAL_ERROR "OXBEL_FUZZ needs clang (configure with CC=clang CXX=clang++)")
        endif()
        # Coverage for libFuzzer in every library, so one tree serves the fuzz targets and the tests; without
        # libFuzzer linked the coverage hooks are the sanitizer runtime's empty defaults.
        add_compile_options(-fsanitize=fuzzer-no-link)
    endif()
    if(OXBEL_TSAN)
        add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
        add_link_options(-fsanitize=thread)
    endif()
endfunction()

# oxbel_area(NAME [SOURCES_DIR dir] [LIBS lib...] [AREAS area...]): one static library Oxbel<NAME> of every .cpp and
# .c file below SOURCES_DIR (default: the calling folder). Includes are written from the repository root. AREAS are
# the engine areas whose functions the area's code calls: a program that names this area in oxbel_link_areas() is
# linked with them too (and with theirs), so it names only the areas it calls itself.
function(oxbel_area name)
    cmake_parse_arguments(AREA "" "SOURCES_DIR" "LIBS;AREAS" ${ARGN})
    if(NOT AREA_SOURCES_DIR)
        set(AREA_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${AREA_SOURCES_DIR}/*.cpp ${AREA_SOURCES_DIR}/*.c)
    if(NOT sources)
        return()
    endif()
    add_library(Oxbel${name} STATIC ${sources})
    target_include_directories(Oxbel${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(Oxbel${name} PUBLIC Threads::Threads ${AREA_LIBS})
    set_property(TARGET Oxbel${name} PROPERTY OXBEL_AREAS ${AREA_AREAS})
    set_property(GLOBAL APPEND PROPERTY OXBEL_ALL_AREAS ${name})
endfunction()

function(oxbel_add_area_folder folder name)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
        add_subdirectory(${CMAKE_SOURCE_DIR}/${folder})
    else()
        oxbel_area(${name} SOURCES_DIR ${CMAKE_SOURCE_DIR}/${folder})
    endif()
endfunction()

function(oxbel_add_areas root)
    file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${root}/*)
    foreach(child ${children})
        if(IS_DIRECTORY ${child})
            get_filename_component(name ${child} NAME)
            oxbel_add_area_folder(${root}/${name} ${name})
        endif()
    endforeach()
endfunction()

# The library targets of the named engine areas (an area without sources has none).
function(oxbel_area_libraries out)
    set(libs)
    foreach(area ${ARGN})
        if(TARGET Oxbel${area})
            list(APPEND libs Oxbel${area})
        endif()
    endforeach()
    set(${out} ${libs} PARENT_SCOPE)
endfunction()

# The named areas and, repeatedly, the areas they declared (oxbel_area's AREAS).
function(oxbel_needed_areas out)
    set(needed)
    set(pending ${ARGN})
    while(pending)
        list(POP_FRONT pending area)
        if(area IN_LIST needed OR NOT TARGET Oxbel${area})
            continue()
        endif()
        list(APPEND needed ${area})
        get_target_property(more Oxbel${area} OXBEL_AREAS)
        if(more)
            list(APPEND pending ${more})
        endif()
    endwhile()
    set(${out} ${needed} PARENT_SCOPE)
endfunction()

# The engine's folders depend on one another in cycles (objects serialize, serialization makes objects,
# the player loop reaches every subsystem), so executables link every engine library as one group that the
# linker scans repeatedly; it takes only the objects the executable reaches. A hand-kept list of areas
# per executable breaks whenever an area gains a dependency, so only a program that must stay small (a fuzz
# target, a benchmark of one kit, whose start would slow with every library the engine loads) names the areas it
# calls: oxbel_link_areas(target [area...]); it gets the areas those declared too. The platform kits declare theirs;
# of the engine's own areas, which call one another in cycles, only Utilities and Threads do, so a program that
# reaches further into the engine names every area it reaches there, or none and links them all.
# With OXBEL_SHARED_ENGINE, a target that names no area links the shared engine library instead. In a unity build
# an area's batches reach into areas a program never names, so it is linked with every area (the linker still takes
# only the objects the program reaches), unless it keeps to its named areas with oxbel_link_named_areas(). Every area
# is known only once every folder was added (the tools add areas of their own after the shell), so a program gets
# its group at the end, from oxbel_link_area_users().
function(oxbel_link_areas target)
    if(NOT ARGN AND OXBEL_SHARED_ENGINE)
        target_link_libraries(${target} PRIVATE OxbelEngine)
        return()
    endif()
    if(NOT ARGN OR CMAKE_UNITY_BUILD)
        set_property(GLOBAL APPEND PROPERTY OXBEL_EVERY_AREA_USERS ${target})
        return()
    endif()
    oxbel_link_named_areas(${target} ${ARGN})
endfunction()

# oxbel_link_named_areas(target area...): links the named areas and those they declare, and nothing else, in every
# tree. A batch would bring in sources of its area that the program never reaches, and with them calls into areas it
# never names, so in a unity build these areas compile one source a run: a benchmark then links in the test
# command's tree exactly when it links in the bench tree, and an area that calls one it does not declare fails both.
function(oxbel_link_named_areas target)
    set_property(TARGET ${target} PROPERTY OXBEL_NAMED_AREAS ${ARGN})
    set_property(GLOBAL APPEND PROPERTY OXBEL_NAMED_AREA_USERS ${target})
endfunction()

# Links the programs that use every area with the group of all of them, and those that named areas with the group of
# the areas they need; called once every folder was added.
function(oxbel_link_area_users)
    get_property(users GLOBAL PROPERTY OXBEL_EVERY_AREA_USERS)
    get_property(areas GLOBAL PROPERTY OXBEL_ALL_AREAS)
    oxbel_area_libraries(libs ${areas})
    foreach(target ${users})
        target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${libs}>")
    endforeach()
    get_property(users GLOBAL PROPERTY OXBEL_NAMED_AREA_USERS)
    foreach(target ${users})
        get_target_property(named ${target} OXBEL_NAMED_AREAS)
        oxbel_needed_areas(needed ${named})
        oxbel_area_libraries(libs ${needed})
        if(libs)
            set_target_properties(${libs} PROPERTIES UNITY_BUILD OFF)
            target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${libs}>")
        endif()
    endforeach()
endfunction()

# With OXBEL_SHARED_ENGINE, every engine area goes whole into one shared library, OxbelEngine, linked once; the
# test trees' fifty-odd executables then link only their own code against it instead of each copying the engine
# (minutes of linking and gigabytes of disk in a sanitized tree). Called once every area exists.
function(oxbel_add_engine_library)
    if(NOT OXBEL_SHARED_ENGINE)
        return()
    endif()
    get_property(areas GLOBAL PROPERTY OXBEL_ALL_AREAS)
    oxbel_area_libraries(libs ${areas})
    # Only the libraries are position independent: the executables keep the compiler's defaults, which the tests'
    # precompiled headers must match.
    set_target_properties(${libs} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    add_library(OxbelEngine SHARED ${CMAKE_SOURCE_DIR}/cmake/EngineLibrary.cpp)
    target_link_libraries(OxbelEngine PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${libs}>")
    # Users of the library get what the areas give their users: headers, definitions and the libraries the areas
    # expose (the areas link only outside libraries, never one another).
    foreach(lib ${libs})
        target_include_directories(OxbelEngine INTERFACE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(OxbelEngine INTERFACE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>)
        get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
        if(deps)
            list(REMOVE_ITEM deps OxbelSanitizerDefaults)
            target_link_libraries(OxbelEngine INTERFACE ${deps})
        endif()
    endforeach()
    set_target_properties(OxbelEngine PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# oxbel_test(NAME SOURCES file... [LIBS lib...] [ENVIRONMENT var=value...] [SHARDS n] [TIMEOUT seconds] [COST seconds]):
# a GoogleTest executable, linked with every engine area, run by CTest as one test, or as n tests that each run every
# n-th of its cases (a long executable then spreads over the processors). COST, about how long a test takes, lets
# CTest start the long ones first in a tree that has no timings of its own yet (a clean clone), so they do not end
# last. Every test shares one precompiled header of the test framework
# and the JSON library: parsing them took a few seconds of each of the tests' three hundred sources.
function(oxbel_test name)
    cmake_parse_arguments(TEST "" "SHARDS;TIMEOUT;COST" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    find_package(GTest REQUIRED)
    if(NOT TARGET OxbelTestHeaders)
        add_library(OxbelTestHeaders OBJECT ${CMAKE_SOURCE_DIR}/Tests/Support/TestHeaders.cpp)
        target_link_libraries(OxbelTestHeaders PRIVATE GTest::gtest)
        target_precompile_headers(OxbelTestHeaders PRIVATE <gtest/gtest.h> <nlohmann/json.hpp>)
    endif()
    add_executable(${name} ${TEST_SOURCES})
    target_precompile_headers(${name} REUSE_FROM OxbelTestHeaders)
    # GoogleTest's assertions end in an if-else of their own, which GCC takes for an ambiguous else whenever one
    # stands under an if without braces.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${name} PRIVATE -Wno-dangling-else)
    endif()
    # GCC 12, optimising, warns of the standard library's own copies when it inlines a std::string built from a
    # temporary or a literal (a bound of 2^63 and more, a read past the string object's 16-byte buffer, copies that
    # "may overlap"): false alarms inside libstdc++ that the tests' many such strings set off in the Release tree
    # with tests (bench). The engine's and tools' sources keep every warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread
                                               -Wno-restrict)
    endif()
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    oxbel_link_areas(${name})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${TEST_LIBS})
    if(NOT TEST_SHARDS)
        set(TEST_SHARDS 1)
    endif()
    math(EXPR last "${TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
        set(test ${name})
        if(TEST_SHARDS GREATER 1)
            set(test ${name}.${shard})
        endif()
        add_test(NAME ${test} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_property(TEST ${test} PROPERTY ENVIRONMENT ${TEST_ENVIRONMENT})
        if(TEST_SHARDS GREATER 1)
            set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
                         GTEST_TOTAL_SHARDS=${TEST_SHARDS} GTEST_SHARD_INDEX=${shard})
        endif()
        if(TEST_TIMEOUT)
            set_property(TEST ${test} PROPERTY TIMEOUT ${TEST_TIMEOUT})
        endif()
        if(TEST_COST)
            set_property(TEST ${test} PROPERTY COST ${TEST_COST})
        endif()
    endforeach()
endfunction()

# oxbel_bench_executable(NAME SOURCES file... [ALL_AREAS | AREAS area...] [LIBS lib...]): a benchmark program linked
# with every engine area or the named ones. Benchmarks are run from a Release tree configured with OXBEL_BENCHMARKS=ON,
# never by CTest; the test command's sanitized tree turns it on too, so that a benchmark that no longer links fails
# it. In other trees the program's sources are only compiled, as an object library of the same name.
function(oxbel_bench_executable name)
    cmake_parse_arguments(BENCH "ALL_AREAS" "" "SOURCES;AREAS;LIBS" ${ARGN})
    if(OXBEL_BENCHMARKS)
        add_executable(${name} ${BENCH_SOURCES})
        if(BENCH_ALL_AREAS)
            oxbel_link_areas(${name})
        elseif(BENCH_AREAS)
            oxbel_link_named_areas(${name} ${BENCH_AREAS})
        endif()
    else()
        add_library(${name} OBJECT ${BENCH_SOURCES})
    endif()
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE Threads::Threads ${BENCH_LIBS})
endfunction()

# oxbel_benchmark(NAME SOURCES file... [LIBS lib...]): a Google Benchmark program linked with every engine area.
function(oxbel_benchmark name)
    cmake_parse_arguments(BENCH "" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    oxbel_bench_executable(${name} SOURCES ${BENCH_SOURCES} ALL_AREAS
                           LIBS benchmark::benchmark benchmark::benchmark_main ${BENCH_LIBS})
endfunction()

# In a unity build every source of a batch starts without the file name the one before it set for its reports.
function(oxbel_unity_reset_log_file dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    if(targets)
        set_property(TARGET ${targets} PROPERTY UNITY_BUILD_CODE_BEFORE_INCLUDE "#undef OXBEL_LOG_FILE")
    endif()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        oxbel_unity_reset_log_file(${subdir})
    endforeach()
endfunction()

# Every target of a folder and of the folders below it.
function(oxbel_targets_below dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        oxbel_targets_below(${subdir} below)
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# In a unity build a source may use a header that only a source before it in its batch includes: it compiles there,
# and fails where it compiles alone (the bench tree, or once its batch changes). So each target compiled in batches
# gets a twin, <target>-alone, an object library of its own sources (not the generated ones) with the same flags and
# precompiled header, compiled one source a run with -fsyntax-only (cmake/SyntaxOnly.sh: the parse and the checks,
# no code, and nothing for the first source of a batch, which the build compiled alone); the target
# oxbel-sources-alone checks them all (Tools/check-sources-alone.sh). Each check leaves its object file empty, so a
# second build checks again only the sources that, or whose headers, changed. Made in the test trees only.
function(oxbel_add_sources_alone_check)
    if(NOT CMAKE_UNITY_BUILD OR NOT BUILD_TESTING)
        return()
    endif()
    add_custom_target(oxbel-sources-alone)
    oxbel_targets_below(${CMAKE_SOURCE_DIR} targets)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        get_target_property(batched ${target} UNITY_BUILD)
        if(NOT batched OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(dir ${target} SOURCE_DIR)
        set(alone)
        foreach(source ${sources})
            if(source MATCHES "\\.(cpp|c)$" AND NOT source MATCHES "^\\$<")
                cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
                cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${source} generated)
                if(NOT generated)
                    list(APPEND alone ${source})
                endif()
            endif()
        endforeach()
        if(NOT alone)
            continue()
        endif()
        add_library(${target}-alone OBJECT EXCLUDE_FROM_ALL ${alone})
        get_target_property(binary_dir ${target} BINARY_DIR)
        set(launcher "bash;${CMAKE_SOURCE_DIR}/cmake/SyntaxOnly.sh;${binary_dir}/CMakeFiles/${target}.dir/Unity")
        set_target_properties(${target}-alone PROPERTIES UNITY_BUILD OFF CXX_COMPILER_LAUNCHER "${launcher}"
                              C_COMPILER_LAUNCHER "${launcher}")
        # The target's flags with those its libraries hand on. The libraries' headers come without their system
        # mark, so warnings are off: the build reports them, the check is only whether each source compiles.
        target_include_directories(${target}-alone PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
        target_compile_definitions(${target}-alone PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
        target_compile_options(${target}-alone PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS> -w)
        get_target_property(pch ${target} PRECOMPILE_HEADERS_REUSE_FROM)
        if(pch)
            target_precompile_headers(${target}-alone REUSE_FROM ${pch})
        endif()
        # The target first: its generated headers and precompiled header are then there.
        add_dependencies(${target}-alone ${target})
        add_dependencies(oxbel-sources-alone ${target}-alone)
    endforeach()
endfunction()

# Helpers that turn folders into targets, so that adding a source or test file needs no CMake change, and
# that keep the layers honest: a library's files may include only headers of its own folders and of the
# libraries it links, directly or through others. A wrong include fails the build with the file and line.

# ludo_library(NAME DIRS dir... LINKS target...): a static library of every .cpp directly in the DIRS.
function(ludo_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINKS" ${ARGN})
  set(sources)
  set(headers)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    file(GLOB found_headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${found})
    list(APPEND headers ${found_headers})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
  set_property(GLOBAL APPEND PROPERTY LUDO_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY LUDO_DIRS_${name} ${ARG_DIRS})
  set_property(GLOBAL PROPERTY LUDO_LINKS_${name} ${ARG_LINKS})
  set_property(GLOBAL PROPERTY LUDO_FILES_${name} ${sources} ${headers})
endfunction()

# The folders a library may include from: its own and those of every library it links, transitively.
function(ludo_allowed_dirs name out)
  get_property(libraries GLOBAL PROPERTY LUDO_LIBRARIES)
  set(seen)
  set(pending ${name})
  set(dirs)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_property(current_dirs GLOBAL PROPERTY LUDO_DIRS_${current})
    get_property(current_links GLOBAL PROPERTY LUDO_LINKS_${current})
    list(APPEND dirs ${current_dirs})
    foreach(link IN LISTS current_links)
      if(link IN_LIST libraries)
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Adds to every library declared so far a check, run before it compiles, of the project includes its
# files make. Call once, after the last ludo_library.
function(ludo_check_layers)
  get_property(libraries GLOBAL PROPERTY LUDO_LIBRARIES)
  foreach(name IN LISTS libraries)
    get_property(files GLOBAL PROPERTY LUDO_FILES_${name})
    if(NOT files)
      continue()
    endif()
    ludo_allowed_dirs(${name} allowed)
    string(REPLACE ";" "," allowed_arg "${allowed}")
    set(list_file "${CMAKE_BINARY_DIR}/layers/${name}.files")
    string(REPLACE ";" "\n" files_text "${files}")
    file(WRITE "${list_file}" "${files_text}\n")
    set(stamp "${CMAKE_BINARY_DIR}/layers/${name}.ok")
    add_custom_command(OUTPUT "${stamp}"
      COMMAND "${CMAKE_COMMAND}" -DROOT=${PROJECT_SOURCE_DIR} -DLIBRARY=${name} "-DALLOWED=${allowed_arg}"
              -DFILES=${list_file} -DSTAMP=${stamp} -P "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake"
      DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake"
      COMMENT "Checking the includes of ${name}" VERBATIM)
    add_custom_target(${name}_layers DEPENDS "${stamp}")
    add_dependencies(${name} ${name}_layers)
  endforeach()
endfunction()

# ludo_module(NAME LIBRARY lib OUTPUT dir LINKS outside...): a shared module made of the sources of the
# library `lib`, for a program to load while it runs (dlopen) instead of when it starts. It is compiled as
# `lib` is but links only the outside libraries: the project's own code it calls is the program's, which
# exports it (client/exported-symbols.map), so that both share one frame loop, one log and one set of
# services. The module itself exports only its entries, the C functions named ludo_*.
function(ludo_module name)
  cmake_parse_arguments(ARG "" "LIBRARY;OUTPUT" "LINKS" ${ARGN})
  get_property(sources TARGET ${ARG_LIBRARY} PROPERTY SOURCES)
  add_library(${name} MODULE ${sources})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${ARG_OUTPUT}")
  target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${ARG_LIBRARY},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:${ARG_LIBRARY},COMPILE_DEFINITIONS>)
  target_compile_options(${name} PRIVATE $<TARGET_PROPERTY:${ARG_LIBRARY},COMPILE_OPTIONS>)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  set(exports "${PROJECT_SOURCE_DIR}/cmake/module-exports.map")
  target_link_options(${name} PRIVATE "LINKER:--version-script=${exports}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${exports}")
  add_dependencies(${name} ${ARG_LIBRARY})
endfunction()

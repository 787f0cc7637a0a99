# Build helpers shared by every program folder.

# Installed data: share/inventorium/<program> below the prefix given at
# install time.  The programs find it relative to their own executable, so
# an installed tree works at any prefix and wherever it is moved.
set(INV_DATA_ROOT "${CMAKE_INSTALL_DATADIR}/inventorium")
file(RELATIVE_PATH INV_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/inventorium")

set(INV_WARNINGS -Wall -Wextra -Wno-unused-parameter)

if(INV_SANITIZE)
  set(INV_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
  add_compile_options(${INV_SAN_FLAGS} -g)
  add_link_options(${INV_SAN_FLAGS})
endif()

# Fuzz targets need coverage counters in the code they reach, not only in
# their own sources: instrument everything, link the fuzzer main only into
# the fuzz targets.
if(INV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# inv_target_defaults(target [PROGRAM name])
# Warnings, and the name of the program the target belongs to.
function(inv_target_defaults target)
  cmake_parse_arguments(A "" "PROGRAM" "" ${ARGN})
  target_compile_options(${target} PRIVATE ${INV_WARNINGS})
  if(A_PROGRAM)
    target_compile_definitions(${target} PRIVATE INV_PROGRAM_NAME="${A_PROGRAM}")
  endif()
endfunction()

# inv_install_dirs(dir ...)
# Folders (relative to the prefix) that install rules write to.  An install
# notes which of them, and of the folders above them, it creates, so that
# uninstalling removes those again and no others.
function(inv_install_dirs)
  foreach(dir ${ARGN})
    while(dir AND NOT dir STREQUAL ".")
      set_property(GLOBAL APPEND PROPERTY INV_INSTALL_DIRS ${dir})
      get_filename_component(dir ${dir} DIRECTORY)
    endwhile()
  endforeach()
endfunction()

# inv_add_program(name SOURCES ... LIBS ... DATA files-or-dirs ...)
# One program, installed in bin/ with its data files in its own folder
# below the data root.  Data items are named relative to the program's
# source folder and keep that relative place when installed (data/x.iv
# goes to <data root>/<name>/data/x.iv).  An item that does not exist
# (yet) is left out with a warning.
function(inv_add_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;DATA" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  inv_target_defaults(${name} PROGRAM ${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  inv_install_dirs(${CMAKE_INSTALL_BINDIR})
  foreach(item ${A_DATA})
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${item})
    get_filename_component(folder ${item} DIRECTORY)
    set(destination ${INV_DATA_ROOT}/${name})
    if(folder)
      string(APPEND destination /${folder})
    endif()
    if(IS_DIRECTORY ${source})
      install(DIRECTORY ${source} DESTINATION ${destination})
      get_filename_component(base ${item} NAME)
      inv_install_dirs(${destination}/${base})
    elseif(EXISTS ${source})
      install(FILES ${source} DESTINATION ${destination})
      inv_install_dirs(${destination})
    else()
      message(WARNING "${name}: data item '${item}' does not exist and is not installed")
    endif()
  endforeach()
endfunction()

# inv_install_record_begin() before the first install rule and
# inv_install_record_end() after the last: every install (but the staging
# install of a package build) leaves a record of the files it wrote and the
# folders it created, in install_record.txt of the build folder or in the
# file named by INVENTORIUM_INSTALL_RECORD; the uninstall target removes
# exactly what the record lists.
function(inv_install_record_begin)
  install(CODE "set(INV_INSTALL_STEP begin)
include(\"${CMAKE_BINARY_DIR}/InstallDirs.cmake\")
include(\"${CMAKE_SOURCE_DIR}/cmake/InstallRecord.cmake\")")
endfunction()

function(inv_install_record_end)
  get_property(dirs GLOBAL PROPERTY INV_INSTALL_DIRS)
  list(REMOVE_DUPLICATES dirs)
  list(SORT dirs)
  string(REPLACE ";" "\n  " lines "${dirs}")
  file(WRITE ${CMAKE_BINARY_DIR}/InstallDirs.cmake
       "# Folders the install rules write to, relative to the prefix.\nset(INV_INSTALL_DIRS\n  ${lines})\n")
  install(CODE "set(INV_INSTALL_STEP end)
set(INV_INSTALL_RECORD_DEFAULT \"${CMAKE_BINARY_DIR}/install_record.txt\")
include(\"${CMAKE_SOURCE_DIR}/cmake/InstallRecord.cmake\")")
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DRECORD=${CMAKE_BINARY_DIR}/install_record.txt
            -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
    COMMENT "Removing what the last install from this build put in place"
    VERBATIM)
endfunction()

# inv_add_test(name SOURCES ... LIBS ... [WORKDIR dir] [GUI] [LABELS ...] [TIMEOUT s])
# A GoogleTest binary run as one CTest test.  WORKDIR defaults to the
# calling folder, so data files are found as the programs find them.
# GUI tests need an X display; the test command provides one (Xvfb).
function(inv_add_test name)
  cmake_parse_arguments(A "GUI" "WORKDIR;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  inv_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  if(NOT A_WORKDIR)
    set(A_WORKDIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${A_WORKDIR})
  set(labels ${A_LABELS})
  if(A_GUI)
    list(APPEND labels gui)
  endif()
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT})
  if(A_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${A_ENV}")
  endif()
endfunction()

# inv_add_script_test(name COMMAND ... [WORKDIR dir] [GUI] [TIMEOUT s])
# A test driven by a script (for example a real-window check).
function(inv_add_script_test name)
  cmake_parse_arguments(A "GUI" "WORKDIR;TIMEOUT" "COMMAND;ENV" ${ARGN})
  if(NOT A_WORKDIR)
    set(A_WORKDIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_test(NAME ${name} COMMAND ${A_COMMAND} WORKING_DIRECTORY ${A_WORKDIR})
  if(A_GUI)
    set_tests_properties(${name} PROPERTIES LABELS gui)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT})
  if(A_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${A_ENV}")
  endif()
endfunction()

# inv_add_fuzzer(name SOURCES ... LIBS ... CORPUS dirs... [QUIET])
# The sources define LLVMFuzzerTestOneInput.  With INV_FUZZ the target is
# a libFuzzer binary that CTest runs for INV_FUZZ_SECONDS, starting from
# the corpus folders; otherwise a plain driver replays every corpus file,
# so the corpus doubles as a regression test in every build.  QUIET: the
# code under test prints for every input (a program's messages), so
# libFuzzer closes the target's standard output and error; its own
# statistics and any sanitizer report still reach the log.
function(inv_add_fuzzer name)
  cmake_parse_arguments(A "QUIET" "" "SOURCES;LIBS;CORPUS" ${ARGN})
  set(corpus)
  foreach(dir ${A_CORPUS})
    list(APPEND corpus ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  endforeach()
  if(INV_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
    set(options)
    if(A_QUIET)
      set(options -- -close_fd_mask=3)
    endif()
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
              ${CMAKE_SOURCE_DIR}/cmake/run-fuzzer.sh $<TARGET_FILE:${name}>
              ${work} ${INV_FUZZ_SECONDS} ${corpus} ${options})
    set_tests_properties(${name} PROPERTIES LABELS fuzz
                         TIMEOUT 600)
  else()
    add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/common/fuzz/ReplayMain.cpp)
    add_test(NAME ${name} COMMAND ${name} ${corpus})
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300)
  endif()
  inv_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  # fuzz/FuzzCheck.h, whatever the target links.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/common)
endfunction()

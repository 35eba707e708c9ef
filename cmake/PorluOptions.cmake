# Warnings and sanitizers for every target of the tree; the program's own code also gets Qt's strict
# string and keyword defines (tests keep the plain literals that data tables read best with).
add_library(porlu_warnings INTERFACE)
target_compile_options(porlu_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual>
  $<$<AND:$<CXX_COMPILER_ID:GNU,Clang>,$<COMPILE_LANGUAGE:CXX>>:-Wold-style-cast>
  # Designated initializers leave members at their defaults on purpose.
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wno-missing-field-initializers>)
# GCC collects its garbage from a heap of 128 MB on, and again each time the heap doubles: a batch's compile
# spends about a tenth of its time there (-ftime-report). Where each core has 4 GB of memory or more, collecting
# from 2 GB on gives the build the same code in about a tenth less time, each compile holding up to a third more
# memory (a feature batch's peak from 2.0 to 2.75 GB). The memory is counted once, at configure time, so the run
# and test commands' builds of one machine compile with the same flags.
cmake_host_system_information(RESULT porlu_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
execute_process(COMMAND nproc OUTPUT_VARIABLE porlu_cores OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT porlu_cores MATCHES "^[0-9]+$" OR porlu_cores EQUAL 0)
  cmake_host_system_information(RESULT porlu_cores QUERY NUMBER_OF_LOGICAL_CORES)
endif()
math(EXPR porlu_memory_per_core "${porlu_memory_mb} / ${porlu_cores}")
set(porlu_late_collection OFF)
if(porlu_memory_per_core GREATER_EQUAL 4096)
  set(porlu_late_collection ON)
endif()
option(PORLU_GCC_LATE_COLLECTION "GCC collects its garbage from 2 GB of heap on" ${porlu_late_collection})
if(PORLU_GCC_LATE_COLLECTION)
  target_compile_options(porlu_warnings INTERFACE $<$<CXX_COMPILER_ID:GNU>:--param=ggc-min-heapsize=2097152>)
endif()

if(PORLU_ASAN)
  # A target with PORLU_WITHOUT_UBSAN set (a test program's own code) compiles without UBSan's checks; what
  # it links keeps them, and the runtime comes with the link either way.
  target_compile_options(porlu_warnings INTERFACE
    $<IF:$<BOOL:$<TARGET_PROPERTY:PORLU_WITHOUT_UBSAN>>,-fsanitize=address,-fsanitize=address$<COMMA>undefined>
    -fno-omit-frame-pointer
    # clang 14 cannot emit the function-type check for coroutines ("Cannot represent a difference across
    # sections"); GCC has no such check.
    $<$<CXX_COMPILER_ID:Clang>:-fno-sanitize=function>)
  # Each checked load and store calls into the runtime instead of carrying its own inline check: the same
  # checks, and a sanitized compile about a tenth shorter (most of it is generating the checks' code).
  target_compile_options(porlu_warnings INTERFACE
    $<$<COMPILE_LANG_AND_ID:CXX,GNU>:--param=asan-instrumentation-with-call-threshold=0>
    $<$<COMPILE_LANG_AND_ID:C,GNU>:--param=asan-instrumentation-with-call-threshold=0>)
  if(NOT PORLU_UBSAN_POINTER_CHECKS)
    target_compile_options(porlu_warnings INTERFACE -fno-sanitize=null,alignment)
  endif()
  target_link_options(porlu_warnings INTERFACE -fsanitize=address,undefined)
endif()

option(PORLU_WERROR "Treat warnings as errors (the test build that CI runs)" OFF)
if(PORLU_WERROR)
  # GCC 12 reports maybe-uninitialized inside Qt's own headers at -O1; it stays a warning.
  target_compile_options(porlu_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Werror>
    $<$<CXX_COMPILER_ID:GNU>:-Wno-error=maybe-uninitialized>)
endif()

# porlu_runs(<program> <target or file>...): <program> runs or loads these at run time (a helper program, a
# module, a server). Its link waits for them, its compiles do not: a target-level dependency would hold every
# compile of the program, and its moc, until the others are linked.
function(porlu_runs program)
  foreach(item ${ARGN})
    if(TARGET ${item})
      set(item "$<TARGET_FILE:${item}>")
    elseif(NOT IS_ABSOLUTE "${item}")
      message(FATAL_ERROR "porlu_runs(${program}): ${item} is neither a target defined before it nor a file path")
    endif()
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS "${item}")
  endforeach()
endfunction()

# porlu_apply_warnings(<target>...): the tree's warning set (and the sanitizers when on) for targets that
# do not take the program's Qt defines through porlu_options (build-time tools, tests).
function(porlu_apply_warnings)
  foreach(target ${ARGN})
    target_link_libraries(${target} PRIVATE porlu_warnings)
  endforeach()
endfunction()

add_library(porlu_options INTERFACE)
target_link_libraries(porlu_options INTERFACE porlu_warnings)
target_compile_definitions(porlu_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_FOREACH QT_NO_KEYWORDS)

# A clean build spends most of its time parsing the same Qt, QCoro and JSON headers for every source. In
# batches of thirty-two (one generated source including thirty-two of a library's) each batch parses them once and
# generates the inline code its sources share once, which takes the libraries' compile time to well under half
# (sixteen took about a sixth less than eight, thirty-two about a quarter less than sixteen, for about half as much
# memory again a compile). A batch is rebuilt when any of its sources
# changes, so a tree where one file is edited again and again may turn it off. Sources of a batch share
# one translation unit: helpers in unnamed namespaces need names of their own across the library.
# The batch files name their sources by a path relative to themselves (CMake's own unity files use
# absolute paths), so two checkouts with their build folder at the same place in the tree write the same
# batches and share their compiler-cache entries.
option(PORLU_UNITY_BUILD "Compile each library's sources in batches of thirty-two" ON)
set(PORLU_BATCH_SIZE 32)
function(porlu_batch_sources)
  if(NOT PORLU_UNITY_BUILD)
    return()
  endif()
  math(EXPR small "${PORLU_BATCH_SIZE} / 2")
  foreach(target ${ARGN})
    get_target_property(target_sources ${target} SOURCES)
    get_target_property(target_source_dir ${target} SOURCE_DIR)
    set(batch_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
    set(groups "")
    set(written "")
    # Batches are cut per top folder (an area, a service group), so a source added to one folder shifts
    # only that folder's batches (and the mixed batch its rest is in) and the others keep their compiler-cache
    # entries.
    foreach(source ${target_sources})
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${target_source_dir}" NORMALIZE OUTPUT_VARIABLE path)
      file(RELATIVE_PATH in_target "${target_source_dir}" "${path}")
      set(group top)
      if(in_target MATCHES "^([^/]+)/")
        string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" group)
      endif()
      if(NOT group IN_LIST groups)
        list(APPEND groups ${group})
        set(includes_${group} "")
      endif()
      file(RELATIVE_PATH relative "${batch_dir}" "${path}")
      list(APPEND includes_${group} "#include \"${relative}\"\n")
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
    # A folder's sources fill batches of their own; what is left of a folder, when less than half a batch, shares
    # batches with what is left of the others, in the order they come. Each batch parses the shared headers and
    # generates their inline code again: a library of many small folders compiled one batch a folder spent about a
    # third of its time on that.
    set(mixed "")
    set(mixed_count 0)
    set(mixed_index 0)
    foreach(group ${groups})
      set(index 0)
      set(pending "")
      set(pending_count 0)
      foreach(line IN LISTS includes_${group})
        string(APPEND pending "${line}")
        math(EXPR pending_count "${pending_count} + 1")
        if(pending_count EQUAL PORLU_BATCH_SIZE)
          porlu_add_batch(${group}_${index} "${pending}")
          math(EXPR index "${index} + 1")
          set(pending "")
          set(pending_count 0)
        endif()
      endforeach()
      if(pending_count GREATER_EQUAL small)
        porlu_add_batch(${group}_${index} "${pending}")
      elseif(pending_count GREATER 0)
        math(EXPR joined "${mixed_count} + ${pending_count}")
        if(joined GREATER PORLU_BATCH_SIZE)
          porlu_add_batch(mixed_${mixed_index} "${mixed}")
          math(EXPR mixed_index "${mixed_index} + 1")
          set(mixed "")
          set(joined ${pending_count})
        endif()
        string(APPEND mixed "${pending}")
        set(mixed_count ${joined})
      endif()
    endforeach()
    if(mixed_count GREATER 0)
      porlu_add_batch(mixed_${mixed_index} "${mixed}")
    endif()
    # A batch that is no longer cut (a folder grew or shrank past half a batch) leaves no file behind.
    file(GLOB stale "${batch_dir}/batch_*.cpp")
    foreach(file ${stale})
      if(NOT file IN_LIST written)
        file(REMOVE "${file}")
      endif()
    endforeach()
    target_sources(${target} PRIVATE ${written})
    # GCC takes the sources a batch includes for headers, and a header's types may not hold a type of an
    # unnamed namespace; in a source of its own that is where they belong.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endforeach()
endfunction()

# Written only when its text changes, so a new configure does not rebuild every batch.
function(porlu_write_batch file target includes)
  file(CONFIGURE OUTPUT "${file}" CONTENT "// Generated: a batch of ${target}'s sources.\n${includes}" @ONLY)
endfunction()

# porlu_batch_sources's batch `batch_<name>.cpp` of <target> in <batch_dir>, added to its list `written`.
macro(porlu_add_batch name includes)
  porlu_write_batch("${batch_dir}/batch_${name}.cpp" "${target}" "${includes}")
  list(APPEND written "${batch_dir}/batch_${name}.cpp")
endmacro()

# The heavy headers that change only with the toolkit: the libraries' sources and the tests' programs
# parse them from one precompiled copy each instead of once a batch or a program. Only headers from
# outside the tree go here, so editing the tree never rebuilds them. Configure with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to check that a source includes what it uses.
set(PORLU_PRECOMPILED_STD <algorithm> <functional> <memory> <optional> <string> <utility> <vector>)
set(PORLU_PRECOMPILED_CORE <QObject> <QString> <QList> <QHash> <QVariant> <QDateTime> <QTimer> <QPointer>
    <QJsonObject> <QUrl> <nlohmann/json.hpp> <qcoro/qcorotask.h>)
set(PORLU_PRECOMPILED_WIDGETS <QWidget> <QLabel> <QPushButton> <QToolButton> <QVBoxLayout> <QHBoxLayout>
    <QPainter>)
# porlu_precompile_library(<target>): the library headers, compiled for this library. Libraries cannot share
# one copy: GCC refuses a precompiled header made under another shared library's export definition.
function(porlu_precompile_library target)
  target_precompile_headers(${target} PRIVATE ${PORLU_PRECOMPILED_STD} ${PORLU_PRECOMPILED_CORE}
    ${PORLU_PRECOMPILED_WIDGETS})
endfunction()

# porlu_use_moc_without_compiler_headers(): every target's moc (through porlu_autogen_after_generators) goes
# through a wrapper that leaves out the compiler's own include folders (see the wrapper). A host without a POSIX
# shell keeps Qt's moc as it is.
function(porlu_use_moc_without_compiler_headers)
  if(NOT CMAKE_HOST_UNIX OR NOT TARGET Qt6::moc)
    return()
  endif()
  get_target_property(moc Qt6::moc IMPORTED_LOCATION)
  if(NOT moc)
    get_target_property(moc Qt6::moc LOCATION)
  endif()
  set(patterns "")
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    if(patterns)
      string(APPEND patterns "|")
    endif()
    string(APPEND patterns "'-I${dir}'")
  endforeach()
  if(NOT moc OR NOT patterns)
    return()
  endif()
  set(porlu_moc_executable "${moc}")
  set(porlu_moc_dropped_patterns "${patterns}")
  set(wrapper "${CMAKE_BINARY_DIR}/porlu-moc")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/moc_without_compiler_headers.sh.in" "${wrapper}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(PORLU_MOC_EXECUTABLE "${wrapper}" PARENT_SCOPE)
endfunction()

# porlu_autogen_after_generators(<dir>): every moc below <dir> runs after the generated records and the
# message catalogue are written. moc reads the headers a header includes, and the generators write theirs
# in place, so a moc running beside them could read half a file. The generators themselves use no Qt.
function(porlu_autogen_after_generators dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY" OR target STREQUAL "porlu-codegen" OR target STREQUAL "porlu-l10n-gen")
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS porlu_api_generate porlu_l10n_generate)
      if(PORLU_MOC_EXECUTABLE)
        set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE "${PORLU_MOC_EXECUTABLE}")
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    porlu_autogen_after_generators("${subdir}")
  endforeach()
endfunction()

# porlu_add_resources(<target> <name> <qt_add_resources arguments>...): qt_add_resources, except that in the
# shared-library tree the resources compile in an object library of their own. CMake makes a target's custom
# commands (the resource compiler's among them) wait for every library the target links to be built, and the
# target's compiles wait for its custom commands: the core would not start compiling before the REST client was
# linked, nor the features before the core. The static tree keeps Qt's own handling, which already does this.
function(porlu_add_resources target name)
  if(PORLU_SHARED_LIBS)
    set(holder ${target}_${name})
    add_library(${holder} OBJECT)
    target_link_libraries(${holder} PRIVATE Qt6::Core)
    set_target_properties(${holder} PROPERTIES AUTOMOC OFF)
    qt_add_resources(${holder} ${name} ${ARGN})
    target_link_libraries(${target} PRIVATE ${holder})
  else()
    qt_add_resources(${target} ${name} ${ARGN})
  endif()
endfunction()

# Checks that no two test sources of one batching group define the same name at file scope.
#
#   cmake -DSOURCE_DIR=<tree> -DMANIFEST=<file> [-DTEST_INCLUDE_DIRS=<dir>|...] [-DNAMESPACE_DIRS=<dir>|...]
#         -P cmake/check_test_batch_names.cmake
#
# The test sources of a group are compiled several to one translation unit (porlu_add_test(... BATCH) in
# tests/CMakeLists.txt), and which of them share one moves as sources come and go. So a name that two sources of
# a group define outside any class or function would break the build, or overload silently, once they meet.
# The manifest (tests/test_batches/groups.txt in the build tree) lists `<group> <path under SOURCE_DIR>` a line.
#
# Read at namespace scope (the global one, named and unnamed namespaces, extern blocks): functions, variables,
# classes, structs, unions, enums and unscoped enumerators, type aliases (the same alias of the same type
# twice is no clash), and the types given to
# Q_DECLARE_METATYPE; macros a source defines and does not undefine. Bodies of classes, functions and
# initialisers are skipped whole; comments, string and character literals are not read. A name is keyed by the
# named namespaces around it, so `a::f` and `b::f` differ; overloads count as one name. Each name found in two or
# more files of a group (its sources and the test headers they include, found beside them or in
# TEST_INCLUDE_DIRS, default tests/support) is printed as `<group>: <name> — <file>, <file>`, and so is a global
# one that is also the name of a namespace the libraries declare (in NAMESPACE_DIRS, default app, api/include and
# config/include), which another source's using-directive makes ambiguous; then the run fails.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR OR NOT DEFINED MANIFEST)
  message(FATAL_ERROR "test batch name check: give -DSOURCE_DIR=<tree> and -DMANIFEST=<file>")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "test batch name check: no manifest at ${MANIFEST}")
endif()

# Markers, characters no C++ source holds outside its literals and comments.
string(ASCII 2 ns_pending)  # the opening brace of a namespace whose body is still being read
string(ASCII 3 ns_close)    # the closing brace of a namespace
string(ASCII 4 ns_open)     # the opening brace of a namespace whose body is read
string(ASCII 5 semicolon)
string(ASCII 6 body)        # a brace-enclosed body, skipped
string(ASCII 7 enum_open)   # the braces of an unscoped enum, whose enumerators are names of its scope
string(ASCII 8 enum_close)
string(ASCII 14 literal)    # a comment, string or character literal
set(identifier "[A-Za-z_][A-Za-z0-9_]*")
set(space "[ \t\r\n]")

# strip_angles(<var>): drops every <...> group, nested ones first (template arguments, masked brackets).
macro(strip_angles var)
  while(TRUE)
    string(REGEX REPLACE "<[^<>]*>" " " stripped "${${var}}")
    if(stripped STREQUAL "${${var}}")
      break()
    endif()
    set(${var} "${stripped}")
  endwhile()
endmacro()

# names_of(<path> <out var>): the names <path> defines at namespace scope, one entry each.
function(names_of path out aliases_out)
  file(READ "${path}" content)
  set(names "")
  set(aliases "")
  # Raw strings with a delimiter of their own, whose text may hold anything but ")<delimiter>\"".
  while(content MATCHES "R\"(${identifier})\\(")
    set(opening "${CMAKE_MATCH_0}")
    set(closing ")${CMAKE_MATCH_1}\"")
    string(FIND "${content}" "${opening}" start)
    string(SUBSTRING "${content}" ${start} -1 rest)
    string(FIND "${rest}" "${closing}" stop)
    if(stop LESS 0)
      message(FATAL_ERROR "test batch name check: ${path}: unterminated raw string ${opening}")
    endif()
    string(LENGTH "${closing}" closing_length)
    math(EXPR stop "${stop} + ${closing_length}")
    string(SUBSTRING "${content}" 0 ${start} before)
    string(SUBSTRING "${rest}" ${stop} -1 after)
    set(content "${before} ${literal} ${after}")
  endwhile()
  # Raw strings, block comments, line comments, strings and characters, whichever starts first.
  string(REGEX REPLACE
    "R\"\\([^)]*(\\)+[^)\"][^)]*)*\\)+\"|/\\*[^*]*\\*+([^/*][^*]*\\*+)*/|//[^\n]*|\"[^\"\\\\\n]*(\\\\.[^\"\\\\\n]*)*\"|'[^'\\\\\n]*(\\\\.[^'\\\\\n]*)*'"
    " ${literal} " content "${content}")
  string(REPLACE "\\\n" " " content "${content}")
  # Brackets and semicolons are list syntax to CMake.
  string(REPLACE "[" "<" content "${content}")
  string(REPLACE "]" ">" content "${content}")
  string(REPLACE ";" "${semicolon}" content "${content}")
  # Macros: those defined and not undefined again leak into the sources after this one.
  string(REGEX MATCHALL "\n[ \t]*#[ \t]*define[ \t]+${identifier}" defines "\n${content}")
  string(REGEX MATCHALL "\n[ \t]*#[ \t]*undef[ \t]+${identifier}" undefines "\n${content}")
  set(undefined "")
  foreach(line IN LISTS undefines)
    string(REGEX REPLACE ".*undef[ \t]+" "" name "${line}")
    list(APPEND undefined "${name}")
  endforeach()
  foreach(line IN LISTS defines)
    string(REGEX REPLACE ".*define[ \t]+" "" name "${line}")
    if(NOT name IN_LIST undefined)
      list(APPEND names "#define ${name}")
    endif()
  endforeach()
  string(REGEX REPLACE "(^|\n)[ \t]*#[^\n]*" "\n" content "${content}")
  # Q_DECLARE_METATYPE specialises a template for its type: twice for one type is a redefinition.
  string(REGEX MATCHALL "Q_DECLARE_METATYPE${space}*\\(([^()]|\\([^()]*\\))*\\)" metatypes "${content}")
  foreach(metatype IN LISTS metatypes)
    string(REGEX REPLACE "${space}+" "" metatype "${metatype}")
    list(APPEND names "${metatype}")
  endforeach()

  # Namespace and extern "C" bodies are read; every other body is dropped, innermost first.
  string(REGEX REPLACE "((namespace|extern)${space}*[A-Za-z0-9_:${literal}]*)${space}*{" "\\1 ${ns_pending}"
    content "${content}")
  string(REGEX REPLACE "(enum${space}+${identifier}${space}*(:[^{}${semicolon}]*)?|enum${space}*(:[^{}${semicolon}]*)?){([^{}]*)}"
    "\\1${enum_open}\\4${enum_close}" content "${content}")
  while(TRUE)
    string(REGEX REPLACE "{[^{}${ns_pending}]*}" "${body}" collapsed "${content}")
    string(REGEX REPLACE "${ns_pending}([^{}${ns_pending}]*)}" "${ns_open}\\1${ns_close}" collapsed "${collapsed}")
    if(collapsed STREQUAL "${content}")
      break()
    endif()
    set(content "${collapsed}")
  endwhile()
  if(content MATCHES "[{}${ns_pending}]")
    message(FATAL_ERROR "test batch name check: ${path}: braces do not pair up (a brace in a preprocessor branch?)")
  endif()

  string(REGEX REPLACE "([${ns_open}${ns_close}${semicolon}${body}])" ";\\1;" items "${content}")
  set(scope "")      # the named namespaces around, as "a::b::"
  set(scopes "")     # a stack of the scopes outside
  set(text "")
  foreach(item IN LISTS items)
    if(item STREQUAL ns_open)
      list(APPEND scopes "${scope}.")
      if(text MATCHES "namespace${space}+([A-Za-z0-9_:]+)${space}*$")
        string(APPEND scope "${CMAKE_MATCH_1}::")
      endif()
      set(text "")
    elseif(item STREQUAL ns_close)
      list(POP_BACK scopes outer)
      string(REGEX REPLACE "\\.$" "" scope "${outer}")
      set(text "")
    elseif(item STREQUAL body OR item STREQUAL semicolon)
      set(declaration "${text}")
      strip_angles(declaration)
      # Macro calls before the declaration (Q_DECLARE_METATYPE, a test's registration) have no semicolon.
      if(declaration MATCHES "^(${space}|${literal}|[A-Z][A-Z0-9_]*${space}*\\(([^()]|\\([^()]*\\))*\\))+")
        string(LENGTH "${CMAKE_MATCH_0}" skipped)
        string(SUBSTRING "${declaration}" ${skipped} -1 declaration)
      endif()
      set(name "")
      set(done TRUE)
      if(declaration MATCHES "(^|[^A-Za-z0-9_])operator([^A-Za-z0-9_]|$)")
        # An operator overloads for its own operands.
      elseif(item STREQUAL body)
        if(declaration MATCHES "(class|struct|union|enum)${space}+(class${space}+|struct${space}+)?(${identifier})${space}*(final)?${space}*(:[^()]*)?$")
          set(name "${CMAKE_MATCH_3}")
        elseif(NOT declaration MATCHES "^[^=(]*\\(")
          # A body after something else than a declarator's parameters: an initialiser, a lambda's body.
          set(done FALSE)
        elseif(declaration MATCHES "^([^(]*[^A-Za-z0-9_:~])?([A-Za-z_~][A-Za-z0-9_:~]*)${space}*\\(")
          set(name "${CMAKE_MATCH_2}")
        endif()
      elseif(declaration MATCHES "^${space}*(using${space}+namespace|static_assert|friend)([^A-Za-z0-9_]|$)"
             OR text MATCHES "^${space}*extern[^A-Za-z0-9_]")
        # No name of its own, or a declaration of one defined elsewhere.
      elseif(declaration MATCHES "^${space}*(using|namespace)${space}+(${identifier})${space}*=")
        # An alias may be declared again for the same type or namespace: its definition goes with it.
        set(alias "${CMAKE_MATCH_2}")
        string(REGEX REPLACE "^[^=]*=" "" definition "${text}")
        string(REGEX REPLACE "${space}+" "" definition "${definition}")
        list(APPEND names "${scope}${alias}")
        list(APPEND aliases "${scope}${alias}=${definition}")
      elseif(declaration MATCHES "^${space}*using${space}")
        # A using-declaration names what is declared elsewhere.
      elseif(declaration MATCHES "^${space}*typedef${space}.*[^A-Za-z0-9_](${identifier})${space}*$")
        set(name "${CMAKE_MATCH_1}")
      elseif(declaration MATCHES "${enum_open}")
        if(declaration MATCHES "enum${space}+(${identifier})")
          list(APPEND names "${scope}${CMAKE_MATCH_1}")
        endif()
        string(REGEX REPLACE ".*${enum_open}" "" enumerators "${declaration}")
        string(REGEX REPLACE "${enum_close}.*" "" enumerators "${enumerators}")
        string(REGEX MATCHALL "(^|,)${space}*${identifier}" enumerators "${enumerators}")
        foreach(enumerator IN LISTS enumerators)
          string(REGEX MATCH "${identifier}" enumerator "${enumerator}")
          list(APPEND names "${scope}${enumerator}")
        endforeach()
      elseif(declaration MATCHES "^${space}*(class|struct|union|enum)[^=(]*$")
        # A declaration of a type defined elsewhere.
      elseif(declaration MATCHES "^([^=(]*)=")
        set(name "${CMAKE_MATCH_1}")
      elseif(declaration MATCHES "^([^(]*)\\((.*)\\)[^()]*$")
        # Parameters declare a function defined elsewhere; arguments (literals, numbers) make a variable.
        set(before "${CMAKE_MATCH_1}")
        if(CMAKE_MATCH_2 MATCHES "${literal}|${body}|^${space}*[-0-9]|^${space}*(true|false|nullptr)")
          set(name "${before}")
        endif()
      elseif(declaration MATCHES "${identifier}[^A-Za-z0-9_]+${identifier}")
        set(name "${declaration}")
      endif()
      if(name MATCHES "^(.*[^A-Za-z0-9_:~])?([A-Za-z_~][A-Za-z0-9_:~]*)[^A-Za-z0-9_:~]*$")
        set(name "${CMAKE_MATCH_2}")
      endif()
      # An explicit specialisation is one of its template's, for its own arguments.
      if(NOT name STREQUAL "" AND text MATCHES "template${space}*<${space}*>")
        string(REGEX REPLACE "${space}+" " " name "${text}")
        string(STRIP "${name}" name)
        list(APPEND names "${scope}${name}")
      # A qualified name defines a member of a class or namespace declared elsewhere.
      elseif(NOT name STREQUAL "" AND NOT name MATCHES "::|~")
        list(APPEND names "${scope}${name}")
      endif()
      if(done)
        set(text "")
      else()
        string(APPEND text " ${body} ")
      endif()
    else()
      string(APPEND text "${item}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} "${names}" PARENT_SCOPE)
  set(${aliases_out} "${aliases}" PARENT_SCOPE)
endfunction()

# The test headers a file includes: a quoted name found beside the including file or in the tests' include
# directories. Others (the libraries', Qt's) are defined once for every source and are no test's own.
function(test_headers_of path out)
  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(dir "${path}" DIRECTORY)
  set(found "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    foreach(root "${dir}" ${test_include_dirs})
      if(EXISTS "${root}/${name}" AND NOT IS_DIRECTORY "${root}/${name}")
        get_filename_component(header "${root}/${name}" ABSOLUTE)
        list(APPEND found "${header}")
        break()
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The tests' include directories, and where the libraries declare their namespaces ("|" or ";" between).
if(NOT DEFINED TEST_INCLUDE_DIRS)
  set(TEST_INCLUDE_DIRS "tests/support")
endif()
if(NOT DEFINED NAMESPACE_DIRS)
  set(NAMESPACE_DIRS "app|api/include|config/include")
endif()
string(REPLACE "|" ";" test_include_dirs "${TEST_INCLUDE_DIRS}")
list(TRANSFORM test_include_dirs PREPEND "${SOURCE_DIR}/")
string(REPLACE "|" ";" namespace_dirs "${NAMESPACE_DIRS}")

# A using-directive in one source (`using namespace porlu::core;`) brings the namespaces inside into the global
# scope of every source after it: a helper named as one of them is ambiguous there.
set(namespaces "")
foreach(dir IN LISTS namespace_dirs)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${dir}")
    continue()
  endif()
  file(GLOB_RECURSE headers "${SOURCE_DIR}/${dir}/*.h")
  foreach(header IN LISTS headers)
    file(STRINGS "${header}" lines REGEX "namespace[ \t]+[A-Za-z_]")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*(inline[ \t]+)?namespace[ \t]+([A-Za-z_][A-Za-z0-9_:]*)")
        string(REPLACE "::" ";" parts "${CMAKE_MATCH_2}")
        list(APPEND namespaces ${parts})
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES namespaces)

file(STRINGS "${MANIFEST}" entries)
set(groups "")
set(checked 0)
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^([A-Za-z0-9_]+) (.+)$")
    message(FATAL_ERROR "test batch name check: ${MANIFEST}: not `<group> <path>`: ${entry}")
  endif()
  set(group "${CMAKE_MATCH_1}")
  if(NOT group IN_LIST groups)
    list(APPEND groups "${group}")
    set(names_${group} "")
  endif()
  # The source and the test headers it includes, each read once a group.
  set(pending "${SOURCE_DIR}/${CMAKE_MATCH_2}")
  while(pending)
    list(POP_FRONT pending path)
    if(seen_${group}_${path})
      continue()
    endif()
    set(seen_${group}_${path} TRUE)
    if(NOT DEFINED names_in_${path})
      names_of("${path}" names_in_${path} aliases_in_${path})
      test_headers_of("${path}" headers_in_${path})
      math(EXPR checked "${checked} + 1")
    endif()
    list(APPEND pending ${headers_in_${path}})
    file(RELATIVE_PATH source "${SOURCE_DIR}" "${path}")
    foreach(name IN LISTS names_in_${path})
      if(NOT DEFINED "where_${group}_${name}")
        list(APPEND names_${group} "${name}")
      endif()
      list(APPEND "where_${group}_${name}" "${source}")
    endforeach()
    foreach(alias IN LISTS aliases_in_${path})
      string(REGEX MATCH "^[^=]*" name "${alias}")
      string(REGEX REPLACE "^[^=]*=" "" definition "${alias}")
      list(APPEND "alias_${group}_${name}" "${definition}")
    endforeach()
  endwhile()
endforeach()

set(clashes 0)
foreach(group IN LISTS groups)
  foreach(name IN LISTS names_${group})
    list(LENGTH "where_${group}_${name}" count)
    list(JOIN "where_${group}_${name}" ", " sources)
    # The same alias for the same type in every source that declares the name is no clash, nor is an alias of a
    # namespace by its own name.
    set(definitions "${alias_${group}_${name}}")
    list(LENGTH definitions aliased)
    list(REMOVE_DUPLICATES definitions)
    list(LENGTH definitions distinct)
    if(count GREATER 1 AND NOT (aliased EQUAL count AND distinct EQUAL 1))
      message(NOTICE "${group}: ${name} — ${sources}")
      math(EXPR clashes "${clashes} + 1")
    elseif(name IN_LIST namespaces AND NOT (aliased EQUAL count AND definitions MATCHES "(^|::)${name}$"))
      message(NOTICE "${group}: ${name} — ${sources} (and a namespace of the libraries)")
      math(EXPR clashes "${clashes} + 1")
    endif()
  endforeach()
endforeach()

if(clashes GREATER 0)
  message(FATAL_ERROR "test batch name check: ${clashes} name(s) defined at file scope by two or more sources of one group, or named as a namespace of the libraries (${checked} files); give each source's helpers names of its own")
endif()
message(STATUS "test batch name check: ${checked} files, no file-scope name defined twice in a group")

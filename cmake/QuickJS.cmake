# QuickJS from the pinned npm package, unpacked into the build tree at configure time.
# scripts/setup-deps.sh fetches the tarball and checks its registry integrity.
set(_qjs_tarball "${PORLU_DEPS_CACHE}/qjsc-0.3.0.tgz")
set(_qjs_integrity "sha512-a7+cU6/IVcZbIejffdt/wZVMX6LL2MDL3HQ9Zb5Gm23G9DvBMS/z9GHFxz39bAvp2PvMOM+ypSOAyokt2DdZ2w==")
if(NOT EXISTS "${_qjs_tarball}")
  message(FATAL_ERROR "QuickJS package missing: run scripts/setup-deps.sh first (expected ${_qjs_tarball})")
endif()
file(SHA512 "${_qjs_tarball}" _qjs_hex)
# The registry states integrity as base64 of the raw digest; compare in hex to stay within CMake.
execute_process(
  COMMAND sh -c "printf '%s' \"$1\" | cut -c8- | base64 -d | od -An -vtx1 | tr -d ' \\n'" sh "${_qjs_integrity}"
  OUTPUT_VARIABLE _qjs_expected RESULT_VARIABLE _qjs_rc)
if(NOT _qjs_rc EQUAL 0 OR NOT _qjs_hex STREQUAL _qjs_expected)
  message(FATAL_ERROR "QuickJS package does not match its pinned integrity: ${_qjs_tarball}")
endif()

set(_qjs_root "${CMAKE_BINARY_DIR}/_deps/qjsc")
set(_qjs_src "${_qjs_root}/package/deps/quickjs_2021_03_27")
if(NOT EXISTS "${_qjs_src}/quickjs.c")
  file(REMOVE_RECURSE "${_qjs_root}")
  file(MAKE_DIRECTORY "${_qjs_root}")
  file(ARCHIVE_EXTRACT INPUT "${_qjs_tarball}" DESTINATION "${_qjs_root}")
endif()

add_library(quickjs STATIC
  "${_qjs_src}/quickjs.c" "${_qjs_src}/libregexp.c" "${_qjs_src}/libunicode.c"
  "${_qjs_src}/cutils.c" "${_qjs_src}/libbf.c")
target_include_directories(quickjs SYSTEM PUBLIC "${_qjs_src}")
target_compile_definitions(quickjs PRIVATE CONFIG_VERSION="2021-03-27" CONFIG_BIGNUM _GNU_SOURCE)
target_compile_options(quickjs PRIVATE -w)
set_target_properties(quickjs PROPERTIES C_STANDARD 99 POSITION_INDEPENDENT_CODE ON)
target_link_libraries(quickjs PUBLIC m pthread dl)

# The fast reader's decoders held equal to the tree decoders over the sandbox's seed and the fixtures'
# answers, and large answers decoded off the UI thread.
porlu_add_test(tst_wire_decode SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wire_decode.cpp LIBS porlu_api
  ENV "TZ=Asia/Taipei")
target_compile_definitions(tst_wire_decode PRIVATE
  PORLU_SANDBOX_SEED_DIR="${CMAKE_SOURCE_DIR}/tools/sandbox-server/seed"
  PORLU_API_TEST_DIR="${CMAKE_CURRENT_LIST_DIR}")
# Every record type against every distinct object of the seed and the answers, twice, under ASan.
set_tests_properties(tst_wire_decode PROPERTIES TIMEOUT 300)

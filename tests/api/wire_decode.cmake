# The fast reader's decoders held equal to the tree decoders over the sandbox's seed and the fixtures'
# answers, and large answers decoded off the UI thread.
porlu_add_test(tst_wire_decode RUNS_OWN_TESTS SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wire_decode.cpp LIBS porlu_api)
set(wire_decode_env "QT_QPA_PLATFORM=offscreen;TZ=Asia/Taipei;PORLU_SANDBOX_SEED_DIR=${CMAKE_SOURCE_DIR}/tools/sandbox-server/seed;PORLU_API_TEST_DIR=${CMAKE_CURRENT_LIST_DIR}")
# Every record type against every distinct object of the seed and the answers, twice, under ASan: the
# comparison's rows run as tests of their own, so they share the cores instead of queueing in one process.
foreach(row seed "fixture answers" "mistyped seed" "mistyped answers")
  string(REPLACE " " "_" suffix "${row}")
  add_test(NAME tst_wire_decode_${suffix} COMMAND tst_wire_decode "recordsAgree:${row}")
  set_tests_properties(tst_wire_decode_${suffix} PROPERTIES
    ENVIRONMENT "${wire_decode_env}" TIMEOUT 300 COST 1000)
  porlu_sanitizer_test(tst_wire_decode_${suffix} tst_wire_decode)
endforeach()
add_test(NAME tst_wire_decode_failures_and_threads COMMAND tst_wire_decode answersFailAlike largeAnswerOffTheUiThread
  largeAnswerThroughTheApi)
set_tests_properties(tst_wire_decode_failures_and_threads PROPERTIES ENVIRONMENT "${wire_decode_env}"
  TIMEOUT 300)
porlu_sanitizer_test(tst_wire_decode_failures_and_threads tst_wire_decode)

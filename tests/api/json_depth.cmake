# JSON nesting limits at every way the REST client reads JSON text, against the fake server.
porlu_add_test(tst_json_depth SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_json_depth.cpp LIBS porlu_api BATCH api)

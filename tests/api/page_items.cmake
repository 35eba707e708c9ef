# Lists that carry a page's items, or that the API requires, decoded from values that are not lists.
porlu_add_test(tst_page_items SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_page_items.cpp LIBS porlu_api BATCH api)

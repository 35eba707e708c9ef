# The store, storefront-home, creator, marketplace UI, review, promo-code and store post endpoints and
# records. Local times in the fixtures are read in a zone east of UTC.
porlu_add_test(tst_stores_api SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_stores_api.cpp LIBS porlu_api BATCH api
  ENV "TZ=Asia/Taipei")

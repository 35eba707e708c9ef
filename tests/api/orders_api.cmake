# The order, cart, checkout, delivery-proof, return, refund and dispute endpoints and records. Local times in
# the fixtures are read in a zone east of UTC.
porlu_add_test(tst_orders_api SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_orders_api.cpp LIBS porlu_api BATCH api
  ENV "TZ=Asia/Taipei")

# The address, shipping-offer, pickup-store, rider and rider-administration endpoints and records. Local
# times in the fixtures are read in a zone east of UTC.
porlu_add_test(tst_delivery_api SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_delivery_api.cpp LIBS porlu_api BATCH api
  ENV "TZ=Asia/Taipei")

# The wallet, payment, staking and game endpoints and records. Local times in the fixtures are read in a
# zone east of UTC, where date-only values are most easily written as the previous day.
porlu_add_test(tst_wallet_api SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wallet_api.cpp LIBS porlu_api BATCH api
  ENV "TZ=Asia/Taipei")

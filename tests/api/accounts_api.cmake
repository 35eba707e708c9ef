# The account, sign-in, notification and member-administration endpoints and records. Local times in the
# fixtures are read in a zone east of UTC.
porlu_add_test(tst_accounts_api SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_accounts_api.cpp LIBS porlu_api BATCH api
  ENV "TZ=Asia/Taipei")

# The chat, call-signalling, live event, customer-issue, assistant-connector, auto-reply, knowledge,
# Telegram group monitor and community-partner endpoints and records. Local times in the fixtures are
# read in a zone east of UTC.
porlu_add_test(tst_messaging_api SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_messaging_api.cpp LIBS porlu_api BATCH api
  ENV "TZ=Asia/Taipei")

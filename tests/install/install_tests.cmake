# The installed program as a desktop sees it. install_tree installs the build tree into a prefix of its own and
# checks it (validators, xdg-mime, no build-tree path); the desktop sign-in runs against that prefix under Xvfb;
# package builds the Debian package and reads its file list.
set(PORLU_INSTALL_TEST_DIR "${CMAKE_BINARY_DIR}/install-test")
add_test(NAME install_tree COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/install/check_install.sh" "${CMAKE_BINARY_DIR}"
  "${PORLU_INSTALL_TEST_DIR}/prefix")
set_tests_properties(install_tree PROPERTIES FIXTURES_SETUP porlu_installed TIMEOUT 120)
add_test(NAME package COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/install/check_package.sh" "${CMAKE_BINARY_DIR}"
  "${PORLU_INSTALL_TEST_DIR}/package")
set_tests_properties(package PROPERTIES TIMEOUT 300)

porlu_add_test(tst_desktop_sign_in SOURCES install/tst_desktop_sign_in.cpp LIBS porlu_program RUNS_OWN_TESTS)
porlu_runs(tst_desktop_sign_in porlu-sandbox-server porlu-market)
add_test(NAME tst_desktop_sign_in COMMAND xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp"
  $<TARGET_FILE:tst_desktop_sign_in>)
# No session bus: under Xvfb libdbus would start one itself (dbus-launch through X11), forking a sanitized
# process that has threads, and the child can hang in the allocator before it runs the launcher. The program
# then has no secret service, as on a desktop without one.
set_tests_properties(tst_desktop_sign_in PROPERTIES FIXTURES_REQUIRED porlu_installed TIMEOUT 300 ENVIRONMENT
  "QT_QPA_PLATFORM=xcb;DBUS_SESSION_BUS_ADDRESS=unix:path=${PORLU_INSTALL_TEST_DIR}/no-session-bus;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/install/lsan_desktop.supp:print_suppressions=0;PORLU_SANDBOX_SERVER=$<TARGET_FILE:porlu-sandbox-server>;PORLU_INSTALLED_PREFIX=${PORLU_INSTALL_TEST_DIR}/prefix;PORLU_STAND_IN_BROWSER=${CMAKE_CURRENT_SOURCE_DIR}/install/stand_in_browser.sh;PORLU_TEMPLATE_RUNNER=$<TARGET_FILE:porlu-template-runner>")

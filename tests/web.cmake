# The page in a real browser, headless Chromium, against intro-capture: the
# frames and samples of a test run, a live run, damaged data files. They need
# the site that ./build.sh web makes in build/web/site and are skipped without
# it. The live run measures its frame rate, so it runs alone.
foreach(mode capture live damaged)
  add_test(NAME web_${mode}
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/web_test.py ${mode}
                   ${CMAKE_BINARY_DIR}/web/site $<TARGET_FILE:intro-capture>)
  set_tests_properties(web_${mode} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endforeach()
set_tests_properties(web_live PROPERTIES RUN_SERIAL TRUE)

# The page in a real browser, headless Chromium, against intro-capture: the
# frames and samples of a test run, a live run, damaged data files and a
# damaged program, a phone's screen and touch, a slow network, what the
# site holds for link previews, search engines, screen readers and pages
# without JavaScript, the installed page played offline, and a phone left
# untouched (its screen kept on) and called (its sound back after). They
# need the site that ./build.sh web makes in build/web/site and are skipped
# without it. The live runs measure their frame rate or the sound's step with
# the picture, so they run alone.
foreach(mode capture live damaged phone loading site offline interruptions)
  add_test(NAME web_${mode}
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/web_test.py ${mode}
                   ${CMAKE_BINARY_DIR}/web/site $<TARGET_FILE:intro-capture>)
  set_tests_properties(web_${mode} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endforeach()
set_tests_properties(web_live web_phone web_loading web_interruptions PROPERTIES RUN_SERIAL TRUE)

# Lighthouse's scores, once tools/ci/lighthouse.sh has installed it into
# build/web/lighthouse; its reports go into build/logs (QVX_LOG_DIR).
add_test(NAME web_lighthouse
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/web_test.py lighthouse
                 ${CMAKE_BINARY_DIR}/web/site ${CMAKE_BINARY_DIR}/web/lighthouse ${CMAKE_BINARY_DIR}/logs)
set_tests_properties(web_lighthouse PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)

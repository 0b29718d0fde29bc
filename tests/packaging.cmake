# The installed tree (cmake --install into a temp prefix) and the qvx-iv
# launcher in it (staged under a temp DESTDIR, where its programs lie in the
# folder they were built for), run for real under Xvfb. The install folders are passed as
# GNUInstallDirs gives them, so the tests check the files where they say.
set(qvx_install_dirs ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBEXECDIR} ${CMAKE_INSTALL_DATADIR}
    ${CMAKE_INSTALL_MANDIR} ${PROJECT_VERSION})
add_test(NAME packaging_installed_tree
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/installed_tree.sh ${CMAKE_BINARY_DIR}
                 ${qvx_install_dirs})
add_test(NAME packaging_launcher
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/launcher.sh ${CMAKE_BINARY_DIR}
                 ${qvx_install_dirs} ${CMAKE_INSTALL_PREFIX})
set_tests_properties(packaging_installed_tree PROPERTIES TIMEOUT 120)
set_tests_properties(packaging_launcher PROPERTIES TIMEOUT 180)
# Sanitizer builds: the launcher's setup action runs the setup program, whose
# leak stacks are unwound whole (tests/setup.cmake says why).
set_property(TEST packaging_launcher APPEND PROPERTY ENVIRONMENT "LSAN_OPTIONS=fast_unwind_on_malloc=0")
# The release's text and packing (tools/release); the whole release is made
# and checked in CI (tools/ci/release.sh).
add_test(NAME release_packing
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/release_packing.sh ${CMAKE_SOURCE_DIR}
                 $<TARGET_FILE:intro-capture>)
set_tests_properties(release_packing PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
# The users' guides from one text: the man page, and the zip's and the
# tarballs' readmes as their cross builds configure them.
add_test(NAME packaging_users_guide
         COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/users_guide -P
                 ${CMAKE_CURRENT_SOURCE_DIR}/packaging/users_guide.cmake)
set_tests_properties(packaging_users_guide PROPERTIES TIMEOUT 60)

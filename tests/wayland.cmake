# Both programs on a real Wayland compositor (weston on Xvfb), natively with
# SDL's Wayland driver and through Xwayland with its X11 driver. They need
# weston and Xwayland, which tools/ci/wayland.sh installs, and are skipped
# without them.
# The compositor killed in the middle of the show, natively and through
# Xwayland: the program ends at once, before the libraries' own clean-up, so
# these run in the sanitizer build too.
foreach(driver wayland x11)
  foreach(kind windowed fullscreen)
    add_test(NAME wayland_${kind}_${driver}_display_lost
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland/display_lost.sh
                     $<TARGET_FILE:intro-${kind}> $<TARGET_FILE:window-tool> ${driver})
    set_tests_properties(wayland_${kind}_${driver}_display_lost PROPERTIES TIMEOUT 120
                         SKIP_RETURN_CODE 77)
  endforeach()
endforeach()
# The other tests are not in the sanitizer build: the libraries under SDL's Wayland
# driver (libdecor's plugin, fontconfig, D-Bus) keep memory to the end that
# LeakSanitizer reports, through frames it cannot name; the programs' own
# memory is checked there under X11.
if(QVX_SANITIZE)
  return()
endif()
foreach(driver wayland x11)
  foreach(zoom 1 2 4)
    add_test(NAME wayland_windowed_${driver}_zoom${zoom}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland/windowed.sh
                     $<TARGET_FILE:intro-windowed> $<TARGET_FILE:window-tool>
                     $<TARGET_FILE:windowed-check> $<TARGET_FILE:intro-capture> ${driver} ${zoom})
  endforeach()
  # A wide output: the picture 4:3 in the middle, black beside it.
  add_test(NAME wayland_fullscreen_${driver}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland/fullscreen.sh
                   $<TARGET_FILE:intro-fullscreen> $<TARGET_FILE:window-tool> ${driver} 1280x800)
endforeach()
# A high-density output (scale 2): natively the picture stays sharp, and the
# menu is where the pointer is.
add_test(NAME wayland_windowed_wayland_zoom2_scale2
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland/windowed.sh
                 $<TARGET_FILE:intro-windowed> $<TARGET_FILE:window-tool>
                 $<TARGET_FILE:windowed-check> $<TARGET_FILE:intro-capture> wayland 2 2)
get_property(wayland_tests DIRECTORY PROPERTY TESTS)
list(FILTER wayland_tests INCLUDE REGEX "^wayland_")
set_tests_properties(${wayland_tests} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)

# Two outputs: the list, and the show on the second.
foreach(driver wayland x11)
  add_test(NAME wayland_second_output_${driver}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland/second_output.sh
                   $<TARGET_FILE:intro-fullscreen> $<TARGET_FILE:intro-windowed>
                   $<TARGET_FILE:window-tool> ${driver})
  set_tests_properties(wayland_second_output_${driver} PROPERTIES TIMEOUT 120
                       SKIP_RETURN_CODE 77)
endforeach()

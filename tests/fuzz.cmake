# The data file fuzzed: any bytes as data.qvx through start-up, every phase
# of the show and the module's sound. Every build replays the corpus in
# tests/fuzz/corpus as a test; with QVX_FUZZ=ON (clang) the libFuzzer target
# data_pack_fuzz is built as well (tools/ci/fuzz.sh runs it).
set(QVX_FUZZ_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)

add_executable(data_pack_fuzz_replay fuzz/data_pack_fuzz.cpp fuzz/corpus_replay.cpp)
target_link_libraries(data_pack_fuzz_replay PRIVATE qvx_core qvx_music_offline qvx_headless_presenter)
add_test(NAME data_pack_fuzz_corpus COMMAND data_pack_fuzz_replay ${QVX_FUZZ_CORPUS})
set_tests_properties(data_pack_fuzz_corpus PROPERTIES TIMEOUT 600)

if(QVX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QVX_FUZZ needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++-14)")
  endif()
  if(NOT QVX_SANITIZE)
    message(WARNING "QVX_FUZZ without QVX_SANITIZE finds crashes only, not bad reads or writes")
  endif()
  # Coverage for the fuzzer in everything the input reaches. The drawing
  # loops compare counters per pixel, and tracing every comparison would cost
  # forty times the drawing: branch coverage alone.
  set(coverage -fsanitize=fuzzer-no-link -fno-sanitize-coverage=trace-cmp)
  foreach(lib qvx_core qvx_music_offline)
    target_compile_options(${lib} PRIVATE ${coverage})
  endforeach()
  target_link_options(data_pack_fuzz_replay PRIVATE ${coverage})
  add_executable(data_pack_fuzz fuzz/data_pack_fuzz.cpp)
  target_compile_options(data_pack_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(data_pack_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(data_pack_fuzz PRIVATE qvx_core qvx_music_offline qvx_headless_presenter)
endif()

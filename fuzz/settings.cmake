# fuzz_settings: settings files read and written back, lossy UTF-8 decoding of
# daemon output, and request lines read back by the JSON reader.
add_executable(fuzz_settings ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings.cpp)
target_link_libraries(fuzz_settings PRIVATE tessaloom_ipc tessaloom_settings)
target_compile_options(fuzz_settings PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_settings PRIVATE -fsanitize=fuzzer)

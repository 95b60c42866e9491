# fuzz_json_value: a text read, written pretty and read again gives the same value.
add_executable(fuzz_json_value ${CMAKE_CURRENT_LIST_DIR}/fuzz_json_value.cpp)
target_link_libraries(fuzz_json_value PRIVATE tessaloom_schema)
target_compile_options(fuzz_json_value PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_json_value PRIVATE -fsanitize=fuzzer)

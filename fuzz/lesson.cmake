# fuzz_lesson: reading a lesson text never crashes, and every lesson that reads
# writes a text that reads back equal and writes the same bytes again.
add_executable(fuzz_lesson ${CMAKE_CURRENT_LIST_DIR}/fuzz_lesson.cpp)
target_link_libraries(fuzz_lesson PRIVATE tessaloom_schema)
target_compile_options(fuzz_lesson PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_lesson PRIVATE -fsanitize=fuzzer)

# Lesson-file text: parsing never crashes, and whatever parses writes back to
# text that parses to the same record.
add_executable(fuzz_lesson_file ${CMAKE_CURRENT_LIST_DIR}/fuzz_lesson_file.cpp)
target_link_libraries(fuzz_lesson_file PRIVATE tessaloom_session)
target_compile_options(fuzz_lesson_file PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_lesson_file PRIVATE -fsanitize=fuzzer)

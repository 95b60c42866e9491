# fuzz_page_event: reading a page message never crashes, and every message
# that reads writes a text that reads back to the same event.
add_executable(fuzz_page_event ${CMAKE_CURRENT_LIST_DIR}/fuzz_page_event.cpp)
target_link_libraries(fuzz_page_event PRIVATE tessaloom_ui)
target_compile_options(fuzz_page_event PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_page_event PRIVATE -fsanitize=fuzzer)

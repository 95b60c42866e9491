# The library scan of a folder of 1,000 lesson files, warm cache.
add_executable(bench_library ${CMAKE_CURRENT_LIST_DIR}/bench_library.cpp
                             ${CMAKE_SOURCE_DIR}/tests/session/lesson_fixtures.cpp)
target_include_directories(bench_library PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/session)
target_link_libraries(bench_library PRIVATE tessaloom_views benchmark::benchmark benchmark::benchmark_main)

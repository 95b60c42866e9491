# Loading and atomically saving a lesson file of about 256 KiB.
add_executable(bench_session ${CMAKE_CURRENT_LIST_DIR}/bench_session.cpp
                             ${CMAKE_SOURCE_DIR}/tests/session/lesson_fixtures.cpp)
target_include_directories(bench_session PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/session)
target_link_libraries(bench_session PRIVATE tessaloom_session benchmark::benchmark benchmark::benchmark_main)

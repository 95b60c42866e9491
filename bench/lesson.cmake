# Strict typed reading of a 1 MiB lesson text beside an untyped JSON parse.
find_package(nlohmann_json REQUIRED)
add_executable(bench_lesson ${CMAKE_CURRENT_LIST_DIR}/bench_lesson.cpp)
target_link_libraries(bench_lesson PRIVATE tessaloom_schema nlohmann_json::nlohmann_json
                      benchmark::benchmark benchmark::benchmark_main)

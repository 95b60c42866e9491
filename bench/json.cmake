# bench_json: read_json_value on a 1 MiB lesson-shaped text beside nlohmann-json.
find_package(nlohmann_json 3 REQUIRED)
add_executable(bench_json ${CMAKE_CURRENT_LIST_DIR}/bench_json.cpp)
target_link_libraries(bench_json PRIVATE tessaloom_schema benchmark::benchmark benchmark::benchmark_main
                      nlohmann_json::nlohmann_json)

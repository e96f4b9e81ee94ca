# make_golden writes the golden outcomes that summation_golden_bits_test
# checks (tests/data/golden/); it is built with the tests, not run by them.
add_executable(summation_make_golden ${PROJECT_SOURCE_DIR}/tests/data/golden/make_golden.cpp)
target_link_libraries(summation_make_golden PRIVATE kestrom)
target_include_directories(summation_make_golden PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(summation_make_golden PRIVATE KESTROM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

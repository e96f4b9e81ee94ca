# Every .cpp of this folder belongs to the evaluator library.
file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(APPEND KESTROM_SOURCES ${_sources})

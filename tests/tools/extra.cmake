# Every test program of this folder links the command-line parser and is
# built after the kestrom program, whose path it gets as KESTROM_TOOL (see
# tool_runner.hpp). A new tests/tools/*_test.cpp needs nothing more here.
file(GLOB _tool_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/*_test.cpp)
foreach(t ${_tool_tests})
  get_filename_component(_name ${t} NAME_WE)
  target_link_libraries(tools_${_name} PRIVATE kestrom_cli)
  target_compile_definitions(tools_${_name} PRIVATE KESTROM_TOOL="$<TARGET_FILE:kestrom_tool>")
  add_dependencies(tools_${_name} kestrom_tool)
endforeach()

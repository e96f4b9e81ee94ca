# mexFunction's unit tests build the binding against the substitute host
# layer (fake_mex, whose mex.h lies in fake_include).
if(TARGET gateway_mexfunction_test)
  target_sources(gateway_mexfunction_test PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/gateway/fake_mex.cpp
    ${PROJECT_SOURCE_DIR}/src/gateway/mex/kestrom_mexfunction.cpp)
  target_include_directories(gateway_mexfunction_test BEFORE PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/gateway/fake_include)
endif()

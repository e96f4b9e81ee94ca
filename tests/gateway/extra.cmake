# mexFunction's unit tests build the binding against the substitute host
# layer (fake_mex, whose mex.h lies in fake_include).
# Their symbols are exported, so that the binding's run-time lookup of the
# host's interrupt query finds the substitute's.
foreach(_t gateway_mexfunction_test gateway_robustness_host_test gateway_parallel_host_test)
  if(TARGET ${_t})
    set_target_properties(${_t} PROPERTIES ENABLE_EXPORTS ON)
    target_sources(${_t} PRIVATE
      ${CMAKE_CURRENT_SOURCE_DIR}/gateway/fake_mex.cpp
      ${PROJECT_SOURCE_DIR}/src/gateway/mex/kestrom_mexfunction.cpp)
    target_include_directories(${_t} BEFORE PRIVATE
      ${CMAKE_CURRENT_SOURCE_DIR}/gateway/fake_include)
  endif()
endforeach()

# The module in Octave itself: each tests/gateway/octave/test_*.m holds test
# blocks that octave-cli runs against the built kestrom_mex.mex, and the
# memory loops check that 10000 mixed calls leave resident memory flat, on
# one thread and on many.
find_program(KESTROM_OCTAVE_CLI octave-cli)
file(GLOB _octave_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gateway/octave/test_*.m)
set(_octave_dir ${CMAKE_CURRENT_SOURCE_DIR}/gateway/octave)
if(KESTROM_OCTAVE_CLI AND TARGET kestrom_mex)
  set(_octave ${KESTROM_OCTAVE_CLI} --norc --no-history --quiet --no-window-system
      --path ${KESTROM_MEX_DIR} --path ${_octave_dir})
  foreach(t ${_octave_tests})
    get_filename_component(_name ${t} NAME_WE)
    add_test(NAME gateway_octave_${_name} COMMAND ${_octave} --eval "run_octave_test('${t}')")
    set_tests_properties(gateway_octave_${_name} PROPERTIES
      ENVIRONMENT "KESTROM_SOURCE_DIR=${PROJECT_SOURCE_DIR}" TIMEOUT 300)
  endforeach()
  add_test(NAME gateway_octave_memory_loop COMMAND ${_octave} --eval "memory_loop")
  set_tests_properties(gateway_octave_memory_loop PROPERTIES TIMEOUT 600 ENVIRONMENT
                       "KESTROM_NUM_THREADS=1")
  # The same with array calls on every CPU: no memory stays behind per thread.
  add_test(NAME gateway_octave_memory_loop_threads COMMAND ${_octave} --eval "memory_loop_threads")
  set_tests_properties(gateway_octave_memory_loop_threads PROPERTIES TIMEOUT 900)
elseif(NOT KESTROM_SANITIZE AND NOT KESTROM_FUZZ AND NOT KESTROM_TSAN)
  # No host here (scripts/deps.sh test installs it): say so and skip.
  add_test(NAME gateway_octave COMMAND sh -c "echo 'octave-cli or mkoctfile not found'; exit 77")
  set_tests_properties(gateway_octave PROPERTIES SKIP_RETURN_CODE 77)
endif()

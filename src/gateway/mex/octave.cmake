# The plug-ins for Octave: <build>/octave/kestrom_mex.mex (the series) and
# <build>/octave/kestrom_hypergeom.mex (the function), built with
# mkoctfile --mex when Octave is installed, each with its help text (.m)
# beside it. Not in sanitizer or fuzzing builds: the host loads them without
# their run-time libraries.

# The libraries the plug-ins link. Every source they are made of, one
# absolute path a line, for the package and its builds without CMake
# (scripts/package.sh): the sources of these libraries, then the entry
# points (gateway/mex/, one module each).
set(_mex_libs kestrom_gateway kestrom)
set(_mex_modules kestrom_mex kestrom_hypergeom)
set(_mex_entry_kestrom_mex ${CMAKE_CURRENT_LIST_DIR}/kestrom_mexfunction.cpp)
set(_mex_entry_kestrom_hypergeom ${CMAKE_CURRENT_LIST_DIR}/kestrom_hypergeom_mexfunction.cpp)
set(_mex_sources "")
foreach(_lib ${_mex_libs})
  get_target_property(_lib_sources ${_lib} SOURCES)
  get_target_property(_lib_dir ${_lib} SOURCE_DIR)
  foreach(_s ${_lib_sources})
    cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_lib_dir} NORMALIZE)
    string(APPEND _mex_sources "${_s}\n")
  endforeach()
endforeach()
foreach(_module ${_mex_modules})
  string(APPEND _mex_sources "${_mex_entry_${_module}}\n")
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/kestrom_mex_sources.txt "${_mex_sources}")
file(WRITE ${PROJECT_BINARY_DIR}/kestrom_version.txt "${PROJECT_VERSION}\n")

find_program(KESTROM_MKOCTFILE mkoctfile)
if(KESTROM_BUILD_MEX AND KESTROM_MKOCTFILE AND NOT KESTROM_SANITIZE AND NOT KESTROM_FUZZ
   AND NOT KESTROM_TSAN
   AND EXISTS ${PROJECT_SOURCE_DIR}/src/evaluator/pfq.cpp)
  set(KESTROM_MEX_DIR ${PROJECT_BINARY_DIR}/octave CACHE INTERNAL "Folder of the Octave plug-ins")
  file(MAKE_DIRECTORY ${KESTROM_MEX_DIR})
  set(_mex_lib_files "")
  foreach(_lib ${_mex_libs})
    list(APPEND _mex_lib_files $<TARGET_FILE:${_lib}>)
  endforeach()
  set(_mex_flags "-std=c++20 -O2 -g -fPIC -Wall -Wextra -Wpedantic -Wshadow -Werror -ffp-contract=off -pthread")
  foreach(_module ${_mex_modules})
    set(_mex_out ${KESTROM_MEX_DIR}/${_module}.mex)
    set(_mex_help ${KESTROM_MEX_DIR}/${_module}.m)
    set(_mex_src ${_mex_entry_${_module}})
    add_custom_command(
      OUTPUT ${_mex_out} ${_mex_help}
      COMMAND ${CMAKE_COMMAND} -E env CXX=${CMAKE_CXX_COMPILER} CXXFLAGS=${_mex_flags}
              ${KESTROM_MKOCTFILE} --mex -I${PROJECT_SOURCE_DIR}/src ${_mex_src}
              ${_mex_lib_files} -pthread -ldl -o ${_mex_out}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/${_module}.m ${_mex_help}
      DEPENDS ${_mex_libs} ${_mex_lib_files}
              ${_mex_src} ${CMAKE_CURRENT_LIST_DIR}/${_module}.m
              ${CMAKE_CURRENT_LIST_DIR}/mex_host.hpp
              ${PROJECT_SOURCE_DIR}/src/gateway/kestrom_hypergeom.hpp
              ${PROJECT_SOURCE_DIR}/src/gateway/kestrom_mex.hpp
              ${PROJECT_SOURCE_DIR}/src/gateway/mx_copy.hpp
              ${PROJECT_SOURCE_DIR}/src/common/io.hpp ${PROJECT_SOURCE_DIR}/src/common/stop.hpp
              ${PROJECT_SOURCE_DIR}/src/common/types.hpp
              ${PROJECT_SOURCE_DIR}/src/evaluator/many.hpp
      WORKING_DIRECTORY ${KESTROM_MEX_DIR}
      COMMENT "Building the Octave plug-in ${_module}.mex"
      VERBATIM)
    add_custom_target(${_module} ALL DEPENDS ${_mex_out} ${_mex_help})
  endforeach()
endif()

# The randomized digit-arithmetic test checks against GMP's exact integers
# (Debian's libgmp-dev).
find_path(KESTROM_GMPXX_INCLUDE gmpxx.h REQUIRED)
find_library(KESTROM_GMP_LIB gmp REQUIRED)
find_library(KESTROM_GMPXX_LIB gmpxx REQUIRED)
target_include_directories(digits_property_test PRIVATE ${KESTROM_GMPXX_INCLUDE})
target_link_libraries(digits_property_test PRIVATE ${KESTROM_GMPXX_LIB} ${KESTROM_GMP_LIB})

# The hardening every Debian package gets, in every build type a user runs:
# fortified C library calls, the strong stack protector, stack clash
# protection, control-flow protection (where the target has it), position
# independent executables, and RELRO with immediate binding.
#
# dpkg-buildflags gives some of these to a package build already (Debian 12
# leaves out stack clash and control-flow protection); the same flags are
# set here so that tools/run.sh, tools/build.sh and a plain cmake build are
# hardened alike. A debug build (-O0) and the sanitizer build leave out only
# fortification: it needs optimisation, and the sanitizers check those calls
# themselves.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "QF_HAS${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    add_compile_options(${flag})
  endif()
endforeach()
add_link_options(LINKER:-z,relro LINKER:-z,now)

# Fortification needs an optimising build; flags that already fortify (a
# package build's CPPFLAGS) are left to choose the level.
string(TOUPPER "${CMAKE_BUILD_TYPE}" QF_BUILD_TYPE)
set(QF_OPTIMISED_FLAGS "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${QF_BUILD_TYPE}}")
# QF_FORTIFIED: the build is fully hardened (the hardening test checks it).
set(QF_FORTIFIED OFF)
if(QF_OPTIMISED_FLAGS MATCHES "_FORTIFY_SOURCE")
  set(QF_FORTIFIED ON)
elseif(NOT QF_SANITIZE AND QF_OPTIMISED_FLAGS MATCHES "(^| )-O[1-3sfz]")
  add_compile_definitions(_FORTIFY_SOURCE=2)
  set(QF_FORTIFIED ON)
endif()

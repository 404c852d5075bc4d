# Our own targets build with warnings as errors; third-party headers come in as system includes.
#
# GCC 12 reports false faults inside the standard library's inlined std::string code once it
# optimises hard: at -O3 (Release) a copy of 2^63 bytes that may overlap (-Wrestrict,
# -Wstringop-overflow) and members of aggregates that "may be used uninitialized"; with the
# sanitizers' instrumentation the latter at -O2 too. Those diagnostics are left out where they misfire,
# so that every build type builds; the default and debug builds keep them all.
set(MATCH3_GCC12_NOISE)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
    list(APPEND MATCH3_GCC12_NOISE -Wno-restrict -Wno-stringop-overflow -Wno-maybe-uninitialized)
  elseif(MATCH3_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    list(APPEND MATCH3_GCC12_NOISE -Wno-maybe-uninitialized)
  endif()
endif()

function(match3_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter ${MATCH3_GCC12_NOISE})
endfunction()

# Collects the sources under the given folders of src/ (recursively), so that a new file
# joins its library without an edit here.
function(match3_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
